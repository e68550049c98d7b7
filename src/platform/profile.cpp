#include "platform/profile.h"

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tv::profile {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf16LeBom = "\xff\xfe";

// Files this module creates may hold scrambled credentials (host book, session file).
constexpr mode_t kNewFileMode = 0600;

// The characters a profile line is trimmed of: blanks, control characters 0x09-0x0D and the
// old end-of-file mark 0x1A.
bool isTrimmed(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

std::string_view trimmed(std::string_view text) {
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && isTrimmed(text[from])) ++from;
    while (to > from && isTrimmed(text[to - 1])) --to;
    return text.substr(from, to - from);
}

// A name or value must not add lines to the file: a value holding a line break would
// otherwise plant new entries or sections.
std::string singleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

std::string entryText(std::string_view name, std::string_view value) {
    std::string text;
    text.reserve(name.size() + value.size() + 1);
    text.append(name).append("=").append(value);
    return text;
}

std::string headerText(std::string_view name) {
    std::string text;
    text.reserve(name.size() + 2);
    text.append("[").append(name).append("]");
    return text;
}

std::string asLine(std::string text) {
    return text.append(kLineEnd);
}

// Where a line lies in the file.
struct Span {
    std::size_t begin;  // first byte
    std::size_t end;    // one past the content, before its line end
    std::size_t next;   // first byte of the next line
};

// The lines of a text of `size` units, unit(i) giving the i-th, as spans of units: a line ends
// at LF, CR LF or a CR alone.
template <class Unit>
std::vector<Span> splitLines(std::size_t size, Unit unit) {
    std::vector<Span> lines;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && unit(end) != '\n' && unit(end) != '\r') ++end;
        std::size_t next = end;
        if (next < size && unit(next++) == '\r' && next < size && unit(next) == '\n') ++next;
        lines.push_back(Span{pos, end, next});
        pos = next;
    }
    return lines;
}

bool isUtf16Le(std::string_view bytes) {
    return bytes.starts_with(kUtf16LeBom) && bytes.size() % 2 == 0;
}

std::u16string utf16LeUnits(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return units;
}

