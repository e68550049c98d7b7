/*
 * Holds the account database in memory. slots_ holds one optional Account per stored line, and a
 * removed account leaves an empty slot. Accounts are always indexed by address, and by full name,
 * mailbox and mail directory once a lookup needs them. reload reads the whole file into fileText_,
 * which accounts held as text point into, and parses its two halves at once. Each change is logged
 * in a Change and committed by rewriting the file; if writing fails, the slots and the web rights
 * snapshot are rolled back. While deferring(), changes only set fileBehind_ and catchUp writes
 * them later. Handles and searches are 1-based numbers, and renames wait in movedFrom_ until the
 * web rights file takes them.
 */
#include "modules/tvuser/account_db.h"

#include <algorithm>
#include <array>
#include <exception>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "common/atomic_file.h"
#include "common/huge_pages.h"
#include "modules/tvuser/account_line.h"
#include "modules/tvuser/account_moves.h"
#include "modules/tvuser/c_boundary.h"
#include "modules/tvuser/file_ids.h"
#include "modules/tvuser/library_state.h"
#include "store/tvuser_account_api.h"

namespace tv::tvuser {
namespace {

constexpr int kUserListFile = 40;
constexpr int kWebRightsFile = 15;
// The owner may read and write, and group and others get nothing.
constexpr mode_t kFileMode = 0600;  // passwords inside, scrambled
// These fields are scanned by updateAutoRespDomains for addresses in a renamed domain.
constexpr std::array<std::size_t, 3> kAutoRespFields = {
    kAutoRespExclusionsField, kAutoRespAddToListField, kAutoRespRemoveFromListField};

// Growing the database moves accounts, never copies them.
static_assert(std::is_nothrow_move_constructible_v<std::optional<Account>>);

// What the database keeps of a record: its web rights live in the web rights file.
PackedRecord stored(const UserInfo& record) {
    UserInfo copy = record;
    // The web rights bits are cleared because withWebRights merges them back from the web rights
    // file on every read.
    copy.WebConfigBits &= ~kWebRightsBits;
    return PackedRecord(copy);
}

// An upper bound of the accounts a database text holds, to size the tables once.
std::size_t lineCount(std::string_view text) {
    // Counting starts at 1, so text with no LF still counts one line. For example, "a\nb\n" counts
    // 3, an upper bound, since the empty tail after the last LF is counted.
    std::size_t lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    return lines;
}

// The line that starts at `begin` (without its line break), and where the next one starts.
std::string_view lineAt(std::string_view text, std::size_t begin, std::size_t& next) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    // When the last line has no LF, next lands one past the end, which ends the caller's loop.
    next = end + 1;
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Where the line that holds the middle of the text starts; the text's end when that line is the
// first, or when the text is too small to be worth reading in two.
std::size_t halfwayLineStart(std::string_view text) {
    constexpr std::size_t kSmallText = std::size_t{1} << 20;
    // Texts under 1 MiB (1 << 20 bytes) are read on one thread.
    if (text.size() < kSmallText) return text.size();
    // The split lands just after the LF that ends the line holding the middle byte, so no line is
    // cut in two.
    const std::size_t lineEnd = text.find('\n', text.size() / 2);
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

// mailbox@domain with both parts fitting their fields.
bool isStorableAddress(std::string_view address) {
    const std::string_view mailbox = localPart(address);
    const std::string_view domain = domainPart(address);
    // The first '@' must sit right where the mailbox part ends. The size checks use < so that each
    // fixed field keeps room for its NUL.
    return address.find('@') == mailbox.size() && !mailbox.empty() && !domain.empty() &&
           address.size() < sizeof(UserInfo::Email) && mailbox.size() < sizeof(UserInfo::Mailbox) &&
           domain.size() < sizeof(UserInfo::Domain);
}

}  // namespace

// The undo log of one change: what each touched slot held before.
class AccountDb::Change {
  public:
    // The slot count is saved so rollback can drop the slots that append added.
    explicit Change(AccountDb& db) : db_(db), slotsBefore_(db.slots_.size()) {}

    void put(std::uint32_t slot, Slot value) {
        // Each put logs the slot's previous content. Rollback replays the log in reverse, so a
        // slot put twice ends with its first value.
        undo_.emplace_back(slot, set(slot, std::move(value)));
    }

    void append(Account account) {
        // The new slot starts empty, so its undo entry holds nothing and rollback's resize removes
        // it.
        db_.slots_.emplace_back();
        put(static_cast<std::uint32_t>(db_.slots_.size() - 1), std::move(account));
    }

    bool empty() const { return undo_.empty(); }

