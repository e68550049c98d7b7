/*
 * Converts the host book to and from comma-separated text. Export writes the field-name row and
 * then one row per host, read through HostBook::entry with the notes encoded. Import insists on
 * that same first row, checks each later row with refusal, and hands accepted rows to
 * HostBook::remember while collecting a reason for each refused one.
 */
#include "session/host_book_transfer.h"

#include "common/codepage.h"
#include "common/csv.h"
#include "common/strings.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

namespace tv {

namespace {

// Also the header row an import must match exactly, in this order and spelling.
const std::vector<std::string> kFields{"Host", "Logon", "Port", "Version", "Notes"};

// The capacities of the connect dialog's fields, less their terminators.
constexpr std::size_t kHostMax = 255;
constexpr std::size_t kLogonMax = 255;
constexpr std::size_t kVersionMax = 9;
constexpr std::size_t kNotesMax = 254;

// Why a host cannot be remembered as read; nothing when it can. The host names an INI section.
std::optional<std::string> refusal(const std::string& host, const HostEntry& entry) {
    if (host.empty()) return "no host";
    // These three are checked for control characters; the notes are left out, since their CR LF
    // pairs are stored as "%e".
    for (const std::string* text : {&host, &entry.logon, &entry.version})
        for (const char c : *text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return "a control character in the host, logon or version";
    if (host.find_first_of("[]") != std::string::npos) return "'[' or ']' in the host";
    // The notes are measured in the form they are stored in.
    if (host.size() > kHostMax || entry.logon.size() > kLogonMax ||
        entry.version.size() > kVersionMax || encodeNotes(entry.notes).size() > kNotesMax)
        return "a field longer than the connect dialog takes";
    if (checkPort(entry.port).verdict != ConnectOutcome::Accepted)
        return "the port is not a number from 1 to 65535";
    return std::nullopt;
}

}  // namespace

std::string hostBookText(const HostBook& book) {
    std::vector<std::vector<std::string>> rows{kFields};
    for (const std::string& host : book.hosts()) {
        const HostEntry entry = book.entry(host);
        rows.push_back({host, entry.logon, entry.port, entry.version, encodeNotes(entry.notes)});
    }
    return csvText(rows);
}

HostBookImport importHostBook(const std::filesystem::path& file, HostBook& book) {
    HostBookImport result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "The file " + file.string() + " could not be read.";
        return result;
    }
    std::string line;
    bool first = true;
    const auto nextLine = [&] {
        if (!std::getline(in, line)) return false;
        // Spreadsheet programs start a UTF-8 file with a byte-order mark: no part of the fields.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::exchange(first, false) && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line that cannot be converted is kept as it was read.
        if (auto windows = utf8ToCp1252(line)) line = std::move(*windows);
        return true;
    };
    // A missing or empty file, or a first row with other names, order or letter case, stops the
    // import before any host is touched.
    if (!nextLine() || csvFields(line) != kFields) {
        result.error = "The file " + file.string() +
                       " is no host book export: its first line does not name the fields " +
                       csvLine(kFields) + ".";
        return result;
    }
    for (std::size_t number = 2; nextLine(); ++number) {
        if (trim(line).empty()) continue;
        std::vector<std::string> fields = csvFields(line);
        // Short rows get empty fields and extra fields are dropped. An empty port then fails
        // checkPort, so that row is refused.
        fields.resize(kFields.size());
        const std::string& host = fields[0];
        HostEntry entry{fields[1], {}, fields[2], fields[3], decodeNotes(fields[4])};
        if (const auto why = refusal(host, entry)) {
            result.refused.push_back("line " + std::to_string(number) + ": " + *why);
            continue;
        }
        // Section names ignore case: a host remembered in other letters keeps its password too.
        entry.password = book.entry(host).password;
        book.remember(host, entry);
        ++result.remembered;
    }
    return result;
}

}  // namespace tv
