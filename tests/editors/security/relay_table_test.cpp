/*
 * Tests the relay table: its lines split into trusted domains and %-marked IP patterns, and are
 * written back with domains first and IPs after, each behind its %. A round trip through
 * kRelayFile's read and write keeps every entry and drops comments and blank lines. It then parses
 * back to an equal table. An empty table writes just the header, whose opening and closing lines
 * are pinned here.
 */
#include "editors/security/relay_table.h"

#include "common/atomic_file.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A failed read fails the test and returns an empty string.
std::string relayFile(test::FileKeyStore& store) {
    std::string content;
    EXPECT_TRUE(readWholeFile(store.path(fileid::kRelay), content));
    return content;
}

TEST(RelayTable, EntriesSplitByTheirFormAndIpsGoBackBehindTheirMark) {
    const RelayTable table =
        parseRelayTable({"%192.168.0.*", "partner.example", "%10.1.2.3", "other.example"});
    EXPECT_EQ(table.domains, (std::vector<std::string>{"partner.example", "other.example"}));
    EXPECT_EQ(table.ips, (std::vector<std::string>{"192.168.0.*", "10.1.2.3"}));
    // However the input interleaves them, domains come out first and IPs last, each IP behind its
    // %.
    EXPECT_EQ(relayTableLines(table), (std::vector<std::string>{"partner.example", "other.example",
                                                                "%192.168.0.*", "%10.1.2.3"}));
}

TEST(RelayTable, FileRoundTripDropsHandWrittenCommentsAndKeepsEntries) {
    test::FileKeyStore store;
    store.writeFile(fileid::kRelay,
                    "# my own note\r\n\r\npartner.example\r\n%192.168.0.*\r\n#another\r\n");
    const RelayTable table = parseRelayTable(kRelayFile.read(store));
    // The write must return an empty result before the file is read back.
    ASSERT_EQ(kRelayFile.write(store, relayTableLines(table)), "");
    const std::string written = relayFile(store);
    EXPECT_EQ(written, std::string(kRelayFile.header) + "partner.example\r\n%192.168.0.*\r\n");
    EXPECT_EQ(written.find("my own note"), std::string::npos);
    // Parsing the written file gives a table equal to the one parsed from the hand-written file.
    EXPECT_EQ(parseRelayTable(kRelayFile.read(store)), table);
}

TEST(RelayTable, AnEmptyTableWritesOnlyTheHeader) {
    test::FileKeyStore store;
    ASSERT_EQ(kRelayFile.write(store, relayTableLines({})), "");
    EXPECT_EQ(relayFile(store), kRelayFile.header);
    // Pins the header's first and last lines, including its closing blank line.
    EXPECT_TRUE(kRelayFile.header.starts_with("# Relay Table\n#\n# The domains listed here"));
    EXPECT_TRUE(kRelayFile.header.ends_with("# %192.168.0.*\n\n"));
}

}  // namespace
}  // namespace tv