    void rollback() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            set(it->first, std::move(it->second));
        // By this point the appended slots are empty again, so truncating discards no account.
        db_.slots_.resize(slotsBefore_);
        undo_.clear();
    }

  private:
    // This keeps the indexes and alive_ in step: the old account leaves the indexes before it is
    // replaced, and the new one enters after.
    Slot set(std::uint32_t slot, Slot value) {
        Slot& current = db_.slots_[slot];
        if (current) {
            db_.unindex(slot);
            --db_.alive_;
        }
        Slot previous = std::exchange(current, std::move(value));
        if (current) {
            db_.index(slot);
            ++db_.alive_;
        }
        return previous;
    }

    AccountDb& db_;
    std::size_t slotsBefore_;
    std::vector<std::pair<std::uint32_t, Slot>> undo_;
};

// ---- loading

bool AccountDb::ensureLoaded() {
    // The file is loaded on first use and again whenever the work directory changes.
    if (!loaded_ || workDir_ != workDir()) reload();
    return readable_;
}

void AccountDb::clear() {
    slots_.clear();
    // Freed, not kept: the next file is read into storage of its own.
    fileText_.clear();
    // clear alone would keep the old text's capacity.
    fileText_.shrink_to_fit();
    alive_ = 0;
    for (AccountIndex* index : secondaryIndexes()) index->clear();
    byEmail_.clear();
    // The secondary indexes are rebuilt on the next lookup that needs them.
    secondaryIndexed_ = false;
    // Handle numbers stay allocated but name no slot, so slotOf refuses them.
    forgetHandles();
    readStamp_.reset();
    fileBehind_ = false;
    movedFrom_.clear();
    waiting_.clear();
    unread_.clear();
}

void AccountDb::forgetHandles() {
    // Handles and enumerations the program still holds now name nothing.
    for (Handle& h : handles_) h.slot = kNoSlot;
    // SIZE_MAX makes findNext end at once.
    for (Search& s : searches_) s.next = SIZE_MAX;
}

std::optional<AccountDb::FileStamp> AccountDb::stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    // Two stamps are equal only when device, inode, size and nanosecond modification time all
    // match.
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool AccountDb::reload() {
    // A large database costs most of a second to read; the window asks again right after the
    // download has read it.
    if (loaded_ && readable_ && readStamp_ && !fileBehind_ && movedFrom_.empty() &&
        workDir() == workDir_ && stampOf(filePath(kUserListFile)) == readStamp_) {
        forgetHandles();
        waiting_.clear();
        return true;
    }
    // userListPath_ still names the old file at this point, so deferred writes go where they
    // belong.
    if (loaded_) catchUp();  // what waits belongs to the files it was read from
    clear();
    loaded_ = true;
    readable_ = false;
    workDir_ = workDir();
    // With no work directory there is no file, and the database is unreadable.
    if (workDir_.empty()) return false;
    userListPath_ = filePath(kUserListFile);
    webRightsPath_ = filePath(kWebRightsFile);

    std::error_code error;
    if (!std::filesystem::exists(userListPath_, error)) {
        // A missing file is an empty, readable database. Only an error while checking makes it
        // unreadable.
        readable_ = !error;
        return readable_;
    }
    // Taken first: a file replaced while it is read is read again next time.
    const std::optional<FileStamp> stamp = stampOf(userListPath_);
    // A failed read leaves readable_ false.
    if (!readWholeFile(userListPath_, fileText_)) return false;
    const std::string_view text = fileText_;

    // The two halves are read at once, the second on a thread of its own. While it runs, the
    // thread touches only the file's text, which nothing changes, its own ReadPart and the
    // slots from tail.first on, which the vector holds already and nothing else uses; line
    // reading keeps no state between lines (the scrambling key it reads is never set in this
    // library). The join makes all of it visible here.
    const std::size_t middle = halfwayLineStart(text);
    ReadPart head;
    ReadPart tail;
    // The tail's slots start after every line the head could hold. For example, with 10 head lines
    // and 8 tail lines, the head fills from slot 0, the tail from slot 10, and 18 slots exist.
    tail.first = lineCount(text.substr(0, middle));
    const std::size_t lines = tail.first + lineCount(text.substr(middle));
    reserveInHugePages(slots_, lines);
    // Sizing happens before the thread starts, so slots_ never reallocates while both halves write
    // into it.
    slots_.resize(lines);
    head.lineStarts.reserve(lines);  // the tail's are added: room now, taken only as used
    std::exception_ptr tailFailure;
    std::thread tailReader;
    if (middle < text.size()) {
        tailReader = std::thread([&] {
            try {
                readPart(text.substr(middle), middle, tail);
            } catch (...) {
                tailFailure = std::current_exception();
            }
        });
    }
    try {
        byEmail_.reserve(lines);
        readPart(text.substr(0, middle), 0, head);
    } catch (...) {
        // Joining first is required, because destroying a joinable std::thread terminates the
        // program and the thread still uses these locals.
        if (tailReader.joinable()) tailReader.join();
        throw;
    }
    if (tailReader.joinable()) tailReader.join();
    if (tailFailure) std::rethrow_exception(tailFailure);

    // The tail's accounts close up behind the head's.
    std::move(slots_.begin() + static_cast<std::ptrdiff_t>(tail.first),
              slots_.begin() + static_cast<std::ptrdiff_t>(tail.first + tail.count),
              slots_.begin() + static_cast<std::ptrdiff_t>(head.count));
    slots_.resize(head.count + tail.count);
    // The tail's notes shift by the same distance, 10 - 7 = 3 in that example.
    for (UnreadLine& line : tail.unread) line.beforeSlot -= tail.first - head.count;
    unread_ = std::move(head.unread);
    unread_.insert(unread_.end(), tail.unread.begin(), tail.unread.end());
    std::vector<std::size_t>& lineStarts = head.lineStarts;
    // lineStarts is indexed by the compacted slot: the head's entries first, then the tail's.
    lineStarts.insert(lineStarts.end(), tail.lineStarts.begin(), tail.lineStarts.end());
    // The address index first and alone: it decides which lines are repeats.
    noteAll(byEmail_);
    // An address met again: the first line wins, and the later one stays in its place as text.
    const std::vector<std::uint32_t> repeated = byEmail_.insertNoted(true);
    for (const std::uint32_t slot : repeated) {
        slots_[slot].reset();
        std::size_t next = 0;
        // A repeated account's line is taken again from the file text, so writeFile writes it back
        // unchanged where it stood.
        unread_.push_back({slot, lineAt(text, lineStarts[slot], next)});
    }
    // Damaged lines in front of a repeated one were noted before it.
    std::stable_sort(unread_.begin(), unread_.end(), [](const UnreadLine& a, const UnreadLine& b) {
        return a.beforeSlot < b.beforeSlot;
    });
    // The other indexes wait until a lookup needs them: most sessions never look an account up
    // but by its address, and a large database is read in less than half the time without them.
    alive_ = slots_.size() - repeated.size();
    readable_ = true;
    // The stamp was taken before reading, so a file replaced meanwhile will not match next time.
    readStamp_ = stamp;
    return true;
}

void AccountDb::noteAll(AccountIndex& index) {
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot]) index.note(slot);
}

