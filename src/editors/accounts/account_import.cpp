/*
 * Reads a text file line by line, makes an account record from each line and the templates, stores
 * the records in batches through the user library, and logs every line. ImportLineReader splits
 * the file into lines and takes them into Windows-1252, and importFields splits a line into its
 * fields. The Import class builds the records and queues them as Entry items. Every kBatchAccounts
 * lines it sends the unrefused ones with TV_AddUsers, then logs all of them in file order.
 * importAccounts opens the file and the log, drives the reader and flushes the last batch. When
 * anything was added, it rebuilds the everyone lists.
 */
#include "editors/accounts/account_import.h"

#include "common/codepage.h"
#include "common/strings.h"
#include "editors/accounts/account_edit.h"
#include "shell/everyone_list.h"
#include "store/user_info_text.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace tv {

namespace {

// Accounts stored with one write of the database. Large enough that the writes cost little
// beside the lines, small enough that a failed write loses little.
constexpr std::size_t kBatchAccounts = 1000;

// Each width is one byte less than the record's array, leaving room for its terminating NUL.
constexpr std::size_t kFullNameChars = sizeof(UserInfo::FullName) - 1;
constexpr std::size_t kMailboxChars = sizeof(UserInfo::Mailbox) - 1;
constexpr std::size_t kPasswordChars = sizeof(UserInfo::Password) - 1;

std::string fieldOf(std::string_view text, std::size_t width) {
    // With no comma, find gives npos and the minimum is the width. The field is cut before
    // trimming, so " Ann Lee ,x" gives "Ann Lee".
    return trim(text.substr(0, std::min(text.find(','), width)));
}

std::optional<std::string> optionalField(std::string_view text, std::size_t width) {
    std::string field = fieldOf(text, width);
    // A field that is empty after trimming counts as absent, so the template supplies it.
    if (field.empty()) return std::nullopt;
    return field;
}

// The local time as the log's first line shows it.
std::string logStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared one.
    localtime_r(&now, &local);
    char stamp[64];  // room for any int, so that nothing is cut
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections.
    std::snprintf(stamp, sizeof stamp, "(%02d/%02d/%04d %02d:%02d)", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min);
    return stamp;
}

// One line of the file on its way to the database and the log.
struct Entry {
    UserInfo record;
    std::string refusal;  // why it never reached the library; empty when it went there
    int code = 0;         // the library's answer
};

class Import {
  public:
    Import(TvUserLibrary& users, KeyStore& store, std::string domain, std::ostream& log)
        : users_(users),
          domain_(std::move(domain)),
          log_(log),
          expander_(templateExpander(store)),
          templates_(expander_.readTemplates()) {
        // The library fills the starting record once, and each line's record starts from a copy of
        // it.
        users_.api().TV_InitUserInfo(&initial_);
    }

    void take(const ImportLineReader::Line& line, ImportProgress& progress) {
        // A refused line is queued too, so that the log keeps the order of the file.
        Entry& entry = entries_.emplace_back();
        // The record is built even for a refused line, so that the log can show its fields.
        const ImportFields fields = importFields(line.text);
        makeRecord(fields, entry.record);
        progress.importing(fields.fullName);
        if (line.tooLong)
            entry.refusal = "the line is longer than " +
                            std::to_string(ImportLineReader::kMaxLineBytes) + " bytes";
        else if (line.text.find('\0') != std::string::npos)
            entry.refusal = "the line holds binary data";
        // Refused entries count toward the batch size as well.
        if (entries_.size() >= kBatchAccounts) flush();
    }