std::string utf16LeBytes(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(2 * units.size());
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct Line : Span, LineReading {};

using NameIndex = std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual>;

struct Section {
    std::size_t header;     // index of the header line
    std::size_t end;        // index one past the last line of the body
    std::size_t lastEntry;  // last Entry or BareName line; the header when there is none
    // First line of each name, made at the first look-up: a text made by an edit is often
    // written and never searched.
    mutable std::optional<NameIndex> keys;
};

// One parsed file. Names and values are views into the text (a UTF-16LE file's: into its
// Windows-1252 reading), so a Document never moves. Offsets are the file's bytes.
class Document {
  public:
    explicit Document(std::string text) : text_(std::move(text)) { parse(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The file's bytes.
    const std::string& text() const { return text_; }
    // Single-byte text in the file's encoding.
    std::string encoded(std::string_view text) const {
        return utf16_ ? utf16LeBytes(cp1252ToUtf16(text)) : std::string(text);
    }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Section>& sections() const { return sections_; }

    // The first section of that name.
    const Section* section(std::string_view name) const {
        auto it = firstSection_.find(trimmed(name));
        return it == firstSection_.end() ? nullptr : &sections_[it->second];
    }

    // The first entry of that name in the section.
    const Line* entry(const Section& in, std::string_view key) const {
        const NameIndex& keys = keysOf(in);
        auto it = keys.find(trimmed(key));
        return it == keys.end() ? nullptr : &lines_[it->second];
    }

    // The first entry of that name in the first section of that name.
    const Line* entry(std::string_view section, std::string_view key) const {
        const Section* in = this->section(section);
        return in ? entry(*in, key) : nullptr;
    }

    std::string_view name(const Section& s) const { return lines_[s.header].name; }

    // Start of the line after `index`, where inserted text goes; "\r\n" is needed first when
    // that line is the last one and has no line end.
    std::size_t after(std::size_t index) const { return lines_[index].next; }
    bool endsLine(std::size_t index) const { return lines_[index].next > lines_[index].end; }
    bool endsWithLineEnd() const { return lines_.empty() || endsLine(lines_.size() - 1); }
    std::size_t beginOf(std::size_t index) const {
        return index < lines_.size() ? lines_[index].begin : text_.size();
    }

  private:
    void parse();
    void parseUtf16Le();
    const NameIndex& keysOf(const Section& in) const;
    void addLine(const Span& bytes, std::string_view text);

    std::string text_;
    bool utf16_ = false;
    std::string decoded_;  // a UTF-16LE file's lines, in Windows-1252
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    NameIndex firstSection_;
};

void Document::parse() {
    if (isUtf16Le(text_)) {
        parseUtf16Le();
    } else {
        const std::string_view text = text_;
        const std::vector<Span> spans =
            splitLines(text.size(), [&](std::size_t i) { return text[i]; });
        lines_.reserve(spans.size());
        for (const Span& span : spans)
            addLine(span, text.substr(span.begin, span.end - span.begin));
    }
    if (!sections_.empty()) sections_.back().end = lines_.size();
}

const NameIndex& Document::keysOf(const Section& in) const {
    if (!in.keys) {
        NameIndex& keys = in.keys.emplace();
        keys.reserve(in.end - in.header);
        for (std::size_t i = in.header + 1; i < in.end; ++i)
            if (lines_[i].kind == Kind::Entry || lines_[i].kind == Kind::BareName)
                keys.try_emplace(lines_[i].name, i);
    }
    return *in.keys;
}

// The lines are found among the UTF-16 units and read in Windows-1252; their spans stay in
// bytes, so that edits keep every other byte.
void Document::parseUtf16Le() {
    utf16_ = true;
    const std::u16string units = utf16LeUnits(std::string_view(text_).substr(kUtf16LeBom.size()));
    const std::vector<Span> spans =
        splitLines(units.size(), [&](std::size_t i) { return units[i]; });
    std::vector<std::size_t> starts;  // of each line's reading in decoded_, and its end
    starts.reserve(spans.size() + 1);
    for (const Span& span : spans) {
        starts.push_back(decoded_.size());
        decoded_ +=
            utf16ToCp1252(std::u16string_view(units).substr(span.begin, span.end - span.begin));
    }
    starts.push_back(decoded_.size());

    auto byte = [](std::size_t unit) { return kUtf16LeBom.size() + 2 * unit; };
    lines_.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        addLine(Span{byte(span.begin), byte(span.end), byte(span.next)},
                std::string_view(decoded_).substr(starts[i], starts[i + 1] - starts[i]));
    }
}

void Document::addLine(const Span& bytes, std::string_view text) {
    const std::size_t index = lines_.size();
    Line line{bytes, readLine(text)};
    if (line.kind == Kind::Header) {
        if (!sections_.empty()) sections_.back().end = index;
        firstSection_.try_emplace(line.name, sections_.size());
        sections_.push_back(Section{index, index + 1, index, {}});
    } else if (line.kind == Kind::Entry || line.kind == Kind::BareName) {
        // Entries before any header belong to no section and are never found.
        if (!sections_.empty()) sections_.back().lastEntry = index;
    }
    lines_.push_back(line);
}

// The file's bytes with [from, to) replaced by `with`, single-byte text put in the file's
// encoding.
std::string splice(const Document& doc, std::size_t from, std::size_t to, std::string_view with) {
    const std::string& text = doc.text();
    const std::string bytes = doc.encoded(with);
    std::string out;
    out.reserve(text.size() - (to - from) + bytes.size());
    out.append(text, 0, from).append(bytes).append(text, to, std::string::npos);
    return out;
}

// New lines go at `at`, after a line that may lack its line end (the file's last line).
std::string insertAt(const Document& doc, std::size_t at, bool afterLineEnd,
                     std::string_view lines) {
    std::string with = afterLineEnd ? std::string() : std::string(kLineEnd);
    with.append(lines);
    return splice(doc, at, at, with);
}

std::string append(const Document& doc, std::string_view lines) {
    return insertAt(doc, doc.text().size(), doc.endsWithLineEnd(), lines);
}

std::string insertAfter(const Document& doc, std::size_t index, std::string_view lines) {
    return insertAt(doc, doc.after(index), doc.endsLine(index), lines);
}

// The edits below return the new file text, or nothing when the file stays as it is.
using Edit = std::optional<std::string>;

Edit setEntry(const Document& doc, std::string_view section, std::string_view key,
              std::string_view value) {
    const Section* in = doc.section(section);
    if (!in) return append(doc, asLine(headerText(section)) + asLine(entryText(key, value)));
    if (const Line* line = doc.entry(*in, key)) {
        if (line->kind == Kind::Entry && line->value == value) return std::nullopt;
        return splice(doc, line->begin, line->end, entryText(line->name, value));
    }
    return insertAfter(doc, in->lastEntry, asLine(entryText(key, value)));
}

Edit removeEntry(const Document& doc, std::string_view section, std::string_view key) {
    const Line* line = doc.entry(section, key);
    if (!line) return std::nullopt;
    return splice(doc, line->begin, line->next, {});
}

Edit removeSection(const Document& doc, std::string_view section) {
    const Section* in = doc.section(section);
    if (!in) return std::nullopt;
    return splice(doc, doc.beginOf(in->header), doc.beginOf(in->end), {});
}

// Comments alone do not keep a section; a name without '=' is data and does.
Edit removeEntryAndEmptySection(const Document& doc, std::string_view section,
                                std::string_view key) {
    Edit removed = removeEntry(doc, section, key);
    std::unique_ptr<Document> reparsed;
    if (removed) reparsed = std::make_unique<Document>(*removed);
    const Document& now = reparsed ? *reparsed : doc;
    const Section* in = now.section(section);
    if (in && in->lastEntry == in->header) return removeSection(now, section);
    return removed;
}

Edit renameHeader(const Document& doc, std::string_view from, std::string_view to) {
    const Section* in = doc.section(from);
    if (!in || doc.name(*in) == to) return std::nullopt;
    const Line& header = doc.lines()[in->header];
    return splice(doc, header.begin, header.end, headerText(to));
}

Edit replaceBody(const Document& doc, std::string_view section, std::string_view body) {
    const Section* in = doc.section(section);
    if (!in) return append(doc, asLine(headerText(section)) + std::string(body));

    // Blank lines closing the body separate it from the next section; they stay.
    std::size_t last = in->header;
    for (std::size_t i = in->header + 1; i < in->end; ++i) {
        if (doc.lines()[i].kind != Kind::Blank) last = i;
    }
    std::size_t from = doc.after(in->header);
    std::size_t to = doc.after(last);
    if (doc.text().compare(from, to - from, doc.encoded(body)) == 0) return std::nullopt;
    const bool lineEndFirst = !body.empty() && !doc.endsLine(in->header);
    return splice(doc, from, to,
                  lineEndFirst ? std::string(kLineEnd).append(body) : std::string(body));
}

std::string numberedKey(std::string_view prefix, std::size_t number) {
    return std::string(prefix).append(std::to_string(number));
}

// The number of a name spelled as numberedKey spells it with that prefix (in any case).
std::optional<std::size_t> keyNumber(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !equalsNoCase(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 9 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    std::size_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

// The first line of each name prefix0, prefix1, ... in number order, up to the first number no
// entry has (a name without '=' holds no value); found in one pass over the section, without its
// index.
std::vector<std::size_t> numberedRun(const Document& doc, const Section& in,
                                     std::string_view prefix) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> first;  // by number
    for (std::size_t i = in.header + 1; i < in.end; ++i) {
        const Line& line = doc.lines()[i];
        if (line.kind != Kind::Entry && line.kind != Kind::BareName) continue;
        const std::optional<std::size_t> number = keyNumber(line.name, prefix);
        // A number beyond the section's line count cannot be part of the run.
        if (!number || *number >= in.end - in.header) continue;
        if (first.size() <= *number) first.resize(*number + 1, kNone);
        if (first[*number] == kNone) first[*number] = i;
    }
    const auto gap = std::find_if(first.begin(), first.end(), [&](std::size_t at) {
        return at == kNone || doc.lines()[at].kind != Kind::Entry;
    });
    first.erase(gap, first.end());
    return first;
}

// The run of numbered keys (prefix 0, 1, 2... while each exists) taken out and `values` written
// after the section's last remaining entry: what deleting each key and then writing each value
// leaves, in one edit.
Edit replaceNumbered(const Document& doc, std::string_view section, std::string_view prefix,
                     const std::vector<std::string>& values) {
    std::string block;
    for (std::size_t i = 0; i < values.size(); ++i)
        block += asLine(entryText(numberedKey(prefix, i), values[i]));
    const Section* in = doc.section(section);
    if (!in) return values.empty() ? Edit() : append(doc, asLine(headerText(section)) + block);

    std::vector<std::size_t> run = numberedRun(doc, *in, prefix);
    std::sort(run.begin(), run.end());
    std::size_t last = in->header;
    for (std::size_t i = in->header + 1; i < in->end; ++i) {
        const Kind kind = doc.lines()[i].kind;
        if ((kind == Kind::Entry || kind == Kind::BareName) &&
            !std::binary_search(run.begin(), run.end(), i))
            last = i;
    }

    const std::string& text = doc.text();
    const std::size_t at = doc.after(last);
    const std::string lines = doc.encoded(
        doc.endsLine(last) || block.empty() ? block : std::string(kLineEnd).append(block));
    std::string out;
    out.reserve(text.size() + lines.size());
    std::size_t kept = 0;  // text before it is in `out` or removed
    bool placed = false;
    const auto place = [&] {
        out.append(text, kept, at - kept).append(lines);
        kept = at;
        placed = true;
    };
    for (const std::size_t index : run) {
        const Line& line = doc.lines()[index];
        if (!placed && at <= line.begin) place();
        out.append(text, kept, line.begin - kept);
        kept = line.next;
    }
    if (!placed) place();
    out.append(text, kept, std::string::npos);
    if (out == text) return std::nullopt;
    return out;
}

// --- cache -----------------------------------------------------------------------------------

enum class State { Missing, Present, Unreadable };

// What identifies one version of a file on disk.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec),
                 static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

struct Cached {
    Stamp stamp;
    std::shared_ptr<const Document> doc;
};

struct Loaded {
    State state;
    const Document& doc;
};

const Document& emptyDocument() {
    static const Document empty{std::string()};
    return empty;
}

// Reads through one descriptor so that the stamp belongs to the very bytes read.
State readFile(const Path& file, std::string& text, Stamp& stamp) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
    struct stat st {};
    State state = State::Unreadable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        stamp = stampOf(st);
        text.clear();
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                state = State::Present;
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    return state;
}

// A write as a function of the text it applies to; a batch keeps them to make them again.
using EditFn = std::function<Edit(const Document&)>;

// A file changed in the open batch: its cached text is the pending one.
struct Pending {
    Path file;                  // as the first write spelled it
    std::optional<Stamp> base;  // the file the edits were first made on; none when missing
    std::vector<EditFn> edits;  // every write since, in order
};

// The cached text of a pending file, with the edits made again when the file on disk is no
// longer the one they were made on.
std::shared_ptr<const Document> rebase(std::shared_ptr<const Document> held, const Pending& p,
                                       State state, const std::string& disk, const Stamp& stamp) {
    const std::optional<Stamp> now = state == State::Present ? std::optional(stamp) : std::nullopt;
    if (now == p.base) return held;
    auto doc = std::make_shared<const Document>(disk);
    for (const EditFn& edit : p.edits) {
        if (Edit text = edit(*doc)) doc = std::make_shared<const Document>(std::move(*text));
    }
    return doc;
}

class Cache {
  public:
    std::mutex mutex;

    // The current parse of the file; the reference stays valid while `mutex` is held.
    Loaded load(const Path& file) {
        const std::string key = keyOf(file);
        auto it = entries_.find(key);
        if (pending_.count(key)) return {State::Present, *it->second.doc};
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            if (it != entries_.end()) entries_.erase(it);
            return {errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable,
                    emptyDocument()};
        }
        if (it != entries_.end() && it->second.stamp == stampOf(st)) {
            return {State::Present, *it->second.doc};
        }
        std::string text;
        Stamp stamp;
        State state = readFile(file, text, stamp);
        if (state != State::Present) {
            entries_.erase(key);
            return {state, emptyDocument()};
        }
        Cached& slot = entries_[key];
        slot = Cached{stamp, std::make_shared<const Document>(std::move(text))};
        return {State::Present, *slot.doc};
    }

    // Makes one write: at once outside a batch, in the cached text inside one. `loaded` is
    // what load(file) gave.
    bool apply(const Path& file, const Loaded& loaded, EditFn edit) {
        Edit text = edit(loaded.doc);
        if (!batchOpen_)
            return !text || store(file, std::make_shared<const Document>(std::move(*text)));
        const std::string key = keyOf(file);
        auto held = pending_.find(key);
        if (held == pending_.end()) {
            if (!text) return true;
            std::optional<Stamp> base;
            if (loaded.state == State::Present) base = entries_.at(key).stamp;
            held = pending_.emplace(key, Pending{file, base, {}}).first;
        }
        held->second.edits.push_back(std::move(edit));
        if (text) {
            Cached& slot = entries_[key];
            slot.doc = std::make_shared<const Document>(std::move(*text));
        }
        return true;
    }

    void beginBatch() { batchOpen_ = true; }

    std::vector<Path> commitBatch() {
        std::vector<Path> failed;
        for (auto& [key, p] : pending_) {
            if (!commit(key, p)) failed.push_back(p.file);
        }
        pending_.clear();
        batchOpen_ = false;
        return failed;
    }

    void clear() {
        std::erase_if(entries_, [&](const auto& entry) { return !pending_.count(entry.first); });
    }

  private:
    // Names that differ only in "." or ".." steps share one entry, so that a pending text is
    // seen under every spelling.
    static std::string keyOf(const Path& file) { return file.lexically_normal().native(); }

    // Writes the text and keeps it as the current parse.
    bool store(const Path& file, std::shared_ptr<const Document> doc) {
        const std::string key = keyOf(file);
        if (!replaceFileAtomically(file, doc->text(), kNewFileMode).empty()) {
            entries_.erase(key);
            return false;
        }
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            entries_.erase(key);
            return true;
        }
        entries_[key] = Cached{stampOf(st), std::move(doc)};
        return true;
    }

    // Writes one pending file unless the disk already holds its text; after it the cache holds
    // what is on disk.
    bool commit(const std::string& key, const Pending& p) {
        std::string disk;
        Stamp stamp;
        const State state = readFile(p.file, disk, stamp);
        if (state == State::Unreadable) {
            entries_.erase(key);
            return false;
        }
        auto doc = rebase(entries_.at(key).doc, p, state, disk, stamp);
        if (doc->text() != disk) return store(p.file, std::move(doc));
        if (state == State::Present)
            entries_[key] = Cached{stamp, std::move(doc)};
        else
            entries_.erase(key);
        return true;
    }

    std::unordered_map<std::string, Cached> entries_;
    std::map<std::string, Pending> pending_;  // by key; ordered so that commits are repeatable
    bool batchOpen_ = false;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

bool rewrite(const Path& file, EditFn edit) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    Loaded loaded = c.load(file);
    // A file that exists but cannot be read must not be replaced by our idea of it.
    if (loaded.state == State::Unreadable) return false;
    return c.apply(file, loaded, std::move(edit));
}

