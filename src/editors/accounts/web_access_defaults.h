#pragma once
// "Web Access Defaults": the web rights that accounts without rights of their own are given,
// and a button that puts every account back on them.
#include "shell/binding.h"
#include "shell/bound_page.h"
#include "shell/editor_context.h"
#include "store/value_source.h"

#include <memory>
#include <span>

namespace tv {

// One check box per web right, bound to its account field: over a FlagStringSource it is a
// position of a rights string, over the account record a bit of the record.
std::span<const Binding> webAccessDefaultsBindings();

// The page over `rights`, a source of the positions of the default rights string.
std::unique_ptr<BoundPage> webAccessDefaultsPage(EditorContext& context, ValueSource& rights);

}  // namespace tv
