// The IP shielding file: which pairs are taken and with what refusal, and the file as written.
#include "editors/security/ip_shield_entries.h"

#include "common/atomic_file.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Refusal texts compared exactly, CRLF and final punctuation included; they differ in their
// trailing period.
constexpr const char* kNoAddress =
    "You must enter an IP address of the form nnn.nnn.nnn.nnn.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotAnAddress =
    "The entry in the IP Address control must be an IP address of the form aaa.bbb.ccc.ddd.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.";
constexpr const char* kNoDomain = "You must enter a domain name.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotADomain =
    "The entry in the Domain name control must be a domain name such as example.com or "
    "*.example.com.  Wildcards are allowed.\r\n\r\nClick 'Ok' to continue";

// Written ahead of any entries, with CRLF endings.
constexpr const char* kHeader =
    "# IP Shielding File\r\n"
    "#\r\n"
    "# Note: Lines beginning with # are comments\r\n"
    "# This file lists domain names and IP address ranges.\r\n"
    "# The '*' wildcard character can be used to assign a range of IP numbers\r\n"
    "# to a domain name.\r\n"
    "#\r\n"
    "# Examples:\r\n"
    "#\r\n"
    "# mydomain.com, 192.168.0.*\r\n"
    "# seconddomain.com, 10.1.1.5\r\n"
    "\r\n";

TEST(ShieldEntry, TheAddressIsCheckedFirstThenTheDomain) {
    struct Case {
        const char* domain;
        const char* address;
        const char* entry;    // empty when refused
        const char* refusal;  // empty when taken
    };
    // Both sides are trimmed and joined with ", ". '*' and '?' are taken on either side. The
    // address is checked first, so a row missing both gets kNoAddress. An address needs four parts
    // with no number above 255. A comma or space in the domain is refused.
    const Case cases[] = {
        {"example.test", "192.168.0.1", "example.test, 192.168.0.1", ""},
        {" *.example.test ", " 192.168.0.* ", "*.example.test, 192.168.0.*", ""},
        {"*", "*.*.*.*", "*, *.*.*.*", ""},
        {"mail?.example.test", "10.1?.2*.255", "mail?.example.test, 10.1?.2*.255", ""},
        {"example.test", "", "", kNoAddress},
        {"", "  ", "", kNoAddress},
        {"example.test", "192.168.0", "", kNotAnAddress},
        {"example.test", "1.2.3.4.5", "", kNotAnAddress},
        {"example.test", "256.1.1.1", "", kNotAnAddress},
        {"example.test", "a.b.c.d", "", kNotAnAddress},
        {"", "1.2.3.4", "", kNoDomain},
        {"a, b.test", "1.2.3.4", "", kNotADomain},
        {"bad domain.test", "1.2.3.4", "", kNotADomain},
    };
    for (const Case& c : cases) {
        // A fresh prompter for each row, so shown holds that row's refusal alone.
        test::ScriptedPrompter prompter;
        const std::optional<std::string> entry = shieldEntry(c.domain, c.address, prompter);
        EXPECT_EQ(entry.value_or(""), c.entry) << c.domain << " / " << c.address;
        if (*c.refusal) {
            ASSERT_EQ(prompter.shown.size(), 1u) << c.address;
            // Every refusal uses the information caption.
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter.shown[0].text, c.refusal);
        } else {
            EXPECT_TRUE(prompter.shown.empty()) << c.address;
        }
    }
}

TEST(ShieldEntry, SidesSplitAtTheFirstSeparator) {
    EXPECT_EQ(shieldEntrySides("example.test, 1.2.3.*"),
              (std::pair<std::string, std::string>{"example.test", "1.2.3.*"}));
    // A line with no separator is all domain, with an empty address.
    EXPECT_EQ(shieldEntrySides("hand-written"),
              (std::pair<std::string, std::string>{"hand-written", ""}));
}

std::string fileText(KeyStore& store) {
    std::string text;
    // Reads the file straight from disk, past the shielding file's own reader, so the exact bytes
    // written can be compared.
    EXPECT_TRUE(readWholeFile(store.path(fileid::kIPShield), text));
    return text;
}

TEST(IPShieldFile, WritesTheHeaderThenOneEntryALineAndReadsItBack) {
    test::FileKeyStore store;
    // An empty string back from write is taken as success.
    ASSERT_EQ(kIPShieldFile.write(store, {}), "");
    EXPECT_EQ(fileText(store), kHeader);
    // A file of header only reads back with no entries.
    EXPECT_TRUE(kIPShieldFile.read(store).empty());

    const std::vector<std::string> entries{"example.test, 192.168.0.*", "*, 10.0.0.1"};
    ASSERT_EQ(kIPShieldFile.write(store, entries), "");
    EXPECT_EQ(fileText(store),
              std::string(kHeader) + "example.test, 192.168.0.*\r\n*, 10.0.0.1\r\n");
    EXPECT_EQ(kIPShieldFile.read(store), entries);

    // Comments and empty lines are skipped; every other line is an entry, as it stands.
    store.writeFile(fileid::kIPShield, "# mine\r\n\r\nexample.test, 1.2.3.4\n  odd line  \r\n");
    // The odd line keeps its spaces; only comment and empty lines are skipped.
    EXPECT_EQ(kIPShieldFile.read(store),
              (std::vector<std::string>{"example.test, 1.2.3.4", "  odd line  "}));
}

}  // namespace
}  // namespace tv
