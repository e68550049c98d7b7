/*
 * Splits each of the three texts into lines with their CR removed and merges them by one of three
 * models: keys inside INI sections, lines in order aligned by a line diff against base, or account
 * records keyed by their first field. Every model decides an item with the same pick rule. Each
 * conflict goes to one Settler, which records it in the result and answers with the choice at its
 * position, so conflicts must be met in the same order on every run. Merged lines are string_views
 * into the inputs, except account lines rebuilt field by field, which live in a deque until joined
 * copies everything into the result text.
 */
#include "store/three_way_merge.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "common/line_diff.h"
#include "common/strings.h"
#include "platform/profile.h"

namespace tv::merge {
namespace {

using Item = std::optional<std::string_view>;

// --- lines -----------------------------------------------------------------------------------

struct Text {
    std::vector<std::string_view> lines;  // without their line ends
    bool endsWithBreak = false;
};

// Splits on LF and drops one CR before it, so CRLF and LF files compare line for line. A final
// break adds no empty last line: "a\r\nb\n" gives ["a","b"] with endsWithBreak set, and empty text
// gives no lines.
Text splitText(std::string_view text) {
    Text out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            out.lines.push_back(text.substr(pos));
            return out;
        }
        std::string_view line = text.substr(pos, end - pos);
        if (line.ends_with('\r')) line.remove_suffix(1);
        out.lines.push_back(line);
        pos = end + 1;
    }
    out.endsWithBreak = !text.empty();
    return out;
}

// The line end of the first of the texts that has one; the server's own otherwise.
std::string_view lineEndOf(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        if (const std::size_t lf = text.find('\n'); lf != std::string_view::npos)
            return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    return "\r\n";
}

// The merged lines in the form of ours: its line ends, and a break after the last line when
// ours has one (or, for an empty ours, when theirs has).
std::string joined(const std::vector<std::string_view>& lines, std::string_view ours,
                   std::string_view theirs, std::string_view base) {
    // Ours is asked first, then theirs, then base, so an empty ours takes theirs' line ends.
    const std::string_view eol = lineEndOf({ours, theirs, base});
    // Ours "" with theirs "k=1\n" gets a final break; ours "k=1" keeps its missing final break
    // even when theirs has one. An empty result stays empty.
    const bool finalBreak =
        ours.empty() ? theirs.empty() || theirs.ends_with('\n') : ours.ends_with('\n');
    std::size_t size = 0;
    for (std::string_view line : lines) size += line.size() + eol.size();
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.append(lines[i]);
        if (i + 1 < lines.size() || finalBreak) out.append(eol);
    }
    return out;
}

std::optional<std::string> owned(Item item) {
    return item ? std::optional<std::string>(std::string(*item)) : std::nullopt;
}

// Hands out the choices in the order the conflicts are found.
class Settler {
  public:
    Settler(Choices choices, std::vector<Conflict>& found) : choices_(choices), found_(found) {}

    // Every conflict is recorded, chosen or not, and answered by its position: with two choices,
    // the third conflict found keeps ours.
    Side settle(Conflict conflict) {
        found_.push_back(std::move(conflict));
        const std::size_t i = found_.size() - 1;
        return i < choices_.size() ? choices_[i] : Side::Ours;
    }

  private:
    Choices choices_;
    std::vector<Conflict>& found_;
};

enum class Pick { Ours, Theirs, Conflict };

// The three-way rule for one item, compared by `same`.
template <class T, class Same>
Pick pick(const T& base, const T& ours, const T& theirs, Same same) {
    // Ours stays when theirs left the item alone or both made the same change; theirs wins only
    // when ours is still base. Base 1, ours 1, theirs 2 gives Theirs; base 1, ours 2, theirs 3 is
    // a conflict.
    if (same(ours, theirs) || same(theirs, base)) return Pick::Ours;
    if (same(ours, base)) return Pick::Theirs;
    return Pick::Conflict;
}

// Two absent items compare equal, so an item deleted on both sides picks ours, which is absent
// too.
bool sameItem(const Item& a, const Item& b) {
    return a == b;
}

