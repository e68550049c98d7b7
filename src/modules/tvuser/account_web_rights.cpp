/*
 * Converts a record's 16 web-rights bits to the 17-position Y/N string and back, with position 4
 * carried over from an existing string. WebRightsFile reads and writes single sections through the
 * profile functions. move rewrites the whole file text in one pass and replaces it atomically.
 * snapshot and restore let a caller put the file back after a failed change. The profile cache is
 * cleared after every direct file write, so later profile reads see the new text.
 */
#include "modules/tvuser/account_web_rights.h"

#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/profile.h"

namespace tv::tvuser {
namespace {

constexpr std::string_view kDefaultSection = "_Default_";
constexpr std::string_view kAccessKey = "Access";
constexpr std::size_t kPositions = 17;
constexpr std::size_t kUnusedPosition = 4;
constexpr mode_t kFileMode = 0600;

// The bit of a rights-string position; 0 for the position that holds none.
std::uint32_t bitOfPosition(std::size_t position) {
    // Position 3 gives 0x8, position 5 gives 0x10, and position 16 gives 0x8000.
    if (position < kUnusedPosition) return 1u << position;
    if (position == kUnusedPosition) return 0;
    return 1u << (position - 1);
}

bool isYes(std::string_view rights, std::size_t position) {
    return position < rights.size() && (rights[position] == 'Y' || rights[position] == 'y');
}

// Blanks and control characters around a line, as the INI reader takes them off.
std::string_view trimmedLine(std::string_view line) {
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; };
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

// The section name of a header line; nothing for any other line.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view content = trimmedLine(line);
    const std::size_t close = content.rfind(']');
    // "[a] x" names section "a" and "[]" names the empty section, while "[a" is no header.
    if (content.empty() || content.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return trimmedLine(content.substr(1, close - 1));
}

}  // namespace

std::uint32_t webBitsOf(std::string_view rights) {
    std::uint32_t bits = 0;
    for (std::size_t p = 0; p < kPositions; ++p) {
        if (isYes(rights, p)) bits |= bitOfPosition(p);
    }
    return bits;
}

std::string webRightsOf(std::uint32_t bits, std::string_view keepFrom) {
    std::string rights(kPositions, 'N');
    for (std::size_t p = 0; p < kPositions; ++p) {
        // Bits 0x11 set positions 0 and 5 to Y. Bits above 0xFFFF have no position and are lost.
        const bool on = p == kUnusedPosition ? isYes(keepFrom, p) : (bits & bitOfPosition(p)) != 0;
        if (on) rights[p] = 'Y';
    }
    return rights;
}

std::string WebRightsFile::defaultRights() const {
    std::string rights = profile::getString(file_, kDefaultSection, kAccessKey);
    return rights.empty() ? std::string(kInstalledWebRights) : rights;
}

std::string WebRightsFile::ownRights(std::string_view address) const {
    return profile::getString(file_, address, kAccessKey);
}

std::string WebRightsFile::rights(std::string_view address) const {
    std::string own = ownRights(address);
    return own.empty() ? defaultRights() : own;
}

bool WebRightsFile::store(std::string_view address, std::uint32_t bits, bool newAccount) const {
    if (newAccount && !remove(address)) return false;
    const std::string inForce = rights(address);
    const std::string wanted = webRightsOf(bits, inForce);
    // Both sides go through webRightsOf, so a stored "yy" equals "YYNNN…" and nothing is written.
    // An account whose rights in force already match keeps inheriting the default instead of
    // getting its own copy.
    if (webRightsOf(webBitsOf(inForce), inForce) == wanted) return true;
    return profile::writeString(file_, address, kAccessKey, wanted);
}

bool WebRightsFile::remove(std::string_view address) const {
    // A section that is not there counts as removed.
    return !profile::sectionExists(file_, address) || profile::deleteSection(file_, address);
}

bool WebRightsFile::move(const std::vector<AddressMove>& moves,
                         const std::vector<std::string>& drop) const {
    std::error_code error;
    // Nothing to do, or no file, succeeds without reading or writing.
    if ((moves.empty() && drop.empty()) || !std::filesystem::exists(file_, error)) return true;
    std::string text;
    if (!readWholeFile(file_, text)) return false;

    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> renames;
    // Every new address is a leftover, so an older section already bearing that name is left out,
    // keys included, and the renamed section takes its place. Keys compare ignoring case.
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> leftovers(drop.begin(),
                                                                            drop.end());
    for (const auto& [from, to] : moves) {
        renames.emplace(from, to);
        leftovers.insert(to);
    }

    std::string out;
    out.reserve(text.size());
    bool changed = false;
    bool skipping = false;  // inside a leftover section
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t next = newline == std::string::npos ? text.size() : newline + 1;
        const std::string_view line(text.data() + begin, next - begin);
        begin = next;
        if (const auto name = headerName(line)) {
            // The renamed header keeps the old line ending. Erasing the entry means only the first
            // section with an old name is renamed.
            if (const auto r = renames.find(*name); r != renames.end()) {
                const std::string_view ending = line.substr(line.find_last_not_of("\r\n") + 1);
                out.append("[").append(r->second).append("]").append(ending);
                renames.erase(r);
                changed = true;
                skipping = false;
                continue;
            }
            skipping = leftovers.count(*name) != 0;
            changed = changed || skipping;
        }
        // Lines before the first header are never skipped.
        if (!skipping) out.append(line);
    }
    if (!changed) return true;
    // An empty result from replaceFileAtomically counts as written. The cache is cleared even when
    // the write fails.
    const bool written = replaceFileAtomically(file_, out, kFileMode).empty();
    profile::clearCache();
    return written;
}

std::vector<std::string> WebRightsFile::accountSections() const {
    std::vector<std::string> names = profile::sectionNames(file_);
    std::erase_if(names,
                  [](const std::string& name) { return equalsNoCase(name, kDefaultSection); });
    return names;
}

WebRightsFile::Snapshot WebRightsFile::snapshot() const {
    Snapshot snapshot;
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) {
        // A missing file counts as taken with no text, so restore deletes any file made since. A
        // failed read leaves taken false, and restore then does nothing.
        snapshot.taken = !error;
        return snapshot;
    }
    std::string text;
    if (readWholeFile(file_, text)) {
        snapshot.taken = true;
        snapshot.text = std::move(text);
    }
    return snapshot;
}

void WebRightsFile::restore(const Snapshot& snapshot) const {
    if (!snapshot.taken) return;
    if (snapshot.text) {
        replaceFileAtomically(file_, *snapshot.text, kFileMode);
    } else {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    profile::clearCache();
}

}  // namespace tv::tvuser