std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The value a single-value read sees: unquoted, or nothing when the key is missing or has no '='.
std::optional<std::string> lookup(const Path& file, std::string_view section,
                                  std::string_view key) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Line* line = c.load(file).doc.entry(section, key);
    if (!line || line->kind != Kind::Entry) return std::nullopt;
    return std::string(stripQuotes(line->value));
}

// Calls fn(line) for every Entry and BareName line of the first section of that name.
template <class Fn>
void forEachDataLine(const Path& file, std::string_view section, Fn fn) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document& doc = c.load(file).doc;
    const Section* in = doc.section(section);
    if (!in) return;
    for (std::size_t i = in->header + 1; i < in->end; ++i) {
        const Line& line = doc.lines()[i];
        if (line.kind == Kind::Entry || line.kind == Kind::BareName) fn(line);
    }
}

int parseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    unsigned base = 10;
    if (text.substr(i, 2) == "0x") {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps like the 32-bit original instead of overflowing.
    std::uint32_t n = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        n = n * base + digit;
    }
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

}  // namespace

std::string getString(const Path& file, std::string_view section, std::string_view key,
                      std::string_view def, std::size_t maxChars) {
    std::optional<std::string> value = lookup(file, section, key);
    std::string_view text =
        value ? std::string_view(*value) : def.substr(0, def.find_last_not_of(' ') + 1);
    return std::string(maxChars == 0 ? text : text.substr(0, maxChars));
}

