/*
 * Reads and writes comma-separated lines. csvFields splits one line by walking it byte by byte
 * with a single in-quotes flag. csvLine quotes every field, whether or not it needs it. csvText
 * joins such lines into a UTF-8 file with CR LF endings.
 */
#include "common/csv.h"

#include "common/codepage.h"

namespace tv {

std::vector<std::string> csvFields(std::string_view line) {
    // Starting with one empty field makes an empty line give one empty field, and "a,,b" give "a",
    // "" and "b".
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else
                quoted = false;
        } else if (c == '"') {
            // A quote opens quoting even in the middle of a field and is itself dropped, so x"y,z"
            // gives the single field xy,z.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string csvLine(std::span<const std::string> fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += '"';
        for (const char c : fields[i]) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string csvText(std::span<const std::vector<std::string>> rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        // The line is converted while still in Windows-1252; the CR LF added after it is plain
        // ASCII and needs no conversion.
        text += cp1252ToUtf8(csvLine(row));
        text += "\r\n";
    }
    return text;
}

}  // namespace tv