void AccountDb::indexSecondary() {
    // The indexes are built once and last until clear or a failed build.
    if (secondaryIndexed_) return;
    // The full-name index, the slowest (many accounts share a name), is built on a thread of its
    // own beside the other two. Each side touches only its own index and reads the accounts,
    // which nothing changes until the join.
    const auto build = [&](AccountIndex& index) {
        index.reserve(slots_.size());
        noteAll(index);
        index.insertNoted(false);
    };
    std::exception_ptr nameFailure;
    std::thread nameIndexer([&] {
        try {
            build(byFullName_);
        } catch (...) {
            nameFailure = std::current_exception();
        }
    });
    try {
        build(byMailbox_);
        build(byMailDir_);
    } catch (...) {
        nameIndexer.join();
        // After a failure all three indexes are cleared and the flag stays false, so the next
        // lookup builds them from scratch.
        for (AccountIndex* index : secondaryIndexes()) index->clear();
        throw;
    }
    nameIndexer.join();
    if (nameFailure) {
        for (AccountIndex* index : secondaryIndexes()) index->clear();
        std::rethrow_exception(nameFailure);
    }
    secondaryIndexed_ = true;
}

void AccountDb::readPart(std::string_view text, std::size_t offset, ReadPart& part) {
    // Only parsed accounts take a slot; numbering continues from part.first.
    std::size_t slot = part.first;
    for (std::size_t begin = 0, next = 0; begin < text.size(); begin = next) {
        const std::string_view line = lineAt(text, begin, next);
        // Empty and '#' lines are neither accounts nor unread text, so a rewrite does not keep
        // them; writeFile writes its own header.
        if (line.empty() || line.front() == '#') continue;
        std::optional<Account> account = parseAccountLine(line);
        if (!account) {
            // A damaged line is noted with the slot of the next account, so it is written back at
            // the same position.
            part.unread.push_back({slot, line});
            continue;
        }
        slots_[slot++] = std::move(account);
        // The offset turns a start within this half into one within the whole text.
        part.lineStarts.push_back(offset + begin);
    }
    part.count = slot - part.first;
}