int getInt(const Path& file, std::string_view section, std::string_view key, int def) {
    std::optional<std::string> value = lookup(file, section, key);
    return value && !value->empty() ? parseInt(*value) : def;
}

LineReading readLine(std::string_view text) {
    const std::string_view content = trimmed(text);
    if (content.empty()) return {};
    if (content.front() == ';') return {Kind::Comment, {}, {}};
    if (const std::size_t close = content.rfind(']');
        content.front() == '[' && close != std::string_view::npos)
        // "[]" is the section "", which Windows reads and writes like any other; only
        // sectionNames leaves it out.
        return {Kind::Header, trimmed(content.substr(1, close - 1)), {}};
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) return {Kind::BareName, trimmed(content), {}};
    return {Kind::Entry, trimmed(content.substr(0, eq)), trimmed(content.substr(eq + 1))};
}

std::string entryLine(const Entry& entry) {
    return entry.value ? entryText(entry.name, *entry.value) : entry.name;
}

std::vector<std::string> keyNames(const Path& file, std::string_view section) {
    std::vector<std::string> names;
    forEachDataLine(file, section, [&](const Line& line) {
        if (line.kind == Kind::Entry) names.emplace_back(line.name);
    });
    return names;
}

Entries readSection(const Path& file, std::string_view section) {
    Entries entries;
    forEachDataLine(file, section, [&](const Line& line) {
        std::optional<std::string> value;
        if (line.kind == Kind::Entry) value.emplace(line.value);
        entries.push_back(Entry{std::string(line.name), std::move(value)});
    });
    return entries;
}

