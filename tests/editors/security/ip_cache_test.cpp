// "IP Cache": what a new cache or no-cache entry becomes as tables of cases, and both pages
// through the sheet with clicks.
#include "editors/security/ip_cache_editor.h"

#include "editors/security/relay_trusts.h"
#include "editors/security/spam_blocker_cache.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/entry_clicks.h"
#include "support/list_cases.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

TEST(IpCacheLists, ANewEntryIsCheckedAndBecomesOneLine) {
    struct Case {
        bool cache;
        Lines before;
        Lines typed;
        Lines after;
        std::string message;  // shown, or empty for none
    };
    const std::string badDomain(kNotADomainName);
    const std::string badAddress(kNotACacheAddress);
    const std::string noDomain =
        "You must enter a domain name first.\r\n\r\nClick 'Ok' to continue";
    const std::string noAddress =
        "You must enter the domain's IP address.\r\n\r\nClick 'Ok' to continue";
    // A second entry for a domain is refused with this text, in any case and even with another
    // address.
    const std::string twice =
        "That domain is already in the IP cache.  Edit its entry to change its address."
        "\r\n\r\nClick 'Ok' to continue";
    const Lines cached = {"isp.example = 192.0.2.250"};
    // Both fields are trimmed. A sub-domain of a cached domain is a different entry. A missing
    // domain is reported before a missing address. A space or '*' in the domain, or a '*' or 256
    // in the address, is refused. No-cache entries have one field, and a repeat in other case is
    // dropped without a message, unlike the cache.
    const Case cases[] = {
        {true, {}, {"isp.example", "192.0.2.250"}, cached, ""},
        {true, {}, {" isp.example ", " 192.0.2.250 "}, cached, ""},
        {true, cached, {"ISP.example", "192.0.2.9"}, cached, twice},
        {true,
         cached,
         {"mx.isp.example", "192.0.2.9"},
         {"isp.example = 192.0.2.250", "mx.isp.example = 192.0.2.9"},
         ""},
        {true, {}, {"", "192.0.2.250"}, {}, noDomain},
        {true, {}, {"isp.example", ""}, {}, noAddress},
        {true, {}, {"isp example", "192.0.2.250"}, {}, badDomain},
        {true, {}, {"*.isp.example", "192.0.2.250"}, {}, badDomain},
        {true, {}, {"isp.example", "192.0.2.*"}, {}, badAddress},
        {true, {}, {"isp.example", "192.0.2.256"}, {}, badAddress},
        {false, {}, {"dyn.example.net"}, {"dyn.example.net"}, ""},
        {false, {"dyn.example.net"}, {"DYN.example.net"}, {"dyn.example.net"}, ""},
        {false, {}, {""}, {}, noDomain},
        {false, {}, {"dyn=example"}, {}, badDomain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        test::expectAdding(c.cache ? toListConfig(ipCacheConfig()) : toListConfig(noCacheConfig()),
                           c.before, c.typed, c.after, c.message);
    }
}

class IpCacheTest : public ::testing::Test {
  protected:
    // If act leaves the sheet open it is rejected, so openIpCache can return.
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        test::WhileModal<MyPropertySheet> inside([&](MyPropertySheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("IP Cache"));
            act(sheet);
            if (sheet.isVisible()) sheet.reject();
        });
        return openIpCache(*context);
    }
    std::string file(int id) { return store.readFile(id); }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(IpCacheTest, EntriesAddedOnBothPagesAreWrittenOnOk) {
    store.writeFile(fileid::kIPCache, "# mine\r\nisp.example = 192.0.2.250\r\n");
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        // A cache line shows as its domain and address joined by " | ".
        EXPECT_EQ(test::shownRows(sheet), (Lines{"isp.example | 192.0.2.250"}));
        EXPECT_TRUE(test::addEntry(sheet, {"partner.example.com", "198.51.100.25"}));
        // The second page has its own list; what is added there goes only to the no-cache file.
        test::openTab(sheet, QStringLiteral("No-Cache List"));
        EXPECT_TRUE(test::addEntry(sheet, {"dyn.example.net"}));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // The rewrite puts the cache file's header in place of the hand comment.
    EXPECT_EQ(file(fileid::kIPCache), std::string(kIpCacheFile.header) +
                                          "isp.example = 192.0.2.250\r\n"
                                          "partner.example.com = 198.51.100.25\r\n");
    // The no-cache file did not exist and is created with its own header.
    EXPECT_EQ(file(fileid::kNoCache), std::string(kNoCacheFile.header) + "dyn.example.net\r\n");
}

TEST_F(IpCacheTest, AnUnchangedOkLeavesBothFilesByteForByte) {
    // LF endings, no spaces, a trailing blank line, and a no-cache file without its header: all of
    // it survives an unchanged OK, even after the second page was opened.
    const std::string cache = "# mine\nisp.example=192.0.2.250\n\n";
    const std::string never = "dyn.example.net\r\n";
    store.writeFile(fileid::kIPCache, cache);
    store.writeFile(fileid::kNoCache, never);
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("No-Cache List"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kIPCache), cache);
    EXPECT_EQ(file(fileid::kNoCache), never);
}

}  // namespace
}  // namespace tv
