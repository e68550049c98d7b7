// The content of the tool pane's trees, built from the settings without widgets.
#include "shell/tool_items.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_key_store.h"

namespace tv {
namespace {

// Returns the first node with that text, or null if there is none. The pointer is into the vector
// and lives only as long as the vector does.
const TreeNode* child(const std::vector<TreeNode>& nodes, const std::string& text) {
    for (const TreeNode& n : nodes)
        if (n.text == text) return &n;
    return nullptr;
}

std::vector<std::string> texts(const std::vector<TreeNode>& nodes) {
    std::vector<std::string> out;
    for (const TreeNode& n : nodes) out.push_back(n.text);
    return out;
}

// There is one gateway, one catalog and one list, so every branch of the tree has a child to
// check.
ToolsContent content(AccessLevel access) {
    ToolsContent c;
    c.access = access;
    c.primaryDomain = "example.test";
    c.gateways = {"partner.test"};
    c.catalogs = {"Public"};
    c.lists = {"Staff@example.test"};
    return c;
}

// An administrator gets the primary domain with its four editors in this order. Gateway, catalog
// and setting nodes follow at the top level.
TEST(ToolsTree, AnAdministratorSeesEveryEditorWithItsCommand) {
    const auto tree = toolsTree(content(AccessLevel::Administrator));
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front().text, "example.test (Primary domain)");
    EXPECT_EQ(tree.front().command, cmd::PrimaryDomain);
    EXPECT_EQ(texts(tree.front().children),
              (std::vector<std::string>{"Auto responders", "Address aliases", "Accounts",
                                        "Mailing Lists"}));
    const TreeNode* lists = child(tree.front().children, "Mailing Lists");
    ASSERT_EQ(lists->children.size(), 1u);
    EXPECT_EQ(lists->children[0].command, cmd::EditList);
    // The Gateways node itself opens a new gateway, while each of its children edits an existing
    // one.
    const TreeNode* gateways = child(tree, "Gateways");
    ASSERT_NE(gateways, nullptr);
    EXPECT_EQ(gateways->command, cmd::NewGateway);
    EXPECT_EQ(gateways->children.at(0).text, "partner.test");
    EXPECT_EQ(gateways->children.at(0).command, cmd::EditGateway);
    const TreeNode* catalogs = child(tree, "Catalogs");
    ASSERT_NE(catalogs, nullptr);
    EXPECT_EQ(catalogs->children.at(0).command, cmd::EditCatalog);
    EXPECT_EQ(child(tree, "RAS settings")->command, cmd::RasDialup);
    EXPECT_EQ(child(tree, "Account Templates")->command, cmd::NewAccountDefaults);
}

// A supervisor sees the domain and gateway nodes only. No access at all gives an empty tree.
TEST(ToolsTree, ASupervisorSeesOnlyTheDomainItemsAndGateways) {
    const auto tree = toolsTree(content(AccessLevel::Supervisor));
    EXPECT_EQ(texts(tree), (std::vector<std::string>{"example.test (Primary domain)", "Gateways"}));
    EXPECT_TRUE(toolsTree(content(AccessLevel::None)).empty());
}

// Commands that edit a named item map to that item's kind, while NewGateway maps to None.
TEST(ToolsTree, TheSelectionKindIsTheCommandOfTheItem) {
    EXPECT_EQ(selectedKindOf(cmd::EditGateway), SelectedKind::Gateway);
    EXPECT_EQ(selectedKindOf(cmd::EditList), SelectedKind::MailingList);
    EXPECT_EQ(selectedKindOf(cmd::EditCatalog), SelectedKind::Catalog);
    EXPECT_EQ(selectedKindOf(cmd::NewGateway), SelectedKind::None);
}

class StatsTree : public ::testing::Test {
  protected:
    std::vector<TreeNode> build(const ServerSwitches& switches) {
        // The directory passed does not exist, and 7 is the account count, shown as "Accounts: 7".
        return statsTree(store, switches, std::filesystem::path(::testing::TempDir()) / "none", 7);
    }
    test::FileKeyStore store;
};

TEST_F(StatsTree, ShowsQueueCountsAndServerLinesWithTheirDetails) {
    // Queue keys left out of the section show as 0.
    store.writeFile(72, "[QueueCounts]\r\nRemote=12\r\nLocal=3\r\nBad=1\r\n");
    // SSL is on but no SSL port key is set, so the SMTP line shows 465. BindToIP adds the address
    // line.
    store.writeFile(0,
                    "[Transfer]\r\nLDAPServerInstalled=No\r\nGWEnablerInstalled=No\r\n"
                    "[Ports]\r\nSMTPIn=2525\r\n[SSL]\r\nEnableSSL=Yes\r\nEnableSSLPorts=Yes\r\n"
                    "[Domain]\r\nBindToIP=Yes\r\nDomainIP=192.0.2.5\r\n");
    // The 80-digit count is cut to 59 digits when shown.
    store.writeFile(
        47, "[VirusScanner]\r\nEngineVersion=4.12.0\r\nDBCount=" + std::string(80, '9') + "\r\n");
    // Only SMTP and AntiVirus are switched on. LDAP and GroupWare read "not installed" from the
    // Installed keys of the transfer section rather than from a switch.
    ServerSwitches sw;
    sw[ServerSwitch::Smtp] = true;
    sw[ServerSwitch::AntiVirus] = true;
    const auto tree = build(sw);
    EXPECT_EQ(texts(tree), (std::vector<std::string>{"Statistics", "Queued mail", "Servers"}));
    EXPECT_EQ(child(tree, "Statistics")->children.at(0).text, "Accounts: 7");
    EXPECT_EQ(texts(child(tree, "Queued mail")->children),
              (std::vector<std::string>{"Remote queue: 12", "Local queue: 3", "Retry queue: 0",
                                        "LAN queue: 0", "RAW queue: 0", "Bad queue: 1"}));
    const auto& servers = child(tree, "Servers")->children;
    EXPECT_EQ(texts(servers),
              (std::vector<std::string>{"SMTP server(s): active", "POP server(s): inactive",
                                        "IMAP server(s): inactive", "DomainFetch: inactive",
                                        "MultiFetch: inactive", "Helmweb: inactive",
                                        "Quillweb: inactive", "LDAP: not installed",
                                        "AntiVirus: active", "GroupWare: not installed"}));
    EXPECT_EQ(texts(servers[0].children), (std::vector<std::string>{"Port: 2525", "Port (SSL): 465",
                                                                    "Bound to IP: 192.0.2.5"}));
    // There are four detail lines, and the third holds the known-virus count.
    const auto& engine = child(servers, "AntiVirus: active")->children;
    ASSERT_EQ(engine.size(), 4u);
    EXPECT_EQ(engine[0].text, "AV engine version: 4.12.0");
    EXPECT_EQ(engine[2].text, "AV known viruses: " + std::string(59, '9'));
}

// readServerSwitches takes each switch from its Enable key and treats a missing key as on. It
// turns off a server that is marked not installed, and it reads DomainFetch from that server's own
// file.
TEST_F(StatsTree, ReadsTheSwitchesOfADownloadWithUninstalledServersOff) {
    store.writeFile(0,
                    "[Transfer]\r\nEnableSmtpServer=No\r\nEnableLDAPServer=Yes\r\n"
                    "LDAPServerInstalled=No\r\nEnableHelmwebServer=Yes\r\n");
    store.writeFile(41, "[DomainFetch]\r\nUseDomainFetch=Yes\r\n");
    const ServerSwitches sw = readServerSwitches(store);
    EXPECT_FALSE(sw[ServerSwitch::Smtp]);
    EXPECT_TRUE(sw[ServerSwitch::Pop]);  // default Yes
    EXPECT_FALSE(sw[ServerSwitch::Ldap]);
    EXPECT_TRUE(sw[ServerSwitch::Helmweb]);
    EXPECT_TRUE(sw[ServerSwitch::DomainFetch]);
}

}  // namespace
}  // namespace tv