int AccountDb::skippedLines() {
    ensureLoaded();
    return static_cast<int>(unread_.size());
}

int AccountDb::count() {
    ensureLoaded();
    return static_cast<int>(alive_);
}

int AccountDb::loadFailure() const {
    return TVUSER_MSG_DATABASE_NOT_READ;
}

// ---- indexes and handles

void AccountDb::index(std::uint32_t slot) {
    byEmail_.insert(slot);
    // The secondary indexes are kept up to date only once built; before that, their later build
    // covers every slot.
    if (secondaryIndexed_)
        for (AccountIndex* index : secondaryIndexes()) index->insert(slot);
}

void AccountDb::unindex(std::uint32_t slot) {
    byEmail_.erase(slot);
    if (secondaryIndexed_)
        for (AccountIndex* index : secondaryIndexes()) index->erase(slot);
}

std::optional<std::uint32_t> AccountDb::findSlot(std::string_view address) {
    // The predicate accepts any slot, so the first match for the address wins.
    return byEmail_.first(address, [](std::uint32_t) { return true; });
}

int AccountDb::newHandle(std::uint32_t slot, bool ownedBySearch) {
    std::size_t i;
    // Freed handle numbers are reused, the most recently freed first.
    if (!freeHandles_.empty()) {
        i = static_cast<std::size_t>(freeHandles_.back());
        freeHandles_.pop_back();
    } else {
        i = handles_.size();
        handles_.emplace_back();
    }
    handles_[i] = Handle{slot, true, ownedBySearch};
    // Handles are 1-based, so 0 and negative numbers are never valid.
    return static_cast<int>(i + 1);
}

std::optional<std::uint32_t> AccountDb::slotOf(int handle) {
    // ensureLoaded may reload, which forgets every handle.
    if (!ensureLoaded() || handle < 1 || static_cast<std::size_t>(handle) > handles_.size())
        return std::nullopt;
    const Handle& h = handles_[static_cast<std::size_t>(handle) - 1];
    // The slot must still hold an account, so the handle of a removed account yields nothing.
    if (!h.inUse || h.slot == kNoSlot || !slots_[static_cast<std::size_t>(h.slot)])
        return std::nullopt;
    return static_cast<std::uint32_t>(h.slot);
}

const Account* AccountDb::account(int handle) {
    const auto slot = slotOf(handle);
    return slot ? &*slots_[*slot] : nullptr;
}

void AccountDb::release(int handle) {
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    Handle& h = handles_[static_cast<std::size_t>(handle) - 1];
    // A handle owned by a search is freed only by findClose. A second release finds inUse false
    // and does nothing.
    if (!h.inUse || h.ownedBySearch) return;
    h = Handle{};
    freeHandles_.push_back(handle - 1);
}

int AccountDb::findByEmail(std::string_view address) {
    if (!ensureLoaded()) return -1;
    const auto slot = findSlot(address);
    return slot ? newHandle(*slot, false) : -1;
}

int AccountDb::findByFullName(std::string_view fullName) {
    if (!ensureLoaded()) return -1;
    indexSecondary();
    const auto slot = byFullName_.first(fullName, [](std::uint32_t) { return true; });
    return slot ? newHandle(*slot, false) : -1;
}

int AccountDb::findByMailDir(std::string_view mailDir) {
    if (!ensureLoaded()) return -1;
    indexSecondary();
    const auto slot = byMailDir_.first(mailDir, [](std::uint32_t) { return true; });
    return slot ? newHandle(*slot, false) : -1;
}

int AccountDb::findByMailbox(std::string_view mailbox, std::string_view domain) {
    if (!ensureLoaded()) return -1;
    indexSecondary();
    const auto slot = byMailbox_.first(mailbox, [&](std::uint32_t s) {
        // An empty domain accepts the first mailbox match in any domain.
        return domain.empty() || equalsNoCase(slots_[s]->key(kDomainField), domain);
    });
    return slot ? newHandle(*slot, false) : -1;
}

// ---- enumeration

int AccountDb::findFirst(int& handle) {
    handle = -1;
    if (!ensureLoaded()) return 0;
    const auto first =
        std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.has_value(); });
    if (first == slots_.end()) return 0;
    const auto slot = static_cast<std::uint32_t>(first - slots_.begin());

    auto free =
        std::find_if(searches_.begin(), searches_.end(), [](const Search& s) { return !s.open; });
    // Closed entries are reused before the table grows. Search numbers are the 1-based position in
    // the table.
    if (free == searches_.end()) free = searches_.insert(free, Search{});
    // The search owns a single handle, which findNext repoints to each later account.
    handle = newHandle(slot, true);
    *free = Search{handle, slot + 1u, true};
    ++openSearches_;
    return static_cast<int>(free - searches_.begin()) + 1;
}