    // Stores what waits and logs it, in the order of the file.
    void flush() {
        std::vector<UserInfo> records;
        std::vector<Entry*> sent;
        for (Entry& entry : entries_) {
            // Refused entries are not sent. sent keeps a pointer per sent record so the codes can
            // be matched by index; entries_ is not changed until the loop ends.
            if (!entry.refusal.empty()) continue;
            records.push_back(entry.record);
            sent.push_back(&entry);
        }
        if (!records.empty()) {
            std::vector<int> codes(records.size());
            users_.api().TV_AddUsers(records.data(), static_cast<int>(records.size()),
                                     codes.data());
            // codes[i] is the library's answer for records[i], and so for sent[i].
            for (std::size_t i = 0; i < sent.size(); ++i) sent[i]->code = codes[i];
        }
        // Logging follows the store, so each entry already holds its code.
        for (const Entry& entry : entries_) logEntry(entry);
        entries_.clear();
    }

    const ImportResult& result() const { return result_; }

  private:
    // The settings are read once: they stay as they are while the import runs.
    void makeRecord(const ImportFields& fields, UserInfo& record) {
        // Starting from the initial record keeps fields of the previous line from carrying over.
        record = initial_;
        setFieldText(record.FullName, fields.fullName);
        setFieldText(record.Domain, domain_);
        expander_.applyTemplates(record, templates_);
        if (fields.mailbox) {
            setFieldText(record.Mailbox, *fields.mailbox);
            // The mail directory is expanded again after the mailbox is set, so it uses the line's
            // mailbox rather than the template's.
            setFieldText(record.MailDir, expander_.expand(templates_.mailDir, &record));
        }
        if (fields.password) setFieldText(record.Password, *fields.password);
        // The address is composed last, from the final mailbox and domain.
        composeAddress(record);
    }

    void logEntry(const Entry& entry) {
        const UserInfo& r = entry.record;
        // An entry counts as added only when it was never refused and the library answered 0.
        const bool added = entry.refusal.empty() && entry.code == 0;
        ++(added ? result_.added : result_.failed);
        const std::string reason = !entry.refusal.empty() ? entry.refusal
                                   : added                ? ""
                                                          : users_.messageText(entry.code);
        const std::string mailbox = cp1252ToUtf8(fieldText(r.Mailbox));
        const std::string mailDir = cp1252ToUtf8(fieldText(r.MailDir));
        // The password is never written.
        log_ << "   Importing Account: " << cp1252ToUtf8(fieldText(r.Email)) << "\r\n"
             << (added ? "   Import SUCCESSFUL." : "   Import FAILED, " + cp1252ToUtf8(reason))
             << "\r\n"
             << "   Tervane Account Information\r\n"
             << "   ---------------------------\r\n"
             << "   Real Name      : " << cp1252ToUtf8(fieldText(r.FullName)) << "\r\n"
             << "   Mailbox Name   : " << mailbox << "\r\n"
             << "   POP Logon      : " << mailbox << "\r\n"
             << "   POP Password   : ******\r\n"
             << "   Mail Directory : " << mailDir << "\r\n"
             << "   File Directory : " << mailDir << "FILES\\\r\n"
             << "\r\n";
    }

    TvUserLibrary& users_;
    const std::string domain_;
    std::ostream& log_;
    MacroExpander expander_;
    const MacroExpander::AccountTemplates templates_;
    UserInfo initial_{};
    std::vector<Entry> entries_;
    ImportResult result_;
};

}  // namespace

ImportFields importFields(std::string_view line) {
    ImportFields fields;
    fields.fullName = fieldOf(line, kFullNameChars);
    const std::size_t firstComma = line.find(',');
    // A line without a comma gives only the full name, so the mailbox and password come from the
    // templates.
    if (firstComma == std::string_view::npos) return fields;
    const std::string_view second = line.substr(firstComma + 1);
    // For "Ann,,secret", the empty mailbox is absent and the password is "secret".
    fields.mailbox = optionalField(second, kMailboxChars);
    const std::size_t secondComma = second.find(',');
    if (secondComma != std::string_view::npos)
        fields.password = optionalField(second.substr(secondComma + 1), kPasswordChars);
    return fields;
}

