/*
 * Reads the [Statistics] section of the work directory's TVSTATS.INI, found ignoring case. Each
 * key that has a value gets a label made by spacing out its capitals.
 */
#include "shell/host_statistics.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "platform/profile.h"

namespace tv {

namespace {

// "MessagesReceived" reads "Messages received".
std::string spacedName(const std::string& key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool upper = key[i] >= 'A' && key[i] <= 'Z';
        // A capital at index 0 is kept as it is: "MessagesReceived" gives "M…", then " r" in place
        // of the second capital.
        if (upper && i > 0) {
            text += ' ';
            text += lowerAscii(key[i]);
        } else {
            text += key[i];
        }
    }
    return text;
}

}  // namespace

std::vector<HostStatistic> hostStatistics(const std::filesystem::path& workDir) {
    std::vector<HostStatistic> statistics;
    // A line without a value counts nothing.
    for (const auto& [key, value] :
         profile::readSection(findNoCase(workDir, "TVSTATS.INI"), "Statistics"))
        if (value) statistics.push_back({key, spacedName(key), *value});
    return statistics;
}

}  // namespace tv