// --- INI files -------------------------------------------------------------------------------

struct IniLine {
    std::string_view raw;
    profile::LineReading reading;
    bool isKey = false;  // the first entry of its name in the section: the one that is read
};

struct IniSection {
    std::string_view name;
    bool headed = false;  // the lines before the first header have none
    std::string_view header;
    std::vector<IniLine> lines;
    // Maps each name, ignoring case, to the index in lines of its first entry; later entries of
    // that name stay ordinary lines.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> keys;

    const IniLine* key(std::string_view wanted) const {
        const auto found = keys.find(wanted);
        return found == keys.end() ? nullptr : &lines[found->second];
    }
};

struct IniFile {
    std::vector<IniSection> sections;  // the first holds the lines before any header
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> named;

    const IniSection* section(std::string_view name) const {
        const auto found = named.find(name);
        return found == named.end() ? nullptr : &sections[found->second];
    }
    // A later section of a name already seen is never read.
    bool isFirst(std::size_t index) const {
        const IniSection& s = sections[index];
        // Section 0 is never headed, so the preamble never counts as a first section.
        return s.headed && named.at(s.name) == index;
    }
};

IniFile parseIni(const Text& text) {
    IniFile file;
    // Section 0 collects every line before the first header, and exists even when there are none.
    file.sections.emplace_back();
    for (std::string_view raw : text.lines) {
        const profile::LineReading reading = profile::readLine(raw);
        if (reading.kind == profile::Kind::Header) {
            // try_emplace keeps the first section of a name; a repeated header still opens its own
            // section so its lines keep their place.
            file.named.try_emplace(reading.name, file.sections.size());
            file.sections.push_back(IniSection{reading.name, true, raw, {}, {}});
            continue;
        }
        IniSection& in = file.sections.back();
        IniLine line{raw, reading, false};
        // Only entries of headed sections become keys; preamble lines are always copied as they
        // stand.
        if (in.headed &&
            (reading.kind == profile::Kind::Entry || reading.kind == profile::Kind::BareName))
            line.isKey = in.keys.try_emplace(reading.name, in.lines.size()).second;
        in.lines.push_back(line);
    }
    return file;
}

// What a key holds, in a form where a name without '=' differs from an empty value.
Item valueOf(const IniLine* line) {
    if (!line) return std::nullopt;
    // A bare name yields its whole raw line, keeping "Name" apart from "Name=" with an empty
    // value.
    return line->reading.kind == profile::Kind::BareName ? line->raw : line->reading.value;
}

// How a conflict shows a key: its value, or a name without '=' as it stands.
std::optional<std::string> shownValue(const IniLine* line) {
    if (!line) return std::nullopt;
    return std::string(line->reading.kind == profile::Kind::BareName ? line->reading.name
                                                                     : line->reading.value);
}

bool sameValue(const IniLine* a, const IniLine* b) {
    const Item va = valueOf(a), vb = valueOf(b);
    // Absence matches only absence; two present keys also need the same kind of line, so a bare
    // name never equals an entry.
    if (!a || !b) return !a && !b;
    return a->reading.kind == b->reading.kind && va == vb;
}

class IniMerge {
  public:
    IniMerge(Settler& settler, const SecretKey& secret) : settler_(settler), secret_(secret) {}

    // The line a key becomes, none when it goes.
    Item resolve(std::string_view section, std::string_view key, const IniSection* b,
                 const IniSection* o, const IniSection* t) {
        const IniLine* bl = b ? b->key(key) : nullptr;
        const IniLine* ol = o ? o->key(key) : nullptr;
        const IniLine* tl = t ? t->key(key) : nullptr;
        // Base a=1, ours a=1, theirs without a picks Theirs and the key goes; ours a=2 there
        // instead makes a conflict between an edit and a deletion.
        Pick p = pick(bl, ol, tl, sameValue);
        if (p == Pick::Conflict) {
            Conflict c{"[" + std::string(section) + "] " + std::string(key), shownValue(bl),
                       shownValue(ol), shownValue(tl), secret_ && secret_(section, key)};
            p = settler_.settle(std::move(c)) == Side::Ours ? Pick::Ours : Pick::Theirs;
        }
        const IniLine* kept = p == Pick::Ours ? ol : tl;
        // The chosen side's raw line is kept, so Ours keeps ours' own line even when theirs holds
        // the same value.
        return kept ? Item(kept->raw) : std::nullopt;
    }

