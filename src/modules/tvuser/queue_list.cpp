/*
 * Keeps the queue list of the main settings file as a vector of type and directory pairs. readList
 * parses the numbered keys, add and remove edit the vector, and writeList writes the section back
 * with keys numbered from Queue0. Entries match on equal type and a normalised directory, so
 * adding a listed entry or removing an absent one writes nothing.
 */
#include "modules/tvuser/queue_list.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "modules/tvuser/file_ids.h"
#include "platform/profile.h"
#include "store/file_ids.h"

namespace tv::tvuser {
namespace {

constexpr std::string_view kSection = "QueueList";
constexpr std::string_view kKeyPrefix = "Queue";
constexpr std::size_t kMaxPathChars = 259;

struct Queue {
    int type;
    std::string directory;
};

// Directories compare ignoring case and a missing final backslash.
std::string normalised(std::string_view directory) {
    std::string dir = trim(directory);
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    return dir;
}

bool isDirectory(std::string_view dir) {
    return !dir.empty() && dir.size() <= kMaxPathChars &&
           std::none_of(dir.begin(), dir.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The numbered keys from Queue0 up to the first one missing or empty; an entry that does not
// read as "type,directory" is kept as it is, with type 0.
std::vector<Queue> readList(const std::filesystem::path& settings) {
    std::vector<Queue> list;
    for (int i = 0;; ++i) {
        const std::string value =
            profile::getString(settings, kSection, std::string(kKeyPrefix) + std::to_string(i));
        // Keys after the first missing or empty one are not read.
        if (value.empty()) return list;
        Queue q{0, value};
        if (const std::size_t comma = value.find(','); comma != std::string::npos) {
            const char* typeEnd = value.data() + comma;
            int type = 0;
            const auto [end, error] = std::from_chars(value.data(), typeEnd, type);
            // Example: "1,D:\Gate" gives type 1 and D:\Gate, while "x,D:\Gate" fails from_chars
            // and is kept whole with type 0.
            if (error == std::errc() && end == typeEnd) q = Queue{type, value.substr(comma + 1)};
        }
        list.push_back(std::move(q));
    }
}

bool writeList(const std::filesystem::path& settings, const std::vector<Queue>& list) {
    profile::Entries entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        entries.push_back({std::string(kKeyPrefix) + std::to_string(i),
                           std::to_string(list[i].type) + "," + list[i].directory});
    }
    return profile::writeSection(settings, kSection, entries);
}

auto sameQueue(std::string_view dir, int type) {
    return [dir, type](const Queue& q) {
        return q.type == type && equalsNoCase(normalised(q.directory), dir);
    };
}

}  // namespace

bool addToQueueList(std::string_view directory, int type) {
    const std::string dir = normalised(directory);
    if (!isDirectory(dir)) return false;
    const std::filesystem::path settings = filePath(fileid::kMain);
    std::vector<Queue> list = readList(settings);
    // An entry already on the list counts as success without rewriting the file.
    if (std::any_of(list.begin(), list.end(), sameQueue(dir, type))) return true;
    list.push_back(Queue{type, dir});
    return writeList(settings, list);
}

bool removeFromQueueList(std::string_view directory, int type) {
    const std::string dir = normalised(directory);
    const std::filesystem::path settings = filePath(fileid::kMain);
    std::vector<Queue> list = readList(settings);
    // Nothing removed means nothing to write. Removal skips the isDirectory check, so any stored
    // entry can be taken out.
    if (std::erase_if(list, sameQueue(dir, type)) == 0) return true;
    return writeList(settings, list);
}

}  // namespace tv::tvuser