std::vector<std::string> sectionNames(const Path& file) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document& doc = c.load(file).doc;
    std::vector<std::string> names;
    names.reserve(doc.sections().size());
    // An empty name would end the double-NUL list the run-time library makes of these.
    for (const Section& s : doc.sections()) {
        if (!doc.name(s).empty()) names.emplace_back(doc.name(s));
    }
    return names;
}

std::vector<std::string> readNumbered(const Path& file, std::string_view section,
                                      std::string_view prefix, std::size_t maxChars,
                                      std::size_t maxEntries) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document& doc = c.load(file).doc;
    std::vector<std::string> values;
    const Section* in = doc.section(section);
    if (!in) return values;
    const std::vector<std::size_t> run = numberedRun(doc, *in, prefix);
    for (std::size_t i = 0; i < run.size() && (maxEntries == 0 || i < maxEntries); ++i) {
        const Line& line = doc.lines()[run[i]];
        std::string_view value = stripQuotes(line.value);
        if (maxChars != 0) value = value.substr(0, maxChars);
        if (value.empty()) break;
        values.emplace_back(value);
    }
    return values;
}

bool sectionExists(const Path& file, std::string_view section) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.load(file).doc.section(section) != nullptr;
}

// The edits own their names and values: a batch keeps them after the call returns.
bool writeString(const Path& file, std::string_view section, std::string_view key,
                 std::string_view value) {
    return rewrite(file,
                   [s = singleLine(trimmed(section)), k = singleLine(trimmed(key)),
                    v = singleLine(value)](const Document& doc) { return setEntry(doc, s, k, v); });
}