    // The section's lines when ours has it; false when it goes.
    bool fromOurs(const IniSection* b, const IniSection& o, const IniSection* t,
                  std::vector<std::string_view>& out) {
        std::vector<std::string_view> body;
        bool anyKey = false;
        // Keys theirs added go just after the last key ours kept, ahead of trailing comments and
        // blank lines, in theirs' order; with no key kept they go to the top of the body.
        std::size_t afterLastKey = 0;
        for (const IniLine& line : o.lines) {
            if (!line.isKey) {
                body.push_back(line.raw);
                continue;
            }
            if (Item kept = resolve(o.name, line.reading.name, b, &o, t)) {
                body.push_back(*kept);
                anyKey = true;
                afterLastKey = body.size();
            }
        }
        if (t)
            for (const IniLine& line : t->lines)
                if (line.isKey && !o.key(line.reading.name))
                    if (Item kept = resolve(o.name, line.reading.name, b, &o, t)) {
                        body.insert(body.begin() + static_cast<std::ptrdiff_t>(afterLastKey++),
                                    *kept);
                        anyKey = true;
                    }
        // Deleted by theirs and left alone by ours.
        if (!t && b && !anyKey) return false;
        // Keys ours left at their base values follow theirs' deletion, so such a section survives
        // holding only the keys ours added and the conflicts settled for ours, along with its
        // comments.
        out.push_back(o.header);
        out.insert(out.end(), body.begin(), body.end());
        return true;
    }

    // A section ours does not have: added by theirs, or deleted by ours.
    void fromTheirs(const IniSection* b, const IniSection& t, std::vector<std::string_view>& out) {
        std::vector<std::string_view> body;
        bool anyKey = false;
        for (const IniLine& line : t.lines) {
            if (!line.isKey) {
                body.push_back(line.raw);
            } else if (Item kept = resolve(t.name, line.reading.name, b, nullptr, &t)) {
                body.push_back(*kept);
                anyKey = true;
            }
        }
        // Ours deleted the section: it returns only when a key theirs changed is settled for
        // theirs, and keys theirs left at base stay deleted. Without a base section, theirs added
        // it and it comes whole, comments included.
        if (b && !anyKey) return;
        out.push_back(t.header);
        out.insert(out.end(), body.begin(), body.end());
    }

  private:
    Settler& settler_;
    const SecretKey& secret_;
};

// --- lines in order ----------------------------------------------------------------------------

using Lines = std::vector<std::string_view>;

// Differences of more edits than this are taken as one change of the whole middle: finding
// the shortest edit costs memory in the square of their number.
constexpr std::size_t kMostEdits = 2000;

// For each line of a, the index of the line of b it is kept as, or -1.
std::vector<int> matchLines(const Lines& a, const Lines& b) {
    // Lines outside every hunk are matched pairwise in step; lines inside a hunk stay -1. For a
    // [x,y,z] and b [x,z], one hunk removing y gives [0,-1,1].
    std::vector<int> match(a.size(), -1);
    std::size_t x = 0, y = 0;
    for (const DiffHunk& hunk : diffLines(a, b, kMostEdits)) {
        for (; x < hunk.oldStart; ++x, ++y) match[x] = static_cast<int>(y);
        x = hunk.oldStart + hunk.oldCount;
        y = hunk.newStart + hunk.newCount;
    }
    for (; x < a.size(); ++x, ++y) match[x] = static_cast<int>(y);
    return match;
}

// Lines as a conflict shows them; none for none.
std::optional<std::string> joinedLines(std::span<const std::string_view> lines,
                                       const ShownLine& shownLine) {
    // Joined with LF for display, not the file's line end; each line passes through shownLine when
    // one is given.
    if (lines.empty()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out.append(shownLine ? shownLine(lines[i]) : std::string(lines[i]));
    }
    return out;
}

