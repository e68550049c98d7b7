#pragma once
// What follows a new primary domain name once "Primary Domain Configuration" has stored it.
#include "shell/editor_context.h"

#include <string>

namespace tv {

// Carries the rename from `from` to `to` through the files that name the primary domain. Runs
// after the sheet has closed, whenever the stored name differs from the one it opened with
// (ignoring case).
void renamePrimaryDomain(EditorContext& context, const std::string& from, const std::string& to);

}  // namespace tv