bool deleteKey(const Path& file, std::string_view section, std::string_view key) {
    return rewrite(file, [s = std::string(section), k = std::string(key)](const Document& doc) {
        return removeEntry(doc, s, k);
    });
}

bool deleteKeyAndEmptySection(const Path& file, std::string_view section, std::string_view key) {
    return rewrite(file, [s = std::string(section), k = std::string(key)](const Document& doc) {
        return removeEntryAndEmptySection(doc, s, k);
    });
}

bool deleteSection(const Path& file, std::string_view section) {
    return rewrite(
        file, [s = std::string(section)](const Document& doc) { return removeSection(doc, s); });
}

bool renameSection(const Path& file, std::string_view from, std::string_view to) {
    return rewrite(file, [f = std::string(from), t = singleLine(trimmed(to))](const Document& doc) {
        return renameHeader(doc, f, t);
    });
}

bool writeSection(const Path& file, std::string_view section, const Entries& entries) {
    std::string s = singleLine(trimmed(section));
    std::string body;
    for (const auto& [name, value] : entries) {
        std::string n = singleLine(trimmed(name));
        if (value)
            body += asLine(entryText(n, singleLine(*value)));
        else if (!n.empty())  // alone, an empty name would be a blank line
            body += asLine(n);
    }
    return rewrite(file, [s = std::move(s), body = std::move(body)](const Document& doc) {
        return replaceBody(doc, s, body);
    });
}

