// The gateway file as other editors see it (the lookup) and as the gateway editor's source
// reads and writes it: names, renames, the IP list and its limits.
#include "store/gateways.h"

#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "store/gateway_source.h"
#include "store/multi_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Three sections. partner.test is fully set, with a Messages path lacking its trailing backslash
// and three IP entries. bare.test has only Present. absent.test has a path with its backslash but
// no Present key.
constexpr const char* kGateways =
    "[partner.test]\r\nPresent=Yes\r\nMessages=C:\\GW\\partner\r\nAutoExtract=No\r\n"
    "Mbf=MIME\r\nEnableETRN=Yes\r\nIp0=192.0.2.1\r\nIp1=192.0.2.2\r\nIp2=192.0.2.3\r\n\r\n"
    "[bare.test]\r\nPresent=Yes\r\n\r\n[absent.test]\r\nMessages=C:\\GW\\absent\\\r\n";

class GatewaysTest : public ::testing::Test {
  protected:
    // Every test starts from this same file, so comparing the file with kGateways shows that
    // nothing else was rewritten.
    void SetUp() override { store.writeFile(fileid::kGateways, kGateways); }
    std::string file() const { return store.readFile(fileid::kGateways); }
    test::FileKeyStore store;
};

TEST_F(GatewaysTest, LookupAddsTheBackslashAndKnowsItsDefaults) {
    struct Case {
        const char* name;
        bool present;
        const char* messages;
        const char* files;
        bool autoExtract;
        const char* mbf;
    };
    // Names match without letter case. Files is Messages plus "Files\", and is empty when Messages
    // is. Missing keys give autoExtract true and mbf "RFC822". absent.test shows that present
    // comes from the Present key, not from the section existing.
    const Case cases[] = {
        {"partner.test", true, "C:\\GW\\partner\\", "C:\\GW\\partner\\Files\\", false, "MIME"},
        {"PARTNER.TEST", true, "C:\\GW\\partner\\", "C:\\GW\\partner\\Files\\", false, "MIME"},
        {"bare.test", true, "", "", true, "RFC822"},
        {"absent.test", false, "C:\\GW\\absent\\", "C:\\GW\\absent\\Files\\", true, "RFC822"},
        {"unknown.test", false, "", "", true, "RFC822"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GatewayLookup found = lookUpGateway(store, c.name);
        EXPECT_EQ(found.present, c.present);
        EXPECT_EQ(found.messages, c.messages);
        EXPECT_EQ(found.files, c.files);
        EXPECT_EQ(found.autoExtract, c.autoExtract);
        EXPECT_EQ(found.mbf, c.mbf);
    }
}

TEST_F(GatewaysTest, ARenameKeepsEveryKeyUnderTheNewName) {
    GatewaySource source(store, "partner.test");
    EXPECT_EQ(source.read(gateway::kName), "partner.test");
    source.write(gateway::kName, "Partner.Test");  // letter case only: the section stays
    EXPECT_EQ(source.commit(), "");
    // A rename differing only in letter case leaves the file identical, section header included.
    EXPECT_EQ(file(), kGateways);

    // A real rename moves every key, in its stored order, under the new header. A new key is
    // appended at the end of the section, before its blank line.
    source.write(gateway::kName, "renamed.test");
    source.write(gateway::kForwardPort, "2525");
    EXPECT_EQ(source.commit(), "");
    const std::string text = file();
    EXPECT_EQ(text.find("[partner.test]"), std::string::npos);
    EXPECT_EQ(text.substr(0, text.find("[bare.test]")),
              "[renamed.test]\r\nPresent=Yes\r\nMessages=C:\\GW\\partner\r\nAutoExtract=No\r\n"
              "Mbf=MIME\r\nEnableETRN=Yes\r\nIp0=192.0.2.1\r\nIp1=192.0.2.2\r\nIp2=192.0.2.3\r\n"
              "ForwardPort=2525\r\n\r\n");
}

TEST_F(GatewaysTest, NothingIsWrittenForAGatewayWithoutAName) {
    // An empty name is refused both for a new gateway and when an existing one is renamed to
    // nothing. The other written field is dropped with it and the file stays as it was.
    for (const char* name : {"", "partner.test"}) {
        SCOPED_TRACE(name);
        GatewaySource source(store, name);
        source.write(gateway::kName, "");
        source.write(gateway::kForwardPort, "2525");
        EXPECT_EQ(source.commit(),
                  "You must provide a name for the gateway.\r\n\r\nClick 'Ok' to continue");
        EXPECT_EQ(file(), kGateways);
    }
    // A fresh source given a name creates the section, and the lookup then finds it present.
    GatewaySource fresh(store, "");
    fresh.write(gateway::kName, "new.test");
    fresh.write(gateway::kPresent, "Yes");
    EXPECT_EQ(fresh.commit(), "");
    EXPECT_TRUE(lookUpGateway(store, "new.test").present);
}

TEST_F(GatewaysTest, TheIpListIsRewrittenWithoutGapsAndReadUpToItsBound) {
    GatewaySource source(store, "partner.test");
    EXPECT_EQ(splitMultiString(source.read(gateway::kIps)),
              (std::vector<std::string>{"192.0.2.1", "192.0.2.2", "192.0.2.3"}));
    const std::vector<std::string> one = {"10.0.0.*"};
    // Writing a single entry keeps Ip0 and removes the higher-numbered keys, so no stale Ip1 or
    // Ip2 remains.
    source.write(gateway::kIps, joinMultiString(one));
    EXPECT_EQ(source.commit(), "");
    EXPECT_EQ(store.getString("partner.test", "Ip0", "", 0, fileid::kGateways), "10.0.0.*");
    for (const char* gone : {"Ip1", "Ip2"})
        EXPECT_EQ(store.getString("partner.test", gone, "none", 0, fileid::kGateways), "none");

    // A run longer than the bound reads as its first entries; a gap ends it.
    std::string text = "[big.test]\r\n";
    // Writes kGatewayIpMaxEntries + 1 keys, one past the bound. The index i is split into two
    // octets, so i = 257 gives 10.0.1.1.
    for (std::size_t i = 0; i <= kGatewayIpMaxEntries; ++i)
        text += "Ip" + std::to_string(i) + "=10.0." + std::to_string(i / 256) + "." +
                std::to_string(i % 256) + "\r\n";
    // gap.test has no Ip1, so reading stops after Ip0 and Ip2 is never reached.
    text += "[gap.test]\r\nIp0=10.0.0.1\r\nIp2=10.0.0.3\r\n";
    store.writeFile(fileid::kGateways, text);
    EXPECT_EQ(splitMultiString(GatewaySource(store, "big.test").read(gateway::kIps)).size(),
              kGatewayIpMaxEntries);
    EXPECT_EQ(splitMultiString(GatewaySource(store, "gap.test").read(gateway::kIps)),
              std::vector<std::string>{"10.0.0.1"});
}

TEST_F(GatewaysTest, TheEtrnChoicesReadAndWriteTheirPairsOfFlags) {
    GatewaySource source(store, "partner.test");
    // partner.test stores none of the four flag keys, so these two values are the defaults of the
    // ETRN choices.
    EXPECT_EQ(source.read(gateway::kSpoolTo), "UseSpecificHost");
    EXPECT_EQ(source.read(gateway::kIpAnswer), "HonorIps");
    source.write(gateway::kSpoolTo, "UseAnyHost");
    source.write(gateway::kIpAnswer, "IgnoreIps");
    EXPECT_EQ(source.commit(), "");
    // Each choice is stored as a pair of Yes/No keys: the chosen key Yes and the other No.
    for (const auto& [key, value] : {std::pair{"UseSpecificHost", "No"},
                                     {"UseAnyHost", "Yes"},
                                     {"HonorIps", "No"},
                                     {"IgnoreIps", "Yes"}})
        EXPECT_EQ(store.getString("partner.test", key, "", 0, fileid::kGateways), value) << key;
}

}  // namespace
}  // namespace tv
