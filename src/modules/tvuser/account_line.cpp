#include "modules/tvuser/account_line.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

#include "common/base64.h"
#include "common/scramble.h"
#include "modules/tvuser/line_fields.h"
#include "store/tvuser_account_api.h"

namespace tv::tvuser {

const std::string_view kUserListHeader =
    "# Tervane account database: one account per line.\r\n"
    "# Fields separated by '|': the record in its own order (address, mailbox, domain, full\r\n"
    "# name, message directory, scrambled password, flags, numbers, texts, reserved bytes),\r\n"
    "# then the pruning flag and the inbound and outbound restrictions (flag, action,\r\n"
    "# exceptions). '|', '%', '#' and control bytes are written as '%' and two hex digits.\r\n";

namespace {

constexpr char kSeparator = LineFields::kSeparator;
constexpr char kEscape = '%';  // rare in addresses and paths, which keep their backslashes
// The pruning flag, then flag, action and exceptions of each direction.
constexpr std::size_t kSideFields = 7;
constexpr std::size_t kLineFields = kRecordFields.size() + kSideFields;
static_assert(kLineFields <= LineFields::kMaxFields);
constexpr std::size_t kMaxExceptionBytes = TVUSER_EXCEPTIONS_MAX - 1;  // without the closing NUL

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool needsEscape(unsigned char c) {
    return isControl(c) || c == kSeparator || c == kEscape || c == '#';
}

void appendEscaped(std::string_view bytes, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += kEscape;
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of an escaped field; false on a bad escape or a raw control byte.
bool unescape(std::string_view text, std::string& out) {
    out.resize(text.size());  // never longer than the text
    char* to = out.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == kEscape) {
            if (i + 2 >= text.size()) return false;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            *to++ = static_cast<char>(high << 4 | low);
            i += 2;
        } else if (isControl(c)) {
            return false;
        } else {
            *to++ = text[i];
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return true;
}

void appendNumber(std::uint32_t value, std::string& out) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::uint32_t maxNumber(const FieldRef& f) {
    return f.width == 1 ? 0xFFu : 0xFFFFFFFFu;
}

// Plain decimal digits, at most max.
bool parseNumber(std::string_view text, std::uint32_t max, std::uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > max) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// The text up to the NUL is scrambled; bytes from the NUL on (left over from an earlier, longer
// text) are escaped and scrambled too, behind a '%' that no scrambled text holds.
void appendSecret(std::string_view bytes, std::string& out) {
    const std::size_t nul = bytes.find('\0');
    out += scramble(bytes.substr(0, nul));
    if (nul == std::string_view::npos) return;
    std::string tail;
    appendEscaped(bytes.substr(nul), tail);
    out += kEscape;
    out += scramble(tail);
}

// Whole base64 quantums, '=' only as padding.
bool isScrambledText(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    const std::string_view body = text.substr(0, text.find('='));
    const std::string_view padding = text.substr(body.size());
    for (const char c : body) {
        if (!base64::isAlphabet(static_cast<unsigned char>(c))) return false;
    }
    return padding.size() <= 2 && padding.find_first_not_of('=') == std::string_view::npos;
}

bool parseSecret(std::string_view text, std::string& out) {
    const std::size_t split = text.find(kEscape);
    const std::string_view plain = text.substr(0, split);
    if (!isScrambledText(plain)) return false;
    out = unscramble(plain);
    if (split == std::string_view::npos) return true;
    const std::string_view tail = text.substr(split + 1);
    std::string bytes;
    if (!isScrambledText(tail) || !unescape(unscramble(tail), bytes) || bytes.empty() ||
        bytes[0] != '\0')
        return false;
    out += bytes;
    return true;
}

// A scrambled text exactly as appendSecret writes it for at most width bytes: no stray bits
// in its last quantum, and no NUL in the bytes it hides, which would end them early. (The
// library's scrambling key never changes, so the text stays what a write would make.)
bool isWrittenSecret(std::string_view text, std::size_t width) {
    if (!isScrambledText(text)) return false;
    const std::size_t padding = text.size() - std::min(text.find('='), text.size());
    const std::size_t bytes = text.size() / 4 * 3 - padding;
    if (bytes > width) return false;
    if (padding > 0) {
        const int last = base64::value(static_cast<unsigned char>(text[text.size() - padding - 1]));
        if ((last & (padding == 1 ? 0x3 : 0xF)) != 0) return false;
    }
    return unscramble(text).size() == bytes;
}

void appendRecordField(const FieldRef& f, std::string_view bytes, std::string& out) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Bytes:
            appendEscaped(bytes, out);
            break;
        case FieldKind::Secret:
            appendSecret(bytes, out);
            break;
        case FieldKind::Flag:
        case FieldKind::Number:
            appendNumber(keptNumber(bytes), out);
            break;
    }
}

// Decodes one record field into the record being built. In a plain line a text is its own
// bytes, which hold no zero; otherwise its escapes are undone.
bool decodeField(const FieldRef& f, std::string_view text, bool plain, std::string& scratch,
                 PackedRecord::Builder& record) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Bytes:
            if (plain) {
                if (text.size() > f.width) return false;
                record.appendKept(text);
                return true;
            }
            if (!unescape(text, scratch)) return false;
            break;
        case FieldKind::Secret:
            if (!parseSecret(text, scratch)) return false;
            break;
        case FieldKind::Flag:
        case FieldKind::Number: {
            std::uint32_t value = 0;
            if (!parseNumber(text, maxNumber(f), value)) return false;
            char bytes[4];
            const auto kept = static_cast<std::size_t>(std::bit_width(value) + 7) / 8;
            for (std::size_t i = 0; i < kept; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
            record.appendKept(std::string_view(bytes, kept));
            return true;
        }
    }
    if (scratch.size() > f.width) return false;
    record.append(scratch);
    return true;
}