std::string lineRange(std::size_t from, std::size_t to) {
    if (to <= from) return "after line " + std::to_string(from);
    if (to == from + 1) return "line " + std::to_string(from + 1);
    return "lines " + std::to_string(from + 1) + "-" + std::to_string(to);
}

// One stretch where the sides left base differently: base[b0, b1), ours[o0, o1), theirs[t0, t1).
void mergeStretch(std::span<const std::string_view> base, std::span<const std::string_view> ours,
                  std::span<const std::string_view> theirs, std::size_t oursFrom,
                  const ShownLine& shownLine, Settler& settler, Lines& out) {
    auto same = [](std::span<const std::string_view> a, std::span<const std::string_view> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    auto take = [&](std::span<const std::string_view> lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    };
    switch (pick(base, ours, theirs, same)) {
        case Pick::Ours:
            return take(ours);
        case Pick::Theirs:
            return take(theirs);
        case Pick::Conflict:
            break;
    }
    if (base.empty()) {
        // Both added lines at one place: a list keeps both, ours first.
        take(ours);
        // Theirs' lines already in ours are skipped, compared exactly, and no conflict is
        // recorded: ours adding [a,b] and theirs [b,c] gives a,b,c.
        for (std::string_view line : theirs)
            if (std::find(ours.begin(), ours.end(), line) == ours.end()) out.push_back(line);
        return;
    }
    if (base.size() == ours.size() && base.size() == theirs.size()) {
        // Lines changed in place: each line on its own.
        for (std::size_t i = 0; i < base.size(); ++i) {
            // Equal sizes are taken as lines edited in place: base [a,b], ours [A,b], theirs [a,B]
            // yields A,B with no conflict.
            Pick p = pick(base[i], ours[i], theirs[i], std::equal_to<>());
            if (p == Pick::Conflict)
                p = settler.settle({lineRange(oursFrom + i, oursFrom + i + 1),
                                    joinedLines(base.subspan(i, 1), shownLine),
                                    joinedLines(ours.subspan(i, 1), shownLine),
                                    joinedLines(theirs.subspan(i, 1), shownLine)}) == Side::Ours
                        ? Pick::Ours
                        : Pick::Theirs;
            out.push_back(p == Pick::Ours ? ours[i] : theirs[i]);
        }
        return;
    }
    // Any other shape is one conflict for the whole stretch, and every line of the chosen side is
    // kept.
    const Side side =
        settler.settle({lineRange(oursFrom, oursFrom + ours.size()), joinedLines(base, shownLine),
                        joinedLines(ours, shownLine), joinedLines(theirs, shownLine)});
    take(side == Side::Ours ? ours : theirs);
}

// --- accounts --------------------------------------------------------------------------------

constexpr char kFieldSeparator = '|';
constexpr std::size_t kPasswordField = 5;
constexpr const char* kFieldNames[] = {"address",   "mailbox",           "domain",
                                       "full name", "message directory", "password"};

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t bar = line.find(kFieldSeparator, pos);
        // substr with npos takes the rest, so the last field needs no bar: "a||b" gives three
        // fields with an empty middle, and a line without a bar one field.
        fields.push_back(line.substr(pos, bar - pos));
        if (bar == std::string_view::npos) return fields;
        pos = bar + 1;
    }
}

std::string fieldName(std::size_t index) {
    // Unnamed fields are numbered from 1: index 6 becomes "field 7".
    return index < std::size(kFieldNames) ? kFieldNames[index]
                                          : "field " + std::to_string(index + 1);
}

// An account line as a conflict shows it: the password left out.
std::optional<std::string> shownAccount(Item line) {
    if (!line) return std::nullopt;
    std::vector<std::string_view> fields = fieldsOf(*line);
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += kFieldSeparator;
        out.append(i == kPasswordField ? std::string_view("(secret)") : fields[i]);
    }
    return out;
}

bool isAccountLine(std::string_view line) {
    // Empty lines and '#' comments are carried as text, never merged as accounts.
    return !line.empty() && line.front() != '#';
}

