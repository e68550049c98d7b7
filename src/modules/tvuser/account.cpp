/*
 * Keeps an account's record either packed or as a RecordText that points into the database's file
 * text, and each accessor branches on packed(). Key fields are sliced from the text using keyEnds,
 * other fields are found by splitting the text on demand, and record() decodes a full packed copy.
 * Restrictions live on the heap only while some direction differs from the default. Copying
 * deep-copies them, and copy assignment builds a temporary and moves it in.
 */
#include "modules/tvuser/account.h"

#include "modules/tvuser/account_line.h"
#include "modules/tvuser/line_fields.h"

namespace tv::tvuser {

Account::Account(const Account& other)
    : restrictions(other.restrictions ? std::make_unique<MailRestrictions>(*other.restrictions)
                                      : nullptr),
      useDefaultPruning(other.useDefaultPruning),
      record_(other.record_) {}

Account& Account::operator=(const Account& other) {
    if (this != &other) *this = Account(other);
    return *this;
}

std::string_view Account::key(std::size_t i) const {
    if (const PackedRecord* r = packed()) return r->text(i);
    const auto& text = std::get<RecordText>(record_);
    // Key i starts one byte past the end of key i-1, past its separator. For example, with keyEnds
    // {5, 12}, key 1 covers bytes 6 to 11.
    const std::size_t begin = i == 0 ? 0 : text.keyEnds[i - 1] + 1u;
    return {text.fields + begin, text.keyEnds[i] - begin};
}

bool Account::hiddenFromEveryone() const {
    if (const PackedRecord* r = packed()) {
        const std::string_view flag = r->field(kHideFromEveryoneField);
        // The account is hidden when the flag field's first byte is not NUL; an empty field means
        // not hidden.
        return !flag.empty() && flag[0] != '\0';
    }
    return std::get<RecordText>(record_).hiddenFromEveryone;
}

std::string_view Account::field(std::size_t i) const {
    if (const PackedRecord* r = packed()) return r->field(i);
    // A record held as text has no escape: a text field is its own bytes.
    LineFields fields;
    // When the text does not split into the record's field count, an empty view is returned.
    return fields.split(fieldsText(), kRecordFields.size()) ? fields[i] : std::string_view();
}

PackedRecord Account::record() const {
    if (const PackedRecord* r = packed()) return *r;
    return decodeRecordFields(fieldsText());
}

std::string_view Account::fieldsText() const {
    const auto& text = std::get<RecordText>(record_);
    return {text.fields, text.size};
}

const MailRestriction& Account::restriction(Direction d) const {
    static const MailRestriction none;
    return restrictions ? (*restrictions)[d] : none;
}

void Account::setRestriction(Direction d, MailRestriction r) {
    if (!restrictions) {
        // Setting the default while nothing is allocated needs no storage.
        if (r.isDefault()) return;
        restrictions = std::make_unique<MailRestrictions>();
    }
    (*restrictions)[d] = std::move(r);
    // Freeing the storage here keeps the rule that restrictions is null exactly while both
    // directions are the default.
    if ((*restrictions)[kInbound].isDefault() && (*restrictions)[kOutbound].isDefault())
        restrictions.reset();
}

}  // namespace tv::tvuser
