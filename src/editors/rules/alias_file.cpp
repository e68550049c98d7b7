/*
 * Reads and writes the server's alias table as a list of lines, and takes single lines apart at
 * their '=' signs. Reading and writing go through the shared line-list reader and writer, with
 * kAliasFileHeader written ahead of the lines on every save. The part functions split at the first
 * or the last '=' because each caller reads a line from the end it always did. The two functions
 * that return views point into the caller's line, which must outlive the result.
 */
#include "editors/rules/alias_file.h"

#include "common/strings.h"
#include "shell/line_list_file.h"
#include "store/file_ids.h"

namespace tv {

namespace {

// At most this much of a line names the address the LDAP address book forgets.
constexpr std::size_t kAddressBookAliasMax = 75;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

const std::string_view kAliasFileHeader =
    "# Alias Translation Table\r\n"
    "#\r\n"
    "# Note: Lines beginning with # are comments\r\n"
    "# Create entries of the form:\r\n"
    "# Aliased Address = Real Address\r\n"
    "# Examples:\r\n"
    "#\r\n"
    "# sales@mydomain.com = bob@mydomain.com\r\n"
    "# postmaster@mydomain.com = admin@mydomain.com\r\n"
    "# listserv@seconddomain.com = Tervane@seconddomain.com\r\n"
    "#\r\n"
    "# Note: Be sure to use complete email addresses!\r\n"
    "\r\n";

std::vector<std::string> readAliasFile(KeyStore& store) {
    std::vector<std::string> entries;
    for (std::string& line : readLineList(store.path(fileid::kAliases))) {
        // A line within kAliasLineMax characters is one entry. Longer ones are cut into
        // consecutive pieces: a 1200-character line gives pieces of 500, 500 and 200 characters,
        // starting at 0, 500 and 1000.
        if (line.size() <= kAliasLineMax) {
            entries.push_back(std::move(line));
            continue;
        }
        // A piece after the first begins where the previous one was cut and may look like a
        // comment; it is dropped as the server drops it.
        for (std::size_t at = 0; at < line.size(); at += kAliasLineMax) {
            // at is always below line.size(), so each piece holds at least one character and
            // front() below has a character to read.
            std::string piece = line.substr(at, kAliasLineMax);
            if (piece.front() != '#') entries.push_back(std::move(piece));
        }
    }
    return entries;
}

std::string writeAliasFile(KeyStore& store, std::span<const std::string> lines) {
    return writeLineList(store.path(fileid::kAliases), kAliasFileHeader, lines);
}

std::string aliasLine(std::string_view alias, std::string_view actual) {
    std::string line(alias);
    line += " = ";
    line += actual;
    return line;
}

std::string aliasPart(std::string_view line) {
    return trim(cutAtFirst(line, '='));
}

std::string actualPart(std::string_view line) {
    return trim(textAfter(line, '='));
}

std::string addressBookAlias(std::string_view line) {
    // Cutting before splitting means an '=' past character 75 is never seen here, though aliasPart
    // on the whole line would find it.
    return aliasPart(line.substr(0, kAddressBookAliasMax));
}

std::string_view actualPattern(std::string_view line) {
    const std::size_t equals = line.find('=');
    // A line without '=' has no actual side at all, so this returns an empty view rather than the
    // whole line.
    if (equals == std::string_view::npos) return {};
    std::string_view rest = line.substr(equals + 1);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    return rest;
}

std::string_view aliasBeforeLastEquals(std::string_view line) {
    // With no '=', rfind yields npos and substr keeps the whole line, so such a line becomes its
    // own alias minus trailing blanks.
    std::string_view alias = line.substr(0, line.rfind('='));
    while (!alias.empty() && isBlank(alias.back())) alias.remove_suffix(1);
    return alias;
}

}  // namespace tv