std::string_view accountKey(std::string_view line) {
    // A line without '|' is its own key.
    return line.substr(0, line.find(kFieldSeparator));
}

using AccountIndex =
    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual>;

AccountIndex indexAccounts(const Text& text) {
    AccountIndex index;
    for (std::string_view line : text.lines)
        if (isAccountLine(line)) index.try_emplace(accountKey(line), line);
    return index;
}

Item accountOf(const AccountIndex& index, std::string_view key) {
    const auto found = index.find(key);
    return found == index.end() ? std::nullopt : Item(found->second);
}

// Both sides changed one account: field by field when both still hold it, else as a whole.
std::optional<std::string> mergeAccount(std::string_view key, Item base, Item ours, Item theirs,
                                        Settler& settler) {
    const std::string who = "account " + std::string(key);
    if (base && ours && theirs) {
        const auto b = fieldsOf(*base), o = fieldsOf(*ours), t = fieldsOf(*theirs);
        // Field by field needs the same field count on all three sides; otherwise the whole line
        // is one conflict, shown with its password field replaced rather than flagged secret.
        if (b.size() == o.size() && b.size() == t.size()) {
            std::string out;
            for (std::size_t i = 0; i < b.size(); ++i) {
                Pick p = pick(b[i], o[i], t[i], std::equal_to<>());
                if (p == Pick::Conflict)
                    p = settler.settle({who + ": " + fieldName(i), std::string(b[i]),
                                        std::string(o[i]), std::string(t[i]),
                                        i == kPasswordField}) == Side::Ours
                            ? Pick::Ours
                            : Pick::Theirs;
                if (i > 0) out += kFieldSeparator;
                out.append(p == Pick::Ours ? o[i] : t[i]);
            }
            return out;
        }
    }
    const Side side =
        settler.settle({who, shownAccount(base), shownAccount(ours), shownAccount(theirs)});
    // The chosen line is copied because out will point into the deque; absent when that side
    // deleted the account.
    return owned(side == Side::Ours ? ours : theirs);
}

}  // namespace

Result mergeIni(std::string_view base, std::string_view ours, std::string_view theirs,
                Choices choices, const SecretKey& secret) {
    const Text bt = splitText(base), ot = splitText(ours), tt = splitText(theirs);
    const IniFile b = parseIni(bt), o = parseIni(ot), t = parseIni(tt);
    Result result;
    Settler settler(choices, result.conflicts);
    IniMerge merge(settler, secret);
    // Ours' lines before the first header are copied as they stand; theirs' are not merged in.
    Lines out(o.sections.front().lines.size());
    std::transform(o.sections.front().lines.begin(), o.sections.front().lines.end(), out.begin(),
                   [](const IniLine& line) { return line.raw; });
    for (std::size_t i = 1; i < o.sections.size(); ++i) {
        const IniSection& s = o.sections[i];
        // A repeated section of ours is copied whole, since only the first section of a name is
        // read.
        if (!o.isFirst(i)) {
            out.push_back(s.header);
            for (const IniLine& line : s.lines) out.push_back(line.raw);
            continue;
        }
        merge.fromOurs(b.section(s.name), s, t.section(s.name), out);
    }
    for (std::size_t i = 1; i < t.sections.size(); ++i) {
        const IniSection& s = t.sections[i];
        // Sections only theirs has follow ours' sections in theirs' order, each taken from its
        // first occurrence.
        if (t.isFirst(i) && !o.section(s.name)) merge.fromTheirs(b.section(s.name), s, out);
    }
    result.text = joined(out, ours, theirs, base);
    return result;
}