ImportLineReader::ImportLineReader(std::istream& in) : in_(in) {
    // A byte-order mark belongs to the file, not to its first name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Reads up to three bytes; a shorter file leaves only what it had.
    for (char c; ahead_.size() < kByteOrderMark.size() && in_.get(c);) ahead_.push_back(c);
    // Bytes that are not a byte-order mark stay in ahead_ and are replayed by get and peek before
    // the stream is read.
    if (ahead_ == kByteOrderMark) ahead_.clear();
}

int ImportLineReader::get() {
    // The cast keeps a byte 0xFF from equalling eof, which is -1.
    if (aheadAt_ < ahead_.size()) return static_cast<unsigned char>(ahead_[aheadAt_++]);
    return in_.get();
}

int ImportLineReader::peek() {
    if (aheadAt_ < ahead_.size()) return static_cast<unsigned char>(ahead_[aheadAt_]);
    return in_.peek();
}

std::optional<ImportLineReader::Line> ImportLineReader::next() {
    constexpr int kEnd = std::char_traits<char>::eof();
    int c = get();
    // End of file at the start of a line gives no line, so a final line end yields no empty last
    // line.
    if (c == kEnd) return std::nullopt;
    Line line;
    for (; c != kEnd && c != '\n' && c != '\r'; c = get()) {
        // Bytes past kMaxLineBytes are read and dropped, so the line end is still found.
        if (line.text.size() < kMaxLineBytes)
            line.text.push_back(static_cast<char>(c));
        else
            line.tooLong = true;
    }
    // CR LF counts as one line end, and a lone CR ends a line as well.
    if (c == '\r' && peek() == '\n') get();
    // Every line is numbered, including blank lines that are skipped later.
    line.number = ++number_;
    // Text that utf8ToCp1252 does not convert is kept as it is and taken as Windows-1252.
    if (auto windows = utf8ToCp1252(line.text)) line.text = std::move(*windows);
    return line;
}

ImportOutcome importAccounts(const ImportRequest& request, TvUserLibrary& users, KeyStore& store,
                             const std::filesystem::path& workDir, ImportProgress& progress) {
    std::ifstream in(request.file, std::ios::binary);
    // Binary mode keeps the CR bytes for the reader to handle itself.
    if (!in) return {std::nullopt, "The file " + request.file.string() + " could not be read."};
    // The log is appended to, so the logs of earlier imports are kept.
    std::ofstream log(request.logFile, std::ios::binary | std::ios::app);
    if (!log)
        return {std::nullopt,
                "The import log " + request.logFile.string() + " could not be opened for writing."};
    log << logStamp() << " Text File Import Log - using " << request.file.string() << "\r\n\r\n";

    Import import(users, store, request.domain, log);
    ImportLineReader reader(in);
    while (const auto line = reader.next()) {
        // Blank lines are skipped without being logged or counted; an overlong line is taken even
        // when its kept text is blank.
        if (trim(line->text).empty() && !line->tooLong) continue;
        import.take(*line, progress);
        // Cancelling is checked after the line is queued, so that line is still stored and logged.
        if (progress.cancelled()) break;
    }
    import.flush();

    ImportOutcome outcome{import.result(), {}};
    // The everyone lists are rebuilt only when at least one account was added.
    if (outcome.result->added > 0) {
        progress.finishing("Import complete, building UserList.dat");
        outcome.error = regenerateEveryoneLists(users.api(), workDir, request.domain);
    }
    log << importSummary(*outcome.result) << "\r\n";
    log.flush();
    // A log write failure is reported only when no earlier error took the message.
    if (!log && outcome.error.empty())
        outcome.error = "The import log " + request.logFile.string() + " could not be written.";
    return outcome;
}

std::string importSummary(const ImportResult& result) {
    return "Import complete - " + std::to_string(result.added) + " accounts added, " +
           std::to_string(result.failed) + " failed attempts.";
}

}  // namespace tv
