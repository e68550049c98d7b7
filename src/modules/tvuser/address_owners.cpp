#include "modules/tvuser/address_owners.h"

#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "modules/tvuser/file_ids.h"
#include "modules/tvuser/library_state.h"
#include "platform/file_names.h"

namespace tv::tvuser {
namespace {

constexpr int kAliasFile = 12;

}  // namespace

bool aliasOwns(std::string_view address) {
    std::string text;
    if (address.empty() || !readWholeFile(filePath(kAliasFile), text)) return false;
    // Lines "alias = actual address"; empty lines and '#' comments are not entries.
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        if (equalsNoCase(trim(line.substr(0, equals)), address)) return true;
    }
    return false;
}

bool listOwns(std::string_view address) {
    // A list file is named by its address: anything that could leave the directory is no list.
    if (address.find('@') == std::string_view::npos ||
        address.find_first_of("/\\") != std::string_view::npos || address.front() == '.' ||
        workDir().empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(findNoCase(workDir(), std::string(address) + ".grp"),
                                            error);
}

}  // namespace tv::tvuser
