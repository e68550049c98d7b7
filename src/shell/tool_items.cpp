/*
 * Builds the tool pane's two trees as plain TreeNode values, reading the key store, its settings
 * and the work directory on every call, with nothing cached between calls. readToolsContent
 * gathers the primary domain, the gateway sections, the catalog names and the list names.
 * toolsTree turns that content into items whose command says which editor each one opens, and the
 * access level decides which items appear. statsTree assembles three fixed top-level nodes:
 * statistics, queued mail and servers. selectedKindOf maps an item's command back to the kind of
 * thing it stands for.
 */
#include "shell/tool_items.h"

#include <algorithm>

#include "platform/file_names.h"
#include "shell/group_list.h"
#include "shell/host_statistics.h"
#include "store/file_ids.h"
#include "store/key_store.h"
#include "store/settings.h"

namespace tv {

namespace {

// Makes a node that runs its own command, with one child per name, and every child carries
// childCommand. For example, "Mailing Lists" opens NewList and each list address under it opens
// EditList. An empty names vector gives a node with no children.
TreeNode parent(std::string text, int command, const std::vector<std::string>& names,
                int childCommand) {
    TreeNode node{std::move(text), command, {}};
    for (const std::string& name : names) node.children.push_back({name, childCommand, {}});
    return node;
}

// Each name returned here becomes a catalog child item that opens EditCatalog.
std::vector<std::string> catalogNames(const std::filesystem::path& workDir) {
    return baseNamesMatching(workDir, "*.cat");
}

std::string activity(bool on) {
    return on ? "active" : "inactive";
}

// "<label>active" or "<shortName>: not installed".
TreeNode serverLine(KeyStore& store, const ServerSwitches& switches, ServerSwitch which,
                    const std::string& label, const std::string& shortName) {
    const SwitchDef& def = switchDef(which);
    // Installation is checked before the switch is read, so a server that is not installed never
    // shows as active or inactive. Its line opens nothing, like every other line built here.
    if (!serverInstalled(store, def.installed)) return {shortName + ": not installed", 0, {}};
    // The switch is looked up by its ServerSwitch. For example, the label "LDAP server: " with the
    // switch on gives "LDAP server: active".
    return {label + activity(switches[which]), 0, {}};
}

// The port lines under SMTP, POP and IMAP.
TreeNode mailServer(KeyStore& store, const ServerSwitches& switches, ServerSwitch which,
                    const std::string& label, Setting port, Setting sslPort) {
    Settings settings(store);
    // The label also serves as the short name. The port lines below are added whether or not the
    // server is installed.
    TreeNode node = serverLine(store, switches, which, label, label);
    // The plain port is read as a number. The SSL port and the bound IP are shown as the stored
    // text.
    node.children.push_back({"Port: " + std::to_string(settings.getInt(port)), 0, {}});
    // The SSL port line appears only when SSL and SSL ports are both enabled.
    if (settings.getBool(Setting::SSLEnableSSL) && settings.getBool(Setting::SSLEnableSSLPorts))
        node.children.push_back({"Port (SSL): " + settings.get(sslPort), 0, {}});
    if (settings.getBool(Setting::DomainBindToIP))
        node.children.push_back({"Bound to IP: " + settings.get(Setting::DomainDomainIP), 0, {}});
    return node;
}

// The account count comes from the caller. The list count is the number of names groupListNames
// returns for the work directory. Each host statistic then adds one "label: value" line, in the
// order it is returned.
TreeNode statistics(const std::filesystem::path& workDir, int accountCount) {
    TreeNode node{"Statistics", 0, {}};
    node.children.push_back({"Accounts: " + std::to_string(accountCount), 0, {}});
    node.children.push_back(
        {"Mailing lists: " + std::to_string(groupListNames(workDir).size()), 0, {}});
    for (const HostStatistic& s : hostStatistics(workDir))
        node.children.push_back({s.label + ": " + s.value, 0, {}});
    return node;
}

TreeNode queuedMail(KeyStore& store) {
    struct Queue {
        Setting counter;
        const char* label;
        int command;
    };
    // Fixed order of the six queue lines. Only the retry queue carries a command of its own.
    static constexpr Queue kQueues[] = {
        {Setting::QueueCountsRemote, "Remote queue: ", 0},
        {Setting::QueueCountsLocal, "Local queue: ", 0},
        {Setting::QueueCountsRetry, "Retry queue: ", cmd::RetryQueue},
        {Setting::QueueCountsLan, "LAN queue: ", 0},
        {Setting::QueueCountsRaw, "RAW queue: ", 0},
        {Setting::QueueCountsBad, "Bad queue: ", 0},
    };
    Settings settings(store);
    // The node opens the queue settings, its retry line the retry settings.
    TreeNode node{"Queued mail", cmd::Queues, {}};
    for (const Queue& q : kQueues) {
        // A negative counter is shown as zero. For example, -1 gives "Retry queue: 0".
        const int count = std::max(0, settings.getInt(q.counter));
        node.children.push_back({q.label + std::to_string(count), q.command, {}});
    }
    return node;
}

TreeNode servers(KeyStore& store, const ServerSwitches& sw) {
    TreeNode node{"Servers", 0, {}};
    auto& lines = node.children;
    // The servers are listed in a fixed order: the three mail servers with their port lines, then
    // the single-line servers, then AntiVirus and GroupWare.
    lines.push_back(mailServer(store, sw, ServerSwitch::Smtp,
                               "SMTP server(s): ", Setting::PortsSMTPIn, Setting::PortsSSLSMTP));
    lines.push_back(mailServer(store, sw, ServerSwitch::Pop, "POP server(s): ", Setting::PortsPOPIn,
                               Setting::PortsSSLPOP));
    lines.push_back(mailServer(store, sw, ServerSwitch::Imap,
                               "IMAP server(s): ", Setting::PortsIMAPIn, Setting::PortsSSLIMAP));
    lines.push_back(serverLine(store, sw, ServerSwitch::DomainFetch, "DomainFetch: ", ""));
    lines.push_back(serverLine(store, sw, ServerSwitch::MultiFetch, "MultiFetch: ", ""));
    lines.push_back(serverLine(store, sw, ServerSwitch::Helmweb, "Helmweb: ", "Helmweb"));
    lines.push_back(serverLine(store, sw, ServerSwitch::Quillweb, "Quillweb: ", ""));
    lines.push_back(serverLine(store, sw, ServerSwitch::Ldap, "LDAP server: ", "LDAP"));

    TreeNode antivirus = serverLine(store, sw, ServerSwitch::AntiVirus, "AntiVirus: ", "AntiVirus");
    // The engine lines are added only under an installed AntiVirus. The line itself was already
    // built by serverLine, which checks installation separately.
    if (serverInstalled(store, switchDef(ServerSwitch::AntiVirus).installed)) {
        static constexpr std::pair<Setting, const char*> kEngine[] = {
            {Setting::VirusScannerEngineVersion, "AV engine version: "},
            {Setting::VirusScannerEngineDate, "AV engine date: "},
            {Setting::VirusScannerDBCount, "AV known viruses: "},
            {Setting::VirusScannerDBLastUpdate, "AV last virus update: "},
        };
        Settings settings(store);
        for (const auto& [field, label] : kEngine)
            antivirus.children.push_back({label + settings.get(field), 0, {}});
    }
    lines.push_back(std::move(antivirus));
    // The program has no GroupWare switch: an installed GroupWare is not run from here.
    lines.push_back({serverInstalled(store, Setting::TransferGWEnablerInstalled)
                         ? "GroupWare: inactive"
                         : "GroupWare: not installed",
                     0,
                     {}});
    return node;
}

}  // namespace

std::vector<TreeNode> toolsTree(const ToolsContent& c) {
    // With no access the result is empty, so the pane shows no Tools items at all.
    if (c.access == AccessLevel::None) return {};
    // The domain's own text gets the suffix, so "example.com" is shown as "example.com (Primary
    // domain)".
    TreeNode domain{c.primaryDomain + kPrimaryDomainSuffix, cmd::PrimaryDomain, {}};
    domain.children = {
        {"Auto responders", cmd::AutoResponders, {}},
        {"Address aliases", cmd::AddressAliases, {}},
        {kAccountsItem, cmd::AccountManager, {}},
        parent("Mailing Lists", cmd::NewList, c.lists, cmd::EditList),
    };
    TreeNode gateways = parent("Gateways", cmd::NewGateway, c.gateways, cmd::EditGateway);
    // Every level other than Administrator gets only the domain and the gateways. An administrator
    // also gets the flat list of editors and the catalogs. Auto responders and address aliases
    // then appear both under the domain and at the top level, each with the same command.
    if (c.access != AccessLevel::Administrator) return {std::move(domain), std::move(gateways)};
    return {
        std::move(domain),
        {"Secondary domains", cmd::SecondaryDomains, {}},
        {"Public folders", cmd::PublicFolders, {}},
        {"Address suppression", cmd::SecurityScreening, {}},
        {"IP shield", cmd::SecurityShield, {}},
        {"Spam blocker", cmd::SpamBlocker, {}},
        {"Relay control", cmd::RelayControl, {}},
        {"Address aliases", cmd::AddressAliases, {}},
        {"Header translations", cmd::HeaderTranslation, {}},
        {"Auto responders", cmd::AutoResponders, {}},
        {"IP cache", cmd::IpCache, {}},
        {"Scheduler", cmd::EventScheduling, {}},
        {"RAS settings", cmd::RasDialup, {}},
        {"DomainFetch Settings", cmd::DomainFetch, {}},
        {"Content filter", cmd::ContentFilter, {}},
        {"Priority mail", cmd::PriorityMail, {}},
        {"Account Templates", cmd::NewAccountDefaults, {}},
        std::move(gateways),
        parent("Catalogs", cmd::NewCatalog, c.catalogs, cmd::EditCatalog),
    };
}

// Only the child commands of gateways, lists and catalogs name a selection. Their parent items
// (NewGateway, NewList, NewCatalog) and every other command give None.
SelectedKind selectedKindOf(int command) {
    switch (command) {
        case cmd::EditGateway:
            return SelectedKind::Gateway;
        case cmd::EditList:
            return SelectedKind::MailingList;
        case cmd::EditCatalog:
            return SelectedKind::Catalog;
        default:
            return SelectedKind::None;
    }
}

ToolsContent readToolsContent(KeyStore& store, const std::filesystem::path& workDir,
                              AccessLevel access) {
    ToolsContent c;
    c.access = access;
    c.primaryDomain = Settings(store).get(Setting::DomainDomainName);
    // The gateway names are the section names of the store's gateway file, in the order the store
    // returns them.
    c.gateways = store.sectionNames(fileid::kGateways);
    c.catalogs = catalogNames(workDir);
    c.lists = groupListNames(workDir);
    return c;
}

std::vector<TreeNode> statsTree(KeyStore& store, const ServerSwitches& switches,
                                const std::filesystem::path& workDir, int accountCount) {
    // The three top-level nodes appear in this order under the Stats tab.
    return {statistics(workDir, accountCount), queuedMail(store), servers(store, switches)};
}

}  // namespace tv
