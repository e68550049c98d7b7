#include "editors/domains/primary_domain_rename.h"

namespace tv {

// The domain rename cascade (accounts, lists, aliases, auto responders, the domains file) is
// not wired yet: the sheet stores the new name and nothing else changes.
void renamePrimaryDomain(EditorContext& /*context*/, const std::string& /*from*/,
                         const std::string& /*to*/) {}

}  // namespace tv