bool AccountDb::findNext(int search, int& handle) {
    handle = -1;
    if (search < 1 || static_cast<std::size_t>(search) > searches_.size()) return false;
    Search& s = searches_[static_cast<std::size_t>(search) - 1];
    if (!s.open) return false;
    for (; s.next < slots_.size(); ++s.next) {
        if (slots_[s.next]) {
            // The same handle is repointed in place, and the search moves past this slot.
            handles_[static_cast<std::size_t>(s.handle) - 1].slot =
                static_cast<std::int64_t>(s.next);
            handle = s.handle;
            ++s.next;
            return true;
        }
    }
    s.next = SIZE_MAX;
    // The search stays open until findClose, and deferred changes are written now that the walk is
    // over.
    catchUp();
    return false;
}

void AccountDb::findClose(int search) {
    if (search < 1 || static_cast<std::size_t>(search) > searches_.size()) return;
    Search& s = searches_[static_cast<std::size_t>(search) - 1];
    if (!s.open) return;
    // The search's handle is freed with it.
    handles_[static_cast<std::size_t>(s.handle) - 1] = Handle{};
    freeHandles_.push_back(s.handle - 1);
    s = Search{};
    --openSearches_;
    // Closing a search is one of the points where deferred changes are written.
    catchUp();
}

// ---- writing

bool AccountDb::writeFile() {
    // Written in pieces: the text of a large database need not be held twice.
    constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    bool headerWritten = false;
    std::size_t next = 0;
    std::size_t nextUnread = 0;
    // Notes that were kept before a slot are written ahead of that slot's account, each ended by
    // CR LF.
    const auto unreadBefore = [&](std::size_t slot, std::string& piece) {
        for (; nextUnread < unread_.size() && unread_[nextUnread].beforeSlot <= slot;
             ++nextUnread) {
            piece += unread_[nextUnread].text;
            piece += "\r\n";
        }
    };
    const auto nextPiece = [&](std::string& piece) {
        if (!headerWritten) {
            piece += kUserListHeader;
            headerWritten = true;
        }
        // A piece grows to about 1 MiB and may pass that by one account line and its notes.
        for (; next < slots_.size() && piece.size() < kPieceBytes; ++next) {
            unreadBefore(next, piece);
            if (slots_[next]) appendAccountLine(*slots_[next], piece);
        }
        // Notes placed beyond the last slot are written after the last account.
        if (next == slots_.size()) unreadBefore(SIZE_MAX, piece);
        // An empty piece only happens once everything has been written, so it marks the end.
        return !piece.empty();
    };
    // A non-empty result reports a failure.
    if (!replaceFileAtomically(userListPath_, nextPiece, kFileMode).empty()) {
        readStamp_.reset();  // the file may or may not have been replaced
        return false;
    }
    // Taking a fresh stamp lets reload's fast path treat this write as current.
    readStamp_ = stampOf(userListPath_);
    fileBehind_ = false;
    return true;
}

void AccountDb::writeWaitingMoves() {
    if (movedFrom_.empty()) return;
    std::vector<AddressMove> moves;
    for (const auto& [to, from] : movedFrom_) {
        // Moves that only change the case of an address are not passed on.
        if (!equalsNoCase(from, to)) moves.emplace_back(from, to);
    }
    // When the move fails, the moves are kept, so the next call tries them again.
    if (webRights().move(moves)) movedFrom_.clear();
}

void AccountDb::catchUp() {
    if (fileBehind_) writeFile();
    writeWaitingMoves();
}

// This chains renames. After a to b and then b to c, c maps to a, the address the web rights file
// still holds.
void AccountDb::noteMove(std::string_view from, std::string_view to) {
    std::string origin(from);
    if (const auto earlier = movedFrom_.find(origin); earlier != movedFrom_.end()) {
        origin = earlier->second;
        movedFrom_.erase(earlier);
    }
    movedFrom_[std::string(to)] = std::move(origin);
}

std::string AccountDb::rightsAddress(std::string_view address) const {
    // A renamed account's rights are looked up under the address they are still filed under until
    // the move is written.
    if (movedFrom_.empty()) return std::string(address);
    const auto moved = movedFrom_.find(std::string(address));
    return moved == movedFrom_.end() ? std::string(address) : moved->second;
}

