#pragma once
// The account database of the work directory (UserList.dat) held in memory: accounts in
// database order, hash indexes by address (and, once looked up by them, by mailbox, full name
// and message directory), the handles and enumerations the program holds, and every change
// written back atomically.
//
// A line that holds no account it can read (damaged, or repeating an address that a line
// before it holds) is kept byte for byte, only its line end becoming CR LF, and every rewrite
// puts it back where it stood: in front of the account that followed it, or of the next one
// left when that account is deleted; new accounts go after it. The file goes back to the server,
// where a line left out would be an account deleted. Comment lines ('#') and empty lines are not
// kept: the file's own comment block is written anew.
//
// Reading keeps the file's text: an account read from it holds its record as the text of its
// line until the record changes, and decodes it only when it is asked for whole (see
// account.h), so that reading a large database checks every line but decodes little of it.
//
// A change is made in memory and the whole file is then replaced; when the write fails the
// change is taken back, in memory and in the web rights file alike. Changes of the domain
// cascade made while an enumeration is open wait until it ends (see tvuser_account_api.h).
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/strings.h"
#include "modules/tvuser/account.h"
#include "modules/tvuser/account_index.h"
#include "modules/tvuser/account_web_rights.h"
#include "store/user_info.h"

namespace tv::tvuser {

class AccountDb {
  public:
    AccountDb() = default;
    AccountDb(const AccountDb&) = delete;
    AccountDb& operator=(const AccountDb&) = delete;

    // Reads the database of the current work directory: true when it could be read (a missing
    // file is an empty database). While it cannot be read, the database is empty and every
    // change is refused. A file that is still the one last read or written is not read again:
    // only the handles and enumerations end, as they do after a reading.
    bool reload();
    // Lines kept because they hold no account that could be read.
    int skippedLines();
    int count();

    // Lookups return a handle, -1 for none.
    int findByEmail(std::string_view address);
    int findByFullName(std::string_view fullName);
    int findByMailDir(std::string_view mailDir);
    int findByMailbox(std::string_view mailbox, std::string_view domain);
    void release(int handle);
    // The account a handle names; nullptr for none.
    const Account* account(int handle);
    bool exists(std::string_view address) {
        return ensureLoaded() && findSlot(address).has_value();
    }

    // Enumeration in database order.
    int findFirst(int& handle);
    bool findNext(int search, int& handle);
    void findClose(int search);

    // The account's record with its web rights.
    bool read(int handle, UserInfo& record);
    // Changes; each returns 0 or the number of the message that says why nothing changed.
    int add(const UserInfo& record);
    // Adds codes.size() records in one write of the file; record(i, r) fills r with the i-th
    // and returns 0, or the number of the message that says why it is not to be stored. codes[i]
    // gets 0 for a record stored, else why not; the result is the number stored, -1 when the
    // write failed (then nothing is stored and every record that was to be stored says so).
    // Records are made one at a time: a large batch is never held whole.
    using RecordSource = std::function<int(std::size_t, UserInfo&)>;
    int addMany(const RecordSource& record, std::span<int> codes);
    int replace(int handle, const UserInfo& record);
    int remove(std::string_view address);
    // Removes the accounts of the addresses that name one, in one write: the number removed,
    // -1 when the write failed (then none is).
    int removeMany(std::span<const std::string_view> addresses);
    int setDomain(int handle, std::string_view domain);
    int changeAddress(const UserInfo& oldRecord, std::string_view newAddress, bool relocate);
    // Accounts changed, or -1 when they could not be written.
    int updateAutoRespDomains(std::string_view oldDomain, std::string_view newDomain);
    int forgetDomain(std::string_view domain);

    MailRestriction restriction(std::string_view address, Direction d);
    int setRestriction(std::string_view address, Direction d, MailRestriction r);
    // Restrictions waiting for an account are dropped when a new account is started.
    void dropWaitingRestrictions() { waiting_.clear(); }
    int setUseDefaultPruning(int handle, bool useDefaults);
    // The account's WebConfigBits, rights from the web rights file included.
    std::optional<std::uint32_t> webBits(int handle);
    int setWebBits(int handle, std::uint32_t bits);