Result mergeLines(std::string_view base, std::string_view ours, std::string_view theirs,
                  Choices choices, const ShownLine& shownLine) {
    const Text bt = splitText(base), ot = splitText(ours), tt = splitText(theirs);
    const Lines &b = bt.lines, &o = ot.lines, &t = tt.lines;
    const std::vector<int> toOurs = matchLines(b, o), toTheirs = matchLines(b, t);
    Result result;
    Settler settler(choices, result.conflicts);
    Lines out;
    out.reserve(o.size());
    std::size_t bi = 0, oi = 0, ti = 0;
    auto kept = [&](std::size_t i, const std::vector<int>& to, std::size_t at) {
        return to[i] == static_cast<int>(at);
    };
    for (;;) {
        // Copies lines all three still share at their current positions; after a stretch this also
        // copies the base line that ended it.
        while (bi < b.size() && kept(bi, toOurs, oi) && kept(bi, toTheirs, ti)) {
            out.push_back(o[oi]);
            ++bi, ++oi, ++ti;
        }
        // Done only when all three are used up; lines either side added after base's end still
        // form a last stretch.
        if (bi == b.size() && oi == o.size() && ti == t.size()) break;
        // The next base line both sides kept ends the stretch.
        std::size_t next = bi;
        while (next < b.size() && (toOurs[next] < 0 || toTheirs[next] < 0)) ++next;
        const std::size_t oEnd =
            next < b.size() ? static_cast<std::size_t>(toOurs[next]) : o.size();
        const std::size_t tEnd =
            next < b.size() ? static_cast<std::size_t>(toTheirs[next]) : t.size();
        // Base [a,b,c], ours [a,B,c], theirs [a,b,c,d]: the stretch at b picks B, the empty
        // stretch after c picks theirs' d, giving a,B,c,d.
        mergeStretch(std::span(b).subspan(bi, next - bi), std::span(o).subspan(oi, oEnd - oi),
                     std::span(t).subspan(ti, tEnd - ti), oi, shownLine, settler, out);
        bi = next, oi = oEnd, ti = tEnd;
    }
    result.text = joined(out, ours, theirs, base);
    return result;
}

Result mergeAccounts(std::string_view base, std::string_view ours, std::string_view theirs,
                     Choices choices) {
    const Text bt = splitText(base), ot = splitText(ours), tt = splitText(theirs);
    const AccountIndex b = indexAccounts(bt), o = indexAccounts(ot), t = indexAccounts(tt);
    Result result;
    Settler settler(choices, result.conflicts);
    // A deque keeps each string in place as more are added, so the string_views in out stay valid;
    // a growing vector could move them.
    std::deque<std::string> merged;  // lines made field by field; out points into them
    Lines out;
    out.reserve(ot.lines.size());
    auto resolve = [&](std::string_view key) -> Item {
        const Item bl = accountOf(b, key), ol = accountOf(o, key), tl = accountOf(t, key);
        // Lines compare whole and exactly while keys ignore case, so a change only in an address's
        // case is still a change of the line.
        switch (pick(bl, ol, tl, sameItem)) {
            case Pick::Ours:
                return ol;
            case Pick::Theirs:
                return tl;
            case Pick::Conflict:
                break;
        }
        // Reached only when both sides changed the account differently; absent when the chosen
        // side deleted it.
        auto line = mergeAccount(key, bl, ol, tl, settler);
        if (!line) return std::nullopt;
        merged.push_back(std::move(*line));
        return Item(merged.back());
    };
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> seen;
    for (std::string_view line : ot.lines) {
        // Non-account lines and every later line of an address already seen are copied from ours
        // unmerged; only the first line of an address, the one indexed, is merged.
        if (!isAccountLine(line) || !seen.insert(accountKey(line)).second) {
            out.push_back(line);
            continue;
        }
        if (Item kept = resolve(accountKey(line))) out.push_back(*kept);
    }
    // An account ours deleted and theirs left alone stays deleted, since pick finds theirs equal
    // to base.
    for (std::string_view line : tt.lines)
        if (isAccountLine(line) && !o.count(accountKey(line)) &&
            seen.insert(accountKey(line)).second)
            if (Item kept = resolve(accountKey(line))) out.push_back(*kept);
    result.text = joined(out, ours, theirs, base);
    return result;
}

std::string shown(const Conflict& conflict, const std::optional<std::string>& item) {
    if (!item) return "(none)";
    // A secret shows only whether it differs from base: with no base, any present value reads
    // "(secret changed)".
    if (conflict.secret) return item == conflict.base ? "(secret)" : "(secret changed)";
    return *item;
}

}  // namespace tv::merge
