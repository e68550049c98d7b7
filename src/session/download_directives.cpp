/*
 * Keeps and reads the directive file a download brought. keepDownloadDirectives copies the work
 * directory's TVCONFIG.DIS to the kept name, and announcedPublicFolders scans whichever of the two
 * is present for public-folder lines.
 */
#include "session/download_directives.h"

#include "common/strings.h"
#include "platform/file_names.h"

#include <fstream>
#include <system_error>

namespace tv {

namespace {

constexpr const char* kDirectiveFile = "TVCONFIG.DIS";
constexpr std::size_t kLineMax = 999;
constexpr std::string_view kPublicFolder = "+PUBLIC_FOLDER ";

}  // namespace

bool keepDownloadDirectives(const std::filesystem::path& workDir) {
    const std::filesystem::path received = findNoCase(workDir, kDirectiveFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(received, ec)) return false;
    return std::filesystem::copy_file(received, workDir / kDownloadDirectivesName,
                                      std::filesystem::copy_options::overwrite_existing, ec);
}

std::vector<std::string> announcedPublicFolders(const std::filesystem::path& workDir) {
    std::filesystem::path file = findNoCase(workDir, kDownloadDirectivesName);
    std::error_code ec;
    // The kept copy is preferred; when neither file exists the stream does not open and the list
    // comes back empty.
    if (!std::filesystem::is_regular_file(file, ec)) file = findNoCase(workDir, kDirectiveFile);
    std::vector<std::string> folders;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > kLineMax) line.resize(kLineMax);
        // The prefix ends in a blank, so "+PUBLIC_FOLDER Sales, Regional" yields "Sales", while
        // "+PUBLIC_FOLDERS x" matches nothing.
        if (startsWithNoCase(line, kPublicFolder))
            folders.push_back(trim(cutAtFirst(textAfter(line, ' '), ',')));
    }
    return folders;
}

}  // namespace tv