// The record of the first fields of a line.
std::optional<PackedRecord> decodeFields(const LineFields& fields) {
    std::string scratch;
    PackedRecord::Builder record;
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        if (!decodeField(kRecordFields[i], fields[i], fields.plain(), scratch, record))
            return std::nullopt;
    }
    return record.finish();
}

// Whether the record fields of a plain line are sound and exactly what appendRecordField
// writes for the bytes they hold (no number with leading zeros, every scrambled text as
// scramble() makes it), so that their text can stand for the record.
bool isWrittenAsIs(const LineFields& fields) {
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        const FieldRef& f = kRecordFields[i];
        const std::string_view text = fields[i];
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Bytes:
                if (text.size() > f.width) return false;
                break;
            case FieldKind::Secret:
                if (!isWrittenSecret(text, f.width)) return false;
                break;
            case FieldKind::Flag:
            case FieldKind::Number: {
                std::uint32_t value = 0;
                if (!parseNumber(text, maxNumber(f), value) || (text.size() > 1 && text[0] == '0'))
                    return false;
                break;
            }
        }
    }
    return true;
}

// The record of a plain line held as the text of its fields.
RecordText recordText(const LineFields& fields, std::string_view line) {
    RecordText text{line.data(),
                    static_cast<std::uint32_t>(fields.end(kRecordFields.size() - 1)),
                    {},
                    fields[kHideFromEveryoneField] != "0"};
    for (std::size_t i = 0; i < kKeyFields; ++i)
        text.keyEnds[i] = static_cast<std::uint16_t>(fields.end(i));
    return text;
}

bool parseFlag(std::string_view text, bool& flag) {
    if (text != "0" && text != "1") return false;
    flag = text == "1";
    return true;
}

// Entries each ended by NUL: no empty entry, nothing after the last NUL.
bool isExceptionList(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (bytes.size() > kMaxExceptionBytes || bytes.back() != '\0' || bytes.front() == '\0')
        return false;
    return bytes.find(std::string_view("\0\0", 2)) == std::string_view::npos;
}

void appendRestriction(const MailRestriction& r, std::string& out) {
    out += kSeparator;
    out += r.on ? '1' : '0';
    out += kSeparator;
    appendEscaped(r.action, out);
    out += kSeparator;
    appendEscaped(r.exceptions, out);
}

// The restriction whose three fields start at field i.
bool parseRestriction(const LineFields& fields, std::size_t i, MailRestriction& r) {
    return parseFlag(fields[i], r.on) && unescape(fields[i + 1], r.action) &&
           r.action.size() <= kMaxRestrictionActionChars &&
           r.action.find('\0') == std::string::npos && unescape(fields[i + 2], r.exceptions) &&
           isExceptionList(r.exceptions);
}

}  // namespace

void appendAccountLine(const Account& account, std::string& out) {
    if (const PackedRecord* record = account.packed()) {
        const FieldRef* f = kRecordFields.data();
        record->forEachField([&](std::string_view bytes) {
            if (f != kRecordFields.data()) out += kSeparator;
            appendRecordField(*f++, bytes, out);
        });
    } else {
        out += account.fieldsText();
    }
    out += kSeparator;
    out += account.useDefaultPruning ? '1' : '0';
    appendRestriction(account.restriction(kInbound), out);
    appendRestriction(account.restriction(kOutbound), out);
    out += "\r\n";
}

std::optional<Account> parseAccountLine(std::string_view line) {
    LineFields fields;
    if (!fields.split(line, kLineFields)) return std::nullopt;
    std::optional<Account> account;
    if (fields.plain() && isWrittenAsIs(fields)) {
        account.emplace(recordText(fields, line));
    } else if (std::optional<PackedRecord> record = decodeFields(fields)) {
        account.emplace(std::move(*record));
    } else {
        return std::nullopt;
    }
    if (account->email().empty()) return std::nullopt;

    constexpr std::size_t kSide = kRecordFields.size();
    MailRestriction inbound;
    MailRestriction outbound;
    if (!parseFlag(fields[kSide], account->useDefaultPruning) ||
        !parseRestriction(fields, kSide + 1, inbound) ||
        !parseRestriction(fields, kSide + 4, outbound))
        return std::nullopt;
    account->setRestriction(kInbound, std::move(inbound));
    account->setRestriction(kOutbound, std::move(outbound));
    return account;
}

PackedRecord decodeRecordFields(std::string_view fieldsText) {
    LineFields fields;
    std::optional<PackedRecord> record;
    if (fields.split(fieldsText, kRecordFields.size())) record = decodeFields(fields);
    return record.value();  // throws only for a text that parseAccountLine did not accept
}

}  // namespace tv::tvuser
