/*
 * Checks SettingIndex, which turns sheet outlines of pages and binding tables into searchable
 * entries, and shownValue, which reads an entry's current value from a KeyStore. Two small sheets
 * feed every test. A query matches an entry only when each of its words occurs somewhere in that
 * entry's label, section, key, file, page, sheet title or choices.
 */
#include "shell/setting_index.h"

#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// A stored value of "9" is shown by its label without the mnemonic, "Nine days". That label text
// also makes the drop-down findable by "nine days".
constexpr Choice kDays[] = {{"5", "&Five days"}, {"9", "&Nine days"}};

// The table is static, so the returned span stays valid after the function returns. The switch box
// and read-only text here are not indexed, as the "later" and "minutes waited" cases show.
std::span<const Binding> retryTable() {
    static const Binding table[] = {
        numberField(Setting::RetryDaysToRetry, "If a message is still &undeliverable after",
                    "days then:"),
        checkBox(Setting::RetryNotifyWhenQueued,
                 "Inform the sender when message is &placed in retry queue"),
        switchBox("Later", "&Later"),
        readOnlyText(Setting::RetryMinutesToQueue, "Minutes &waited"),
    };
    return table;
}

// The drop-down binds the same key as the retry number field, so a section-and-key query finds
// both. In a label, "&&" is a literal ampersand and a single "&" is a mnemonic.
std::span<const Binding> accessTable() {
    static const Binding table[] = {
        passwordField(Setting::DomainFetchPassword, "Pass&word"),
        dropDown(Setting::RetryDaysToRetry, "Give &up after", kDays),
        checkBox(Setting::SpecialForceAUTH, "Salt && &pepper"),
    };
    return table;
}

constexpr PageOutline kRetryPages[] = {{"Retry Configuration", retryTable}};
constexpr PageOutline kAccessPages[] = {{"Logon", accessTable}};
// The first number of each sheet becomes the command of its entries, which is 2 for the logon
// page.
constexpr SheetOutline kSheets[] = {
    {1, "Retry Configuration", kRetryPages},
    {2, "DomainFetch Mail Collection", kAccessPages},
};

// Match order is kept, so each case checks the order as well as the content.
std::vector<std::string> labels(const std::vector<const SettingEntry*>& found) {
    std::vector<std::string> out;
    for (const SettingEntry* entry : found) out.push_back(entry->label);
    return out;
}

// A number field's label is its text before and after the number, joined by one space, with
// mnemonic ampersands dropped.
const std::string kUndeliverable = "If a message is still undeliverable after days then:";
const std::string kInform = "Inform the sender when message is placed in retry queue";
const std::string kPassword = "Password";
const std::string kGiveUp = "Give up after";
const std::string kSalt = "Salt & pepper";

TEST(SettingIndex, MatchesEveryWordInAnyOrderIgnoringCaseAndMnemonics) {
    const SettingIndex index(kSheets);
    struct Case {
        const char* query;
        std::vector<std::string> found;
    };
    // An empty query matches every indexed entry in sheet and table order. "undeliverable
    // password" matches nothing because its two words fall in different entries.
    const Case cases[] = {
        {"undeliverable", {kUndeliverable}},
        {"DAYS   if", {kUndeliverable}},                   // any order, any case
        {"pl&aced", {kInform}},                            // a mnemonic typed is no letter
        {"retry daystoretry", {kUndeliverable, kGiveUp}},  // section and key
        {"[Retry] NotifyWhenQueued", {kInform}},
        {"domainfetch.ini", {kPassword}},        // file
        {"logon", {kPassword, kGiveUp, kSalt}},  // page
        {"collection give", {kGiveUp}},          // sheet title and label
        {"nine days", {kGiveUp}},                // a choice
        {"salt & pepper", {kSalt}},
        {"later", {}},           // a page's own switch
        {"minutes waited", {}},  // read-only text
        {"undeliverable password", {}},
        {"", {kUndeliverable, kInform, kPassword, kGiveUp, kSalt}},
    };
    // The query is streamed so that a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(labels(index.match(c.query)), c.found) << c.query;
}

TEST(SettingIndex, EntriesKnowWhereTheyAreStoredAndWhatIsSecret) {
    const SettingIndex index(kSheets);
    const auto found = index.match("password");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->command, 2);
    EXPECT_EQ(found[0]->page, "Logon");
    // The where text reads "[Section] Key - File", which is why "domainfetch.ini" finds the
    // password entry.
    EXPECT_EQ(found[0]->where, "[DomainFetch] Password - DomainFetch.ini");
    EXPECT_TRUE(found[0]->secret);
    EXPECT_FALSE(index.match("undeliverable")[0]->secret);
}

TEST(SettingIndex, ShowsStoredValuesButNeverASecret) {
    test::FileKeyStore store;
    store.writeFile(fileid::kMain, "[Retry]\r\nDaysToRetry=9\r\nNotifyWhenQueued=No\r\n");
    store.writeFile(fileid::kDomainFetch,
                    "[DomainFetch]\r\nPassword=hunter2\r\nEncryptPassword=Yes\r\n");
    const SettingIndex index(kSheets);
    // at(0) throws when nothing matches, so a query that finds no entry fails the test instead of
    // reading past the end.
    const auto value = [&](const char* query) {
        return shownValue(*index.match(query).at(0), store).toStdString();
    };
    EXPECT_EQ(value("undeliverable"), "9");
    EXPECT_EQ(value("placed"), "No");
    EXPECT_EQ(value("give up"), "Nine days");
    // A stored password of seven characters is shown as four bullets, not as its text.
    EXPECT_EQ(value("password"), "\u2022\u2022\u2022\u2022");
    store.writeFile(fileid::kDomainFetch, "[DomainFetch]\r\n");
    // Once the key is gone, a secret shows as empty rather than as the mask.
    EXPECT_EQ(value("password"), "");
}

}  // namespace
}  // namespace tv
