/*
 * Decides how a configuration file is compared (account list, INI, plain lines or binary) from its
 * name, the first bytes of its content and its size, and lists the files of a directory that count
 * as configuration. The path overload reads the size and at most the first 8192 bytes and passes
 * them to the name-and-content overload. configurationFiles keeps regular files, not symlinks,
 * whose names match none of kTransferPatterns.
 */
#include "session/config_file_kind.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "common/strings.h"
#include "common/wildcard.h"
#include "session/download_directives.h"

namespace tv {
namespace {

constexpr std::size_t kHeadBytes = 8192;

// Names a transfer or the program itself makes in the work directory, and the program's own
// statistics file that an upload carries from the home; none of them is the server's
// configuration.
constexpr std::array<const char*, 7> kTransferPatterns = {
    "HOST.INI", "TVCONFIG.DIS", kDownloadDirectivesName, "Packet*.zip",
    "*.TMP",    ".*",           "TVSTATS.INI",
};

// The first line that is not blank and does not start with ';' or '#' decides: it must start with
// '[' and contain ']'. Example: "; note\n[General]" is INI, while "key=1\n[General]" is not.
bool startsLikeIni(std::string_view head) {
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        const std::string_view line = trimmedView(head.substr(0, end));
        if (!line.empty() && line.front() != ';' && line.front() != '#')
            return line.front() == '[' && line.find(']') != std::string_view::npos;
        if (end == std::string_view::npos) break;
        head.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

ConfigFileKind classifyConfigFile(std::string_view name, std::string_view head,
                                  std::uintmax_t size) {
    // The account file name wins over every content test.
    if (equalsNoCase(name, kAccountDatabaseName)) return ConfigFileKind::Accounts;
    // A UTF-16LE file is full of zero bytes, so the byte order mark lets a *.ini name stay INI
    // where the zero-byte test would make it binary.
    const bool unicode = head.starts_with("\xFF\xFE");
    if (wildcardMatch("*.ini", name) && (unicode || head.find('\0') == std::string_view::npos) &&
        size <= kLargestComparedText)
        return ConfigFileKind::Ini;
    // Any zero byte in the head, or a size over the text limit, makes a file binary unless an
    // earlier test matched.
    if (head.find('\0') != std::string_view::npos || size > kLargestComparedText)
        return ConfigFileKind::Binary;
    return startsLikeIni(head) ? ConfigFileKind::Ini : ConfigFileKind::Lines;
}

ConfigFileKind classifyConfigFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A size that cannot be read counts as 0, so it never makes the file binary.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::string head(kHeadBytes, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // gcount gives the bytes actually read, so a short or unreadable file shrinks the head, down
    // to empty.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return classifyConfigFile(file.filename().string(), head, ec ? 0 : size);
}

bool isConfigurationFile(std::string_view name) {
    // ".*" leaves out names that start with a dot.
    return !name.empty() && std::none_of(kTransferPatterns.begin(), kTransferPatterns.end(),
                                         [name](const char* p) { return wildcardMatch(p, name); });
}

std::vector<std::filesystem::path> configurationFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A directory that cannot be opened sets `ec` and yields no files rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && !entry.is_symlink(typeError) &&
            isConfigurationFile(entry.path().filename().string()))
            files.push_back(entry.path());
    }
    // Paths are sorted as std::filesystem compares them, which is not case-insensitive.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tv