  private:
    using Slot = std::optional<Account>;
    struct Handle {
        std::int64_t slot = kNoSlot;
        bool inUse = false;
        bool ownedBySearch = false;
    };
    struct Search {
        int handle = 0;
        std::size_t next = 0;  // the slot to look at next
        bool open = false;
    };
    // A line read as text only: it goes back in front of the account of slot beforeSlot (or at
    // the end, when there is no such slot).
    struct UnreadLine {
        std::size_t beforeSlot;
        std::string_view text;  // inside fileText_, without its line break
    };
    // What reading one part of the file found. Its accounts went to the slots from `first` on.
    struct ReadPart {
        std::size_t first = 0;
        std::size_t count = 0;
        std::vector<std::size_t> lineStarts;  // of each account's line, in the file
        std::vector<UnreadLine> unread;
    };
    class Change;
    static constexpr std::int64_t kNoSlot = -1;

    bool ensureLoaded();
    void clear();
    // Reads the lines of text, which starts at `offset` in the file, into part.
    void readPart(std::string_view text, std::size_t offset, ReadPart& part);
    int loadFailure() const;
    std::optional<std::uint32_t> findSlot(std::string_view address);
    std::optional<std::uint32_t> slotOf(int handle);
    int newHandle(std::uint32_t slot, bool ownedBySearch);
    std::array<AccountIndex*, 3> secondaryIndexes() {
        return {&byMailbox_, &byFullName_, &byMailDir_};
    }
    void noteAll(AccountIndex& index);
    // Builds the indexes by mailbox, full name and message directory when first needed; from
    // then on every change keeps them.
    void indexSecondary();
    void index(std::uint32_t slot);
    void unindex(std::uint32_t slot);
    WebRightsFile webRights() const { return WebRightsFile(webRightsPath_); }
    std::string rightsAddress(std::string_view address) const;
    // Kept WebConfigBits with the rights the web rights file gives the account.
    std::uint32_t withWebRights(std::uint32_t kept, std::string_view address) const;
    bool writeFile();
    // Renames the web rights sections of accounts that moved while changes were waiting.
    void writeWaitingMoves();
    // Writes whatever waits.
    void catchUp();
    void noteMove(std::string_view from, std::string_view to);
    // Writes the file after a change, or takes the change back (and the web rights file with
    // it) when that fails: 0 or the message number.
    int commit(Change& change, const WebRightsFile::Snapshot* web = nullptr);
    bool deferring() const { return openSearches_ > 0; }

    // What tells one version of the database file from another.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        bool operator==(const FileStamp&) const = default;
    };
    static std::optional<FileStamp> stampOf(const std::filesystem::path& file);
    void forgetHandles();

    bool loaded_ = false;
    bool readable_ = false;
    std::optional<FileStamp> readStamp_;  // of the file memory holds; nothing when unknown
    std::filesystem::path workDir_;
    std::filesystem::path userListPath_;
    std::filesystem::path webRightsPath_;

    // The file as last read; accounts held as text and the unread lines point into it.
    std::string fileText_;
    AccountSlots slots_;
    std::vector<UnreadLine> unread_;  // in file order
    std::size_t alive_ = 0;
    AccountIndex byEmail_{slots_, kEmailField};
    AccountIndex byMailbox_{slots_, kMailboxField};
    AccountIndex byFullName_{slots_, kFullNameField};
    AccountIndex byMailDir_{slots_, kMailDirField};
    bool secondaryIndexed_ = false;

    std::vector<Handle> handles_;
    std::vector<int> freeHandles_;
    std::vector<Search> searches_;
    int openSearches_ = 0;

    // Deferred cascade changes: the file is behind memory, and web rights sections still
    // carry the old addresses (new address -> old address).
    bool fileBehind_ = false;
    std::unordered_map<std::string, std::string, NoCaseHash, NoCaseEqual> movedFrom_;

    std::unordered_map<std::string, MailRestrictions, NoCaseHash, NoCaseEqual> waiting_;
};

// The library's one database.
AccountDb& accountDb();

}  // namespace tv::tvuser