int AccountDb::commit(Change& change, const WebRightsFile::Snapshot* web) {
    // On failure the memory and the web rights go back to match the file still on disk.
    if (!writeFile()) {
        change.rollback();
        if (web) webRights().restore(*web);
        return TVUSER_MSG_DATABASE_NOT_WRITTEN;
    }
    writeWaitingMoves();
    return 0;
}

// ---- records

bool AccountDb::read(int handle, UserInfo& record) {
    const auto slot = slotOf(handle);
    if (!slot) return false;
    const Account& a = *slots_[*slot];
    a.record().unpack(record);
    // The web rights are merged in, since the stored record holds none.
    record.WebConfigBits = withWebRights(record.WebConfigBits, a.email());
    return true;
}

int AccountDb::add(const UserInfo& record) {
    int code = 0;
    // add is addMany with a one-record source, and its single code is the result.
    addMany(
        [&](std::size_t, UserInfo& r) {
            r = record;
            return 0;
        },
        {&code, 1});
    return code;
}

int AccountDb::addMany(const RecordSource& source, std::span<int> codes) {
    if (!ensureLoaded()) {
        std::fill(codes.begin(), codes.end(), loadFailure());
        return 0;
    }
    // Waiting moves are written first, so the snapshot below reflects them.
    writeWaitingMoves();
    const WebRightsFile web = webRights();
    // The snapshot lets the rights stored for this batch be undone if nothing is added or the
    // write fails.
    const WebRightsFile::Snapshot before = web.snapshot();
    Change change(*this);
    int added = 0;
    UserInfo record;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = source(i, record);
        if (codes[i] != 0) continue;
        const std::string_view address = fieldText(record.Email);
        // Appended accounts are indexed at once, so a batch that names an address twice
        // stores it once.
        codes[i] = !isStorableAddress(address) ? TVUSER_MSG_ADDRESS_INVALID
                   : exists(address)           ? TVUSER_MSG_ADDRESS_IN_USE
                   : !web.store(address, record.WebConfigBits, true)
                       ? TVUSER_MSG_DATABASE_NOT_WRITTEN
                       : 0;
        if (codes[i] != 0) continue;
        Account account(stored(record));
        // Restrictions staged for this address before it existed are applied to the new account.
        if (const auto w = waiting_.find(std::string(address)); w != waiting_.end()) {
            account.setRestriction(kInbound, (w->second)[kInbound]);
            account.setRestriction(kOutbound, (w->second)[kOutbound]);
        }
        change.append(std::move(account));
        ++added;
    }
    // Staged restrictions are dropped even when their address was not added.
    waiting_.clear();
    if (added == 0) {
        web.restore(before);
        return 0;
    }
    if (commit(change, &before) != 0) {
        for (int& code : codes) {
            // Records that passed every check are reported as not written.
            if (code == 0) code = TVUSER_MSG_DATABASE_NOT_WRITTEN;
        }
        return -1;
    }
    return added;
}

int AccountDb::replace(int handle, const UserInfo& record) {
    const auto slot = slotOf(handle);
    // A stale handle on a readable database is a missing account; otherwise it is a load failure.
    if (!slot) return readable_ ? TVUSER_MSG_NO_SUCH_ACCOUNT : loadFailure();
    writeWaitingMoves();
    // The address is copied because the slot is replaced below.
    const std::string oldAddress(slots_[*slot]->email());
    const std::string_view address = fieldText(record.Email);
    if (!isStorableAddress(address)) return TVUSER_MSG_ADDRESS_INVALID;
    // The account's own slot may keep its address, which allows a change that only affects case.
    if (const auto other = findSlot(address); other && *other != *slot)
        return TVUSER_MSG_ADDRESS_IN_USE;

    // The copy keeps the restrictions and the pruning flag while the record is replaced.
    Account account(*slots_[*slot]);
    account.setRecord(stored(record));
    if (const auto w = waiting_.find(std::string(address)); w != waiting_.end()) {
        account.setRestriction(kInbound, (w->second)[kInbound]);
        account.setRestriction(kOutbound, (w->second)[kOutbound]);
    }
    waiting_.clear();

    const WebRightsFile web = webRights();
    const WebRightsFile::Snapshot before = web.snapshot();
    // A change that only affects case leaves the rights section where it is.
    const bool moved = !equalsNoCase(oldAddress, address);
    if ((moved && !web.move({{oldAddress, std::string(address)}})) ||
        !web.store(address, record.WebConfigBits, false)) {
        web.restore(before);
        return TVUSER_MSG_DATABASE_NOT_WRITTEN;
    }
    Change change(*this);
    change.put(*slot, std::move(account));
    return commit(change, &before);
}