bool writeNumbered(const Path& file, std::string_view section, std::string_view prefix,
                   const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    lines.reserve(values.size());
    for (const std::string& value : values)
        if (!value.empty()) lines.push_back(singleLine(value));
    return rewrite(file, [s = singleLine(trimmed(section)), p = singleLine(trimmed(prefix)),
                          v = std::move(lines)](const Document& doc) {
        return replaceNumbered(doc, s, p, v);
    });
}

void clearCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.clear();
}

void beginBatch() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.beginBatch();
}

std::vector<Path> commitBatch() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.commitBatch();
}

}  // namespace tv::profile

namespace tv {

bool isYes(std::string_view value) {
    return !value.empty() &&
           std::string_view("YyTt1").find(value.front()) != std::string_view::npos;
}

bool ReadYesNo(const profile::Path& file, std::string_view section, std::string_view key,
               bool def) {
    return isYes(profile::getString(file, section, key, def ? "Yes" : "No", 16));
}

bool WriteYesNo(const profile::Path& file, std::string_view section, std::string_view key,
                bool value) {
    return profile::writeString(file, section, key, value ? "Yes" : "No");
}

std::string ReadProfileString(const profile::Path& file, std::string_view section,
                              std::string_view key, std::string_view def, std::size_t maxChars) {
    return profile::getString(file, section, key, def, maxChars);
}

bool WriteProfileString(const profile::Path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    return profile::writeString(file, section, key, value);
}

bool DeleteProfileSection(const profile::Path& file, std::string_view section) {
    return profile::deleteSection(file, section);
}

bool DeleteProfileKey(const profile::Path& file, std::string_view section, std::string_view key) {
    return profile::deleteKeyAndEmptySection(file, section, key);
}

}  // namespace tv
