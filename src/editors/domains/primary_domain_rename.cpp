#include "editors/domains/primary_domain_rename.h"

#include "editors/domains/domain_cascade.h"
#include "session/prompter.h"
#include "store/settings.h"

namespace tv {

// The cascade does all of it or none: when it fails, the stored name goes back too, so that the
// settings and the files it left as they were still name the same domain.
void renamePrimaryDomain(EditorContext& context, const std::string& from, const std::string& to) {
    const std::string failure = DomainCascade(context).rename(from, to);
    if (failure.empty()) return;
    if (!Settings(context.store).set(Setting::DomainDomainName, from)) {
        context.prompter.fail(failure + "\r\n\r\nThe primary domain could not be named " + from +
                              " again either.");
        return;
    }
    context.prompter.fail(failure + "\r\n\r\nThe primary domain keeps the name " + from + ".");
}

}  // namespace tv
