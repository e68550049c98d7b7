#pragma once
// The mailing list editor: a sheet of nine pages over one list, opened for the selected list or
// for a new one. On OK it applies the rules that span pages, then writes the list file whole
// (under the new address when the list was renamed) and the one server setting it shows.
#include "shell/editor_context.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Prompter;
class ValueSource;
struct ListMember;

// The list editor's title for an address.
std::string listEditorTitle(std::string_view address);

// The rules that span pages, in their order, over the values the pages left in source and the
// members the list will have: routed delivery needs a member outside the primary domain, a
// moderated list cannot be private, and a routed list cannot put member names in TO:.
void applyListSheetRules(ValueSource& source, const std::vector<ListMember>& members,
                         std::string_view primaryDomain, Prompter& prompter);

bool openNewList(EditorContext& context);
bool openEditList(EditorContext& context);

}  // namespace tv
