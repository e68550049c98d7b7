#include "app/review_commands.h"

#include <cstdio>

#include "session/config_review.h"
#include "session/work_dir.h"

namespace tv {

int printChanges(const std::filesystem::path& home, bool afterDownload) {
    const auto changes = afterDownload ? changesAfterDownload(home)
                                       : changesSinceDownload(home, home / workdir::kName);
    if (!changes) {
        std::fprintf(stderr, "tvconfig: no downloaded configuration to compare with in %s\n",
                     home.c_str());
        return kDiffTrouble;
    }
    const std::string text = formatChangeSet(*changes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return changes->empty() ? kDiffSame : kDiffChanged;
}

}  // namespace tv