int AccountDb::remove(std::string_view address) {
    if (!ensureLoaded()) return loadFailure();
    const int removed = removeMany({&address, 1});
    // One removal is success and none is a missing account. Anything else means the write failed.
    return removed == 1   ? 0
           : removed == 0 ? TVUSER_MSG_NO_SUCH_ACCOUNT
                          : TVUSER_MSG_DATABASE_NOT_WRITTEN;
}

int AccountDb::removeMany(std::span<const std::string_view> addresses) {
    if (!ensureLoaded()) return -1;
    writeWaitingMoves();
    Change change(*this);
    std::vector<std::string> removed;
    for (const std::string_view address : addresses) {
        const auto slot = findSlot(address);
        if (!slot) continue;  // not an account, or named twice
        removed.emplace_back(slots_[*slot]->email());
        // put takes the account out of the address index, so an address named twice is found only
        // once.
        change.put(*slot, std::nullopt);
    }
    if (removed.empty()) return 0;
    if (commit(change) != 0) return -1;
    // A section left behind names no account and is dropped when the address is used again.
    webRights().move({}, removed);
    return static_cast<int>(removed.size());
}

int AccountDb::setDomain(int handle, std::string_view domain) {
    const auto slot = slotOf(handle);
    if (!slot) return readable_ ? TVUSER_MSG_NO_SUCH_ACCOUNT : loadFailure();
    // The domain must fit its field with a NUL. An empty or over-long domain gets the same code.
    if (domain.empty() || domain.size() >= sizeof(UserInfo::Domain)) return TVUSER_MSG_DOMAIN_EMPTY;
    Account account(*slots_[*slot]);
    PackedRecord r = account.record();
    r.setField(kDomainField, domain);
    account.setRecord(std::move(r));
    Change change(*this);
    change.put(*slot, std::move(account));
    // While deferring, only memory changes and the file is written later by catchUp, so this
    // change is never rolled back.
    if (deferring()) {
        fileBehind_ = true;
        return 0;
    }
    return commit(change);
}

int AccountDb::changeAddress(const UserInfo& oldRecord, std::string_view newAddress,
                             bool relocate) {
    if (!ensureLoaded()) return loadFailure();
    const std::string oldAddress(fieldText(oldRecord.Email));
    const auto slot = findSlot(oldAddress);
    if (!slot) return TVUSER_MSG_NO_SUCH_ACCOUNT;
    if (!isStorableAddress(newAddress)) return TVUSER_MSG_ADDRESS_INVALID;
    if (const auto other = findSlot(newAddress); other && *other != *slot)
        return TVUSER_MSG_ADDRESS_IN_USE;

    Account account(*slots_[*slot]);
    PackedRecord r = account.record();
    if (relocate) {
        const std::string dir =
            relocated(r.text(kMailDirField), domainPart(oldAddress), domainPart(newAddress),
                      localPart(oldAddress), localPart(newAddress));
        // A directory that would not fit stays where it was.
        if (dir.size() < sizeof(UserInfo::MailDir)) r.setField(kMailDirField, dir);
    }
    r.setField(kEmailField, newAddress);
    r.setField(kMailboxField, localPart(newAddress));
    // The mailbox and domain fields follow the new address.
    r.setField(kDomainField, domainPart(newAddress));
    account.setRecord(std::move(r));
    const bool moved = !equalsNoCase(oldAddress, newAddress);

    Change change(*this);
    if (deferring()) {
        change.put(*slot, std::move(account));
        fileBehind_ = true;
        // The web rights move waits in movedFrom_ until the file catches up.
        if (moved) noteMove(oldAddress, newAddress);
        return 0;
    }
    writeWaitingMoves();
    const WebRightsFile web = webRights();
    const WebRightsFile::Snapshot before = web.snapshot();
    if (moved && !web.move({{oldAddress, std::string(newAddress)}})) {
        web.restore(before);
        return TVUSER_MSG_DATABASE_NOT_WRITTEN;
    }
    change.put(*slot, std::move(account));
    return commit(change, &before);
}

int AccountDb::updateAutoRespDomains(std::string_view oldDomain, std::string_view newDomain) {
    if (!ensureLoaded()) return -1;
    if (oldDomain.empty() || newDomain.empty()) return 0;
    // Searching "@old" in the three fields, ignoring case, is only a cheap filter;
    // moveAutoRespDomain decides whether anything changes.
    const std::string atOld = "@" + std::string(oldDomain);
    Change change(*this);
    int changed = 0;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        if (!slots_[slot]) continue;
        const Account& held = *slots_[slot];
        // Most accounts have no auto responder: look before unpacking.
        const bool mentioned =
            std::any_of(kAutoRespFields.begin(), kAutoRespFields.end(), [&](std::size_t f) {
                return searchNoCase(held.field(f), atOld) != std::string_view::npos;
            });
        if (!mentioned) continue;
        UserInfo r;
        held.record().unpack(r);
        if (!moveAutoRespDomain(r, oldDomain, newDomain)) continue;
        Account account(*slots_[slot]);
        account.setRecord(PackedRecord(r));
        change.put(slot, std::move(account));
        ++changed;
    }
    // A deferred change is written even when no auto responder changed.
    if (change.empty() && !fileBehind_) return 0;
    return commit(change) == 0 ? changed : -1;
}

