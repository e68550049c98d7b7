#pragma once
// INI files read and written with the rules of the Windows private-profile functions, which
// the server uses on the same files: names compare ignoring case, the first section and the
// first entry of a name win, lines are trimmed, a value wrapped in one pair of quotes loses
// them, writes edit the file in place and keep every untouched line byte for byte.
//
// A line ends at LF, CR LF or a CR alone. A file starting with the UTF-16LE byte order mark
// FF FE is read as Unicode, each character outside Windows-1252 read as '?', and written in
// its own encoding; every other file is Windows-1252. Names and values given and returned are
// Windows-1252 either way.
//
// An empty header "[]" is the section "": read and written as Windows does, but not listed.
//
// Parsed files are cached per path and re-read when the file's size, modification time or
// identity (a file renamed over it) changes, or after a write through this module.
//
// Writes may be gathered in a batch, so that a dialog's OK writes each file once however many
// keys it changes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::profile {

using Path = std::filesystem::path;

// A line of a section as GetPrivateProfileSection gives it: name=value, or a line without '='
// (no value) as it stands, trimmed.
struct Entry {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

// The entry as a line of the file, without line end: name=value, or the name alone.
std::string entryLine(const Entry& entry);

// What one line of a file is to these functions.
enum class Kind : unsigned char {
    Blank,
    Comment,
    Header,
    Entry,     // name=value
    BareName,  // a name without '=': looked up, it gives the default
};
struct LineReading {
    Kind kind = Kind::Blank;
    std::string_view name;   // trimmed section or entry name
    std::string_view value;  // trimmed value of an Entry, quotes kept
};
// One single-byte line without its line end; the views point into it.
LineReading readLine(std::string_view line);

// Value of [section] key, else `def` without its trailing spaces. At most maxChars characters
// are returned (the Windows buffer size minus one); 0 means no bound.
std::string getString(const Path& file, std::string_view section, std::string_view key,
                      std::string_view def = {}, std::size_t maxChars = 0);

// Windows integer reading: leading blanks, optional sign, optional "0x", digits up to the first
// non-digit; 0 when there is no digit; `def` only when the key is missing or its value empty.
int getInt(const Path& file, std::string_view section, std::string_view key, int def);

// Names of the entries with '=' of the first section of that name, in file order.
std::vector<std::string> keyNames(const Path& file, std::string_view section);

// Every section name in file order, but "" (see above).
std::vector<std::string> sectionNames(const Path& file);

// Every line but comments and blank lines of the first section of that name, in file order;
// values are not unquoted.
Entries readSection(const Path& file, std::string_view section);

// The values of the keys prefix 0, 1, 2... of the first section of that name, up to the first
// missing or empty one, each cut to maxChars characters (0: no bound), at most maxEntries of
// them (0: no bound).
std::vector<std::string> readNumbered(const Path& file, std::string_view section,
                                      std::string_view prefix, std::size_t maxChars,
                                      std::size_t maxEntries);

bool sectionExists(const Path& file, std::string_view section);

// Writers return false when the file cannot be written (a message is not their business);
// inside a batch, when it cannot be read: what cannot be written shows at the commit.
// Names are trimmed, and line breaks in names and values dropped, so that no value can add
// lines to the file.
bool writeString(const Path& file, std::string_view section, std::string_view key,
                 std::string_view value);
bool deleteKey(const Path& file, std::string_view section, std::string_view key);
// Deletes the key, then the section too when nothing but comments and blank lines is left in
// it (a name without '=' stays as data), in one write.
bool deleteKeyAndEmptySection(const Path& file, std::string_view section, std::string_view key);
bool deleteSection(const Path& file, std::string_view section);
// Renames the first section of that name, keeping its entries and position.
bool renameSection(const Path& file, std::string_view from, std::string_view to);

// Deletes the run of keys prefix 0, 1, 2... (while each exists, empty ones included) and writes
// the values as a new run from 0, after the section's last remaining entry, in one write. Empty
// values are left out.
bool writeNumbered(const Path& file, std::string_view section, std::string_view prefix,
                   const std::vector<std::string>& values);

// Replaces the whole body of [section] by `entries` (creating the section at the end when
// missing), an entry without value as its name alone; an empty list leaves the header alone
// with no entries.
bool writeSection(const Path& file, std::string_view section, const Entries& entries);

// Drops every cached parse (tests, and after files are replaced wholesale by an unpack). The
// text a batch holds for a file stays: dropping it would lose writes already reported as made.
void clearCache();

// Opens a batch: until commitBatch, writes change the cached text of their file only, and
// reads of a file written in the batch see that text whatever happens to the file on disk.
// Batches do not nest; beginBatch inside one changes nothing.
void beginBatch();

// Closes the batch and writes each file it changed once. A file that another writer changed on
// disk meanwhile gets the batch's edits made again on its new text, as they would have been
// without a batch; a file back to the text on disk is not written. Returns the files that could
// not be written: their edits are dropped and their next read comes from disk. Without an open
// batch nothing happens.
std::vector<Path> commitBatch();

}  // namespace tv::profile

namespace tv {

// True when the first character is Y, y, T, t or 1.
bool isYes(std::string_view value);

// The program's own boolean and key helpers over the profile functions.
bool ReadYesNo(const profile::Path& file, std::string_view section, std::string_view key, bool def);
bool WriteYesNo(const profile::Path& file, std::string_view section, std::string_view key,
                bool value);
std::string ReadProfileString(const profile::Path& file, std::string_view section,
                              std::string_view key, std::string_view def, std::size_t maxChars);
bool WriteProfileString(const profile::Path& file, std::string_view section, std::string_view key,
                        std::string_view value);
bool DeleteProfileSection(const profile::Path& file, std::string_view section);
// Deletes the key, then the section too when no entry is left in it.
bool DeleteProfileKey(const profile::Path& file, std::string_view section, std::string_view key);

}  // namespace tv
