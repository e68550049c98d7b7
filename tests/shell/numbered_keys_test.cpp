/*
 * Checks NumberedKeys, which keeps a list as a run of keys named by a prefix and an index (Ip0,
 * Ip1, ...) in one section of a file in a key store. Reading walks the indexes from 0 and stops at
 * the first missing or empty key or at maxEntries, cutting each value to maxLen. Writing replaces
 * the whole run, leaves other keys of the section alone and drops empty values. Each test writes
 * the file the store holds under 23 as raw text, then reads it back through kIps or lists its key
 * names with profile::keyNames.
 */
#include "shell/numbered_keys.h"

#include "platform/profile.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Values longer than maxLen 10 are cut: "12345678901234" reads as "1234567890".
constexpr NumberedKeys kIps{
    .section = "ETRN", .prefix = "Ip", .fileId = fileid::kGateways, .maxLen = 10};

class NumberedKeysTest : public ::testing::Test {
  protected:
    // Key names of the ETRN section in file order, used to show what a write left behind.
    std::vector<std::string> keysInFile() { return profile::keyNames(store.path(23), "ETRN"); }

    test::FileKeyStore store;
};

TEST_F(NumberedKeysTest, ReadingStopsAtTheFirstMissingOrEmptyKey) {
    struct Case {
        const char* body;
        std::vector<std::string> values;
    };
    // Ip3 after a missing Ip2 is never reached, and an empty Ip1 stops the read just as a missing
    // one does. A run that starts at Ip1 gives nothing. In the last case "Other" is ignored, the
    // key "ip0" still matches the prefix "Ip", and both values are cut to 10 characters
    // ("lower-case" is exactly ten).
    const Case cases[] = {
        {"", {}},
        {"Ip0=a\r\nIp1=b\r\nIp3=d\r\n", {"a", "b"}},
        {"Ip0=a\r\nIp1=\r\nIp2=c\r\n", {"a"}},
        {"Ip1=b\r\n", {}},
        {"Other=x\r\nip0=lower-case name\r\nIp1=12345678901234\r\n", {"lower-case", "1234567890"}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the file body of its case.
        SCOPED_TRACE(c.body);
        // The whole file is rewritten for each case, so no key from an earlier case survives.
        store.writeFile(23, std::string("[ETRN]\r\n") + c.body);
        EXPECT_EQ(kIps.read(store), c.values);
    }
}

TEST_F(NumberedKeysTest, ReadingStopsAtMaxEntries) {
    store.writeFile(23, "[ETRN]\r\nIp0=a\r\nIp1=b\r\nIp2=c\r\n");
    // A copy, because kIps is constexpr; only maxEntries differs.
    NumberedKeys two = kIps;
    two.maxEntries = 2;
    // Ip2 exists and is not empty, yet the limit of 2 stops the read before it.
    EXPECT_EQ(two.read(store), (std::vector<std::string>{"a", "b"}));
}

// The old run goes on past the empty Ip1 to Ip3. A write must still remove Ip2 and Ip3, or they
// would lie beyond the new run's end and reappear once a later write filled Ip2.
TEST_F(NumberedKeysTest, WritingReplacesTheWholeRunEvenPastAnEmptyKey) {
    store.writeFile(23, "[ETRN]\r\nKeep=me\r\nIp0=a\r\nIp1=\r\nIp2=c\r\nIp3=d\r\n");
    const std::vector<std::string> values{"x", "y"};
    EXPECT_TRUE(kIps.write(store, values));
    EXPECT_EQ(kIps.read(store), values);
    // "Keep" stays where it was, and only Ip0 and Ip1 of the new run remain.
    EXPECT_EQ(keysInFile(), (std::vector<std::string>{"Keep", "Ip0", "Ip1"}));
}

// Writing "" at Ip1 would end every later read there, so "c" is written as Ip1 and both values
// read back.
TEST_F(NumberedKeysTest, EmptyValuesAreLeftOutSoTheyCannotHideLaterOnes) {
    EXPECT_TRUE(kIps.write(store, std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(kIps.read(store), (std::vector<std::string>{"a", "c"}));
}

// An empty list still counts as a successful write: it removes every Ip key and keeps the
// section's other keys.
TEST_F(NumberedKeysTest, WritingNothingLeavesNoNumberedKey) {
    store.writeFile(23, "[ETRN]\r\nIp0=a\r\nIp1=b\r\nOther=x\r\n");
    EXPECT_TRUE(kIps.write(store, {}));
    EXPECT_EQ(keysInFile(), (std::vector<std::string>{"Other"}));
}

}  // namespace
}  // namespace tv
