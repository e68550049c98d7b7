#pragma once
// Accounts made in bulk from a text file: one account per line, "full name[,mailbox[,password]]",
// all in one domain, the rest from the account templates. Every line is logged to TXIMPORT.LOG
// in the program home; a line that cannot become an account is logged with the reason and the
// import goes on. Accounts are stored in batches, each one write of the database, so that a
// failed write loses no more than the batch it belonged to and never tears the file.
#include "store/key_store.h"
#include "store/tvuser_loader.h"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::string_view kImportLogName = "TXIMPORT.LOG";

// The fields of one line, as the account record takes them (Windows-1252).
struct ImportFields {
    std::string fullName;
    std::optional<std::string> mailbox;   // nothing: from the mailbox template
    std::optional<std::string> password;  // nothing: from the password template

    bool operator==(const ImportFields&) const = default;
};

// Up to three fields separated by commas; text after a third comma is ignored. Each field keeps
// its first characters up to the record's width, without blanks and control characters at
// either end; an empty second or third field counts as absent.
ImportFields importFields(std::string_view line);

// Lines of an import file, ended by CR LF, LF or CR alone. A UTF-8 byte-order mark at the start
// is dropped; a line that is UTF-8 is taken into Windows-1252, any other as Windows-1252
// already. A line longer than kMaxLineBytes is read past, not held.
class ImportLineReader {
  public:
    static constexpr std::size_t kMaxLineBytes = 4096;

    explicit ImportLineReader(std::istream& in);

    struct Line {
        std::size_t number = 0;  // from 1
        std::string text;
        bool tooLong = false;  // text holds no more than its first kMaxLineBytes bytes
    };
    // The next line; nothing at the end of the file.
    std::optional<Line> next();

  private:
    int get();
    int peek();

    std::istream& in_;
    std::string ahead_;  // the first bytes, read to look for a byte-order mark
    std::size_t aheadAt_ = 0;
    std::size_t number_ = 0;
};

// What the running import tells the window that shows it.
class ImportProgress {
  public:
    virtual ~ImportProgress() = default;
    // The account whose line is being read.
    virtual void importing(std::string_view fullName) = 0;
    // The import ends and the rest of the work is done.
    virtual void finishing(std::string_view text) = 0;
    // Asked after each line: true ends the import there, keeping what it added.
    virtual bool cancelled() = 0;
};

struct ImportResult {
    int added = 0;
    int failed = 0;
};

struct ImportRequest {
    std::filesystem::path file;     // the text file
    std::filesystem::path logFile;  // TXIMPORT.LOG, appended to
    std::string domain;             // every account's domain
};

// Runs the import. Nothing at all is done, and the message says why, when the file or the log
// cannot be opened.
struct ImportOutcome {
    std::optional<ImportResult> result;
    std::string error;
};
ImportOutcome importAccounts(const ImportRequest& request, TvUserLibrary& users, KeyStore& store,
                             const std::filesystem::path& workDir, ImportProgress& progress);

// The closing line of the log and of the message.
std::string importSummary(const ImportResult& result);

}  // namespace tv
