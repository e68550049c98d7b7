// INI files: whatever a file holds, writing a key and reading it back gives the value written,
// the section's other keys read as before, and so does every other section.
//
// The input is three lines, section, key and value, then the file.
#include "common/strings.h"
#include "platform/profile.h"
#include "session/scratch_dir.h"

#include "require.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace profile = tv::profile;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Cuts the next line off text.
std::string_view takeLine(std::string_view& text) {
    const std::size_t lf = text.find('\n');
    const std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    return line;
}

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

// Text that the file keeps as it is: line breaks are dropped and ends trimmed.
bool isKeptAsIs(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos &&
           (text.empty() || (!isBlankOrControl(text.front()) && !isBlankOrControl(text.back())));
}

// A key the reader takes for a key: not a comment or a section header, and cut at no '='.
bool isPlainKey(std::string_view key) {
    return !key.empty() && isKeptAsIs(key) && key.front() != ';' && key.front() != '[' &&
           key.find('=') == std::string_view::npos;
}

// A value read back as written: quotes around a value are taken off.
bool isPlainValue(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return isKeptAsIs(value) && !quoted;
}

// The first section of each name (ignoring case) with its entries.
std::map<std::string, Entries> sections(const profile::Path& file) {
    std::map<std::string, Entries> all;
    for (const std::string& name : profile::sectionNames(file)) {
        all.try_emplace(tv::toLower(name), profile::readSection(file, name));
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    static const tv::test::ScratchDir scratch;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(takeLine(input));
    const std::string key(takeLine(input));
    const std::string value(takeLine(input));
    if (section.empty() || !isKeptAsIs(section) || !isPlainKey(key) || !isPlainValue(value))
        return 0;

    profile::clearCache();
    const profile::Path file = scratch.write("fuzz.ini", input);
    std::map<std::string, Entries> before = sections(file);
    std::vector<std::string> keysBefore = profile::keyNames(file, section);
    std::vector<std::string> valuesBefore;
    for (const std::string& name : keysBefore)
        valuesBefore.push_back(profile::getString(file, section, name, "\x01"));

    require(profile::writeString(file, section, key, value));
    require(profile::getString(file, section, key) == value);

    // The section's other keys are where they were, with their values.
    for (std::size_t i = 0; i < keysBefore.size(); ++i) {
        if (tv::equalsNoCase(keysBefore[i], key)) continue;
        require(profile::getString(file, section, keysBefore[i], "\x01") == valuesBefore[i]);
    }
    std::map<std::string, Entries> after = sections(file);
    before.erase(tv::toLower(section));
    require(after.erase(tv::toLower(section)) == 1);
    require(after == before);

    // Read from a fresh parse, the file says the same.
    profile::clearCache();
    require(profile::getString(file, section, key) == value);
    return 0;
}