int AccountDb::forgetDomain(std::string_view domain) {
    if (!ensureLoaded()) return 0;
    // Pending writes and moves go first, so the rights file's sections are current before they are
    // listed.
    catchUp();
    int removed = 0;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (equalsNoCase(domainPart(it->first), domain)) {
            it = waiting_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    const WebRightsFile web = webRights();
    std::vector<std::string> leftovers = web.accountSections();
    std::erase_if(leftovers, [&](const std::string& address) {
        // Only sections in this domain that have no account are kept for removal.
        return !equalsNoCase(domainPart(address), domain) || exists(address);
    });
    if (!leftovers.empty() && web.move({}, leftovers))
        removed += static_cast<int>(leftovers.size());
    return removed;
}

// ---- what the library keeps beside the record

MailRestriction AccountDb::restriction(std::string_view address, Direction d) {
    if (!ensureLoaded()) return {};
    if (const auto slot = findSlot(address)) return slots_[*slot]->restriction(d);
    const auto w = waiting_.find(std::string(address));
    // An address with nothing staged has the default restriction.
    return w == waiting_.end() ? MailRestriction{} : w->second[d];
}

int AccountDb::setRestriction(std::string_view address, Direction d, MailRestriction r) {
    if (!ensureLoaded()) return loadFailure();
    // Storing the default action as empty keeps isDefault true for an action that was never
    // changed.
    if (r.action == kDefaultRestrictionAction) r.action.clear();
    const auto slot = findSlot(address);
    if (!slot) {
        // Restrictions for an address with no account wait here until addMany or replace uses
        // them.
        waiting_[std::string(address)][d] = std::move(r);
        return 0;
    }
    Account account(*slots_[*slot]);
    account.setRestriction(d, std::move(r));
    Change change(*this);
    change.put(*slot, std::move(account));
    return commit(change);
}

int AccountDb::setUseDefaultPruning(int handle, bool useDefaults) {
    const auto slot = slotOf(handle);
    if (!slot) return readable_ ? TVUSER_MSG_NO_SUCH_ACCOUNT : loadFailure();
    Account account(*slots_[*slot]);
    account.useDefaultPruning = useDefaults;
    Change change(*this);
    change.put(*slot, std::move(account));
    return commit(change);
}

std::optional<std::uint32_t> AccountDb::webBits(int handle) {
    const auto slot = slotOf(handle);
    if (!slot) return std::nullopt;
    const Account& a = *slots_[*slot];
    // The kept bits are combined with the rights filed under the account's address.
    return withWebRights(keptNumber(a.record().field(kWebConfigBitsField)), a.email());
}

std::uint32_t AccountDb::withWebRights(std::uint32_t kept, std::string_view address) const {
    return (kept & ~kWebRightsBits) | webBitsOf(webRights().rights(rightsAddress(address)));
}

int AccountDb::setWebBits(int handle, std::uint32_t bits) {
    const auto slot = slotOf(handle);
    if (!slot) return readable_ ? TVUSER_MSG_NO_SUCH_ACCOUNT : loadFailure();
    writeWaitingMoves();
    UserInfo r;
    slots_[*slot]->record().unpack(r);
    const WebRightsFile web = webRights();
    const WebRightsFile::Snapshot before = web.snapshot();
    if (!web.store(fieldText(r.Email), bits, false)) {
        web.restore(before);
        return TVUSER_MSG_DATABASE_NOT_WRITTEN;
    }
    // The rights file is already updated. When the other bits are unchanged, the database needs no
    // write.
    if ((r.WebConfigBits & ~kWebRightsBits) == (bits & ~kWebRightsBits)) return 0;
    r.WebConfigBits = bits;
    Account account(*slots_[*slot]);
    account.setRecord(stored(r));
    Change change(*this);
    change.put(*slot, std::move(account));
    return commit(change, &before);
}

AccountDb& accountDb() {
    // The database is created on the first call and shared by every entry point.
    static AccountDb db;
    return db;
}

}  // namespace tv::tvuser
