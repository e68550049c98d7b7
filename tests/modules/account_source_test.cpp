// The account record as a value source, over the sample site's six accounts and over records
// whose every byte is set: each declared field reads back what was written and nothing else of
// the record moves; refused values leave the record alone and are reported by the commit.
#include "store/account_source.h"

#include "account_site.h"
#include "store/account_fields.h"
#include "support/record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tv::test {

namespace {

// A valid value that differs from what the field reads now.
std::string otherValue(const AccountFieldDef& def, const std::string& now) {
    // For text, it gives a value of maxLen characters. Flags and rights are toggled. For a
    // multi-string, it gives one entry of maxLen-1 characters followed by two NULs that close the
    // list. For a number, it gives maxLen nines, for example "9999" when maxLen is 4, or "1" if
    // the field already reads that.
    switch (def.kind) {
        case AccountFieldKind::Text:
            return std::string(def.maxLen, 'Q');
        case AccountFieldKind::Flag:
        case AccountFieldKind::Right:
            return now == "Yes" ? "No" : "Yes";
        case AccountFieldKind::MultiString:  // one entry filling the field
            return std::string(def.maxLen - 1, 'Q') + std::string(2, '\0');
        default: {
            const std::string largest(def.maxLen, '9');
            return now == largest ? "1" : largest;
        }
    }
}

// Which bytes of the record some declared field may change (all of WebConfigBits counts:
// the bits of other rights are checked separately).
std::vector<bool> declaredBytes() {
    // Marks each byte from a field's offset up to offset+width, for every row of the field table.
    // Bytes left unmarked belong to no field.
    std::vector<bool> declared(sizeof(UserInfo), false);
    for (const AccountFieldDef& def : accountFieldTable())
        for (std::size_t i = 0; i < def.width; ++i) declared[def.offset + i] = true;
    return declared;
}

std::uint32_t webBits(const UserInfo& r) {
    return r.WebConfigBits;
}

class AccountSourceTest : public AccountSite {
  protected:
    // Loads every account in enumeration order and checks that the sample site holds exactly six.
    std::vector<UserInfo> siteRecords() {
        std::vector<UserInfo> records;
        for (const std::string& address : addresses()) records.push_back(recordOf(address));
        EXPECT_EQ(records.size(), 6u);
        return records;
    }
};

// Each field of each site account is given a different valid value. The commit must report
// nothing, the field must read back the new value, and every byte outside that field's own span
// must stay as it was.
TEST_F(AccountSourceTest, EachFieldReadsBackItsNewValueAndNothingElseMoves) {
    for (const UserInfo& original : siteRecords()) {
        for (const AccountFieldDef& def : accountFieldTable()) {
            SCOPED_TRACE(std::string(original.Email) + " " + std::string(def.name));
            // Each field starts from an unchanged copy, so changes from earlier fields do not
            // build up.
            UserInfo record = original;
            AccountSource source(record);
            const std::string value = otherValue(def, source.read(def.id));
            source.write(def.id, value);
            EXPECT_EQ(source.commit(), "");
            EXPECT_EQ(source.read(def.id), value);

            const auto before = bytesOf(original);
            const auto after = bytesOf(record);
            for (std::size_t i = 0; i < sizeof(UserInfo); ++i) {
                if (i < def.offset || i >= def.offset + def.width) {
                    ASSERT_EQ(after[i], before[i]) << "byte " << i;
                }
            }
            // A right's span covers all of WebConfigBits. The XOR check confirms that only the
            // right's own bit flipped.
            if (def.kind == AccountFieldKind::Right) {
                EXPECT_EQ(webBits(record) ^ webBits(original), def.bit);
            }
        }
    }
}

// Reading each field and writing the same value back changes no byte. This holds even for the 0xA5
// record, where text is unterminated and flags read as on without being 1.
TEST_F(AccountSourceTest, WritingBackWhatWasReadChangesNoByte) {
    UserInfo patterned;
    std::memset(&patterned, 0xA5, sizeof patterned);  // no text terminated, no flag 0 or 1
    std::vector<UserInfo> records = siteRecords();
    records.push_back(patterned);
    for (const UserInfo& original : records) {
        UserInfo record = original;
        AccountSource source(record);
        for (const AccountFieldDef& def : accountFieldTable())
            source.write(def.id, source.read(def.id));
        EXPECT_EQ(source.commit(), "");
        EXPECT_EQ(bytesOf(record), bytesOf(original)) << original.Email;
    }
}

TEST_F(AccountSourceTest, BytesNoFieldDeclaresNeverChange) {
    UserInfo original;
    std::memset(&original, 0xA5, sizeof original);
    // All bits set, so the result shows which bits writing the defaults clears.
    original.WebConfigBits = 0xFFFFFFFFu;
    UserInfo record = original;
    AccountSource source(record);
    // Unterminated text reads to the end of its field and no further.
    EXPECT_EQ(source.read(AccountField::Password), std::string(sizeof record.Password, '\xA5'));

    // Writes every field's default from the table and expects no refusal.
    for (const AccountFieldDef& def : accountFieldTable()) source.write(def.id, def.def);
    EXPECT_EQ(source.commit(), "");

    const std::vector<bool> declared = declaredBytes();
    const auto before = bytesOf(original);
    const auto after = bytesOf(record);
    for (std::size_t i = 0; i < sizeof(UserInfo); ++i) {
        if (!declared[i]) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // Starting from all ones, the defaults leave the upper sixteen bits alone and the lower
    // sixteen at just TV_WEB_UNSHOWN.
    EXPECT_EQ(record.WebConfigBits, 0xFFFF0000u | TV_WEB_UNSHOWN);
    EXPECT_EQ(record.AutoDecode, 0);
    // A text written shorter leaves no remnant of the old one in its field.
    EXPECT_EQ(std::vector<char>(std::begin(record.Password), std::end(record.Password)),
              std::vector<char>(sizeof record.Password, '\0'));
}

// MaxDiskSpace reads as the stored number divided by 1000, dropping the remainder, and writes as
// the typed number times 1000. Writing back the same reading keeps 2,500,123 as it was.
// MaxMessageCount is stored as typed: " 12 " is trimmed to 12, and an empty value becomes 0.
TEST_F(AccountSourceTest, ValuesReadAndStoredInTheirUnits) {
    struct Case {
        AccountField field;
        std::uint32_t stored;
        std::string reads;
        std::string written;
        std::uint32_t storedAfter;
    };
    const Case cases[] = {
        {AccountField::MaxDiskSpace, 2'500'000, "2500", "3", 3000},
        {AccountField::MaxDiskSpace, 2'500'123, "2500", "2500", 2'500'123},  // kept below a KB
        {AccountField::MaxDiskSpace, 0, "0", "999999", 999'999'000},
        {AccountField::MaxDiskSpace, 7, "0", "", 7},  // empty is 0, as it already reads
        {AccountField::MaxMessageCount, 4'000'000'000u, "4000000000", " 12 ", 12},
        {AccountField::MaxMessageCount, 12, "12", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads + " <- " + c.written);
        UserInfo record{};
        const AccountFieldDef& def = accountFieldDef(c.field);
        // Each field here is four bytes, so the case's number is copied straight to the offset
        // from the table.
        std::memcpy(reinterpret_cast<unsigned char*>(&record) + def.offset, &c.stored, 4);
        AccountSource source(record);
        EXPECT_EQ(source.read(c.field), c.reads);
        source.write(c.field, c.written);
        EXPECT_EQ(source.commit(), "");
        std::uint32_t after;
        std::memcpy(&after, reinterpret_cast<unsigned char*>(&record) + def.offset, 4);
        EXPECT_EQ(after, c.storedAfter);
    }
}

// A flag reads Yes for any nonzero byte. Writing Yes over a 2 keeps the 2, while No stores 0.
// Rights set or clear just their own bit and leave TV_WEB_UNSHOWN set.
TEST_F(AccountSourceTest, FlagsAreOneByteOrOneRight) {
    UserInfo record{};
    record.AutoDecode = 2;
    record.WebConfigBits = TV_WEB_UNSHOWN | TV_WEB_EDIT_QUOTAS;
    AccountSource source(record);
    EXPECT_EQ(source.read(AccountField::AutoDecode), "Yes");
    source.write(AccountField::AutoDecode, "Y");  // still on: the byte stays
    EXPECT_EQ(record.AutoDecode, 2);
    source.write(AccountField::AutoDecode, "No");
    EXPECT_EQ(record.AutoDecode, 0);
    source.write(AccountField::AutoDecode, "Yes");
    EXPECT_EQ(record.AutoDecode, 1);

    EXPECT_EQ(source.read(AccountField::WebEditQuotas), "Yes");
    EXPECT_EQ(source.read(AccountField::WebQuillweb), "No");
    source.write(AccountField::WebQuillweb, "Yes");
    source.write(AccountField::WebEditQuotas, "No");
    EXPECT_EQ(record.WebConfigBits, TV_WEB_UNSHOWN | TV_WEB_QUILLWEB);
    EXPECT_EQ(source.commit(), "");
}

// A refused value leaves its field unchanged, while a valid write to the same source is still
// taken. The commit names the field and its limit once, and the next commit reports nothing.
TEST_F(AccountSourceTest, RefusedValuesLeaveTheRecordAndAreReportedOnce) {
    struct Case {
        AccountField field;
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {AccountField::FullName, std::string(31, 'x'),
         "FullName takes at most 30 characters: the new value was not stored."},
        {AccountField::Password, std::string("ab\0cd", 5),
         "Password cannot hold a NUL character: the new value was not stored."},
        {AccountField::MaxMessageCount, "12345",
         "MaxMessageCount takes a whole number of at most 4 digits: the new value was not stored."},
        {AccountField::MaxDiskSpace, "-1",
         "MaxDiskSpace takes a whole number of at most 6 digits: the new value was not stored."},
        {AccountField::MaxInactive, "3 days",
         "MaxInactive takes a whole number of at most 4 digits: the new value was not stored."},
        {AccountField::AutoRespExclusions, std::string(5000, 'x') + std::string(2, '\0'),
         "AutoRespExclusions takes at most 5000 bytes of entries: the new value was not stored."},
    };
    const UserInfo original = recordOf("pjones@example.test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        UserInfo record = original;
        AccountSource source(record);
        source.write(c.field, c.value);
        source.write(AccountField::FullName, "Pat Q. Jones");  // taken all the same
        EXPECT_EQ(source.commit(), c.message);
        EXPECT_EQ(source.commit(), "");
        EXPECT_EQ(std::string(record.FullName), "Pat Q. Jones");
        // FullName is put back so that comparing all bytes proves the refused write changed
        // nothing else.
        setText(record.FullName, original.FullName);
        EXPECT_EQ(bytesOf(record), bytesOf(original));
    }
    UserInfo record = original;
    AccountSource source(record);
    // Two refusals are reported together, in the order written, joined by CRLF.
    source.write(AccountField::Mailbox, std::string(40, 'm'));
    source.write(AccountField::ForwardPort, std::string(40, '2'));
    EXPECT_EQ(source.commit(),
              "Mailbox takes at most 30 characters: the new value was not stored.\r\n"
              "ForwardPort takes at most 8 characters: the new value was not stored.");
}

}  // namespace

}  // namespace tv::test
