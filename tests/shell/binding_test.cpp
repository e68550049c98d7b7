#include "shell/binding.h"

#include "store/file_key_store.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

const Binding kTable[] = {
    checkBox(KeyRef{"Opts", "Flag"}, true, "&Flag"),
    checkBox(Setting::DomainSpoolAllMail, "&Spool"),
    textField(KeyRef{"Opts", "Name"}, "none", 8, "&Name"),
    textField(Setting::POPBeforeSMTPPassword, "&Password"),
    numberField(KeyRef{"Opts", "Count", 41}, "7", 4, "&Count", "times",
                Correction::BelowOneIsDefault),
    numberField(Setting::RetryDaysToRetry, "&Days", "days", Correction::BelowOneIsDefault),
    numberField(KeyRef{"Opts", "Plain"}, "3", 4, "P&lain"),
};
enum Row { kFlag, kSpool, kName, kPassword, kCount, kDays, kPlain };

class BindingRecordTest : public ::testing::Test {
  protected:
    test::FileKeyStore store;
    BindingRecord record{kTable};
};

TEST_F(BindingRecordTest, MissingKeysLoadTheirDefaults) {
    record.load(store);
    EXPECT_TRUE(record[kFlag].checked);
    EXPECT_FALSE(record[kSpool].checked);
    EXPECT_EQ(record[kName].text, "none");
    EXPECT_EQ(record[kPassword].text, "");
    EXPECT_EQ(record[kCount].text, "7");
    EXPECT_EQ(record[kDays].text, "5");
    EXPECT_EQ(record[kPlain].text, "3");
}

TEST_F(BindingRecordTest, StoredValuesLoadCutToTheirLength) {
    store.writeFile(0,
                    "[Opts]\r\nFlag=No\r\nName=abcdefghijk\r\nPlain=12\r\n"
                    "[Domain]\r\nSpoolAllMail=Yes\r\n[Retry]\r\nDaysToRetry=123456\r\n");
    store.writeFile(41, "[Opts]\r\nCount=9\r\n");
    record.load(store);
    EXPECT_FALSE(record[kFlag].checked);
    EXPECT_TRUE(record[kSpool].checked);
    EXPECT_EQ(record[kName].text, "abcdefgh");
    EXPECT_EQ(record[kCount].text, "9");
    EXPECT_EQ(record[kDays].text, "1234");
    EXPECT_EQ(record[kPlain].text, "12");
}

TEST_F(BindingRecordTest, SaveWritesEveryValueWhereItsBindingSays) {
    record.load(store);
    record[kFlag].checked = false;
    record[kName].text = "x y";
    record[kPassword].text = "secret";
    EXPECT_TRUE(record.save(store));

    EXPECT_EQ(store.getString("Opts", "Flag", "", 0, 0), "No");
    EXPECT_EQ(store.getString("Domain", "SpoolAllMail", "", 0, 0), "No");
    EXPECT_EQ(store.getString("Opts", "Name", "", 0, 0), "x y");
    EXPECT_EQ(store.getString("Opts", "Count", "", 0, 41), "7");
    EXPECT_EQ(store.getString("Opts", "Count", "", 0, 0), "");
    EXPECT_EQ(store.getString("Retry", "DaysToRetry", "", 0, 0), "5");
    EXPECT_EQ(store.getString("Opts", "Plain", "", 0, 0), "3");
    // A setting bound through the accessors keeps their storage rules: scrambled on disk.
    EXPECT_NE(store.getString("POPBeforeSMTP", "Password", "", 0, 0), "secret");
    EXPECT_EQ(Settings(store).get(Setting::POPBeforeSMTPPassword), "secret");

    BindingRecord again(kTable);
    again.load(store);
    EXPECT_EQ(again[kPassword].text, "secret");
    EXPECT_FALSE(again[kFlag].checked);
}

TEST_F(BindingRecordTest, NumbersBelowOneBecomeTheirDefaultOnlyWhereTheBindingSaysSo) {
    struct Case {
        const char* typed;
        const char* corrected;
    };
    const Case cases[] = {
        {"", "7"},      {" ", "7"},
        {"0", "7"},     {"0000", "7"},
        {"-3", "7"},    {"abc", "7"},
        {"1", "1"},     {"0007", "0007"},
        {"12x", "12x"}, {"99999999999999999999", "99999999999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        record[kCount].text = c.typed;
        record[kPlain].text = c.typed;
        record.correct();
        EXPECT_EQ(record[kCount].text, c.corrected);
        EXPECT_EQ(record[kPlain].text, c.typed);
    }
}

TEST(BindingIndexTest, FindsDeclaredKeysAndRefusesOthers) {
    EXPECT_EQ(bindingIndex(kTable, "Count"), std::size_t{kCount});
    EXPECT_EQ(bindingIndex(kTable, "DaysToRetry"), std::size_t{kDays});
    EXPECT_THROW(bindingIndex(kTable, "count"), std::out_of_range);
}

}  // namespace
}  // namespace tv
