/*
 * Holds one static table describing every main-window command, plus arrays that arrange those
 * commands into the menu bar. Enabling is computed by ruleAllows from a rule bitmask and a
 * CommandState, without touching widgets, and isEnabled adds the lookup by id. Menus list ids with
 * kSeparator between groups, so the order of kCommands has no effect on menu order. Commands with
 * an empty label appear in no menu array; they are reached only through their id or their keys.
 */
#include "shell/command_table.h"

#include <algorithm>

namespace tv {

namespace {

using namespace rule;

// Each entry gives id, label, accelerator, hint, rule and checkable. A rule of Never keeps an
// entry visible but always disabled, and checkable marks server switches and program settings that
// show a check mark.
constexpr CommandDef kCommands[] = {
    {cmd::Connect, "&Connect...", "", "Connect to a Tervane host and download its configuration",
     NotLoaded, false},
    {cmd::Update, "&Update", "", "Update remote site with altered configuration", Loaded, false},
    {cmd::Reset, "&Reset", "", "Discard the downloaded configuration and start again", Loaded,
     false},
    {cmd::EnableWarnings, "&Enable warnings", "",
     "Show the reminder about offline editing after each download again", WarningOff, false},
    {cmd::Exit, "E&xit", "", "Quit TVConfig", Always, false},

    {cmd::ToggleSmtp, "Enable SMTP server(s)", "", "Switch the host's SMTP server(s) on or off",
     Admin, true},
    {cmd::TogglePop, "Enable POP server(s)", "", "Switch the host's POP server(s) on or off", Admin,
     true},
    {cmd::ToggleImap, "Enable IMAP server(s)", "", "Switch the host's IMAP server(s) on or off",
     Admin, true},
    {cmd::ToggleLdap, "Enable LDAP server(s)", "", "Switch the host's LDAP server(s) on or off",
     Admin | LdapInstalled, true},
    {cmd::ToggleAntivirus, "Enable AntiVirus server", "",
     "Switch the host's AntiVirus server on or off", Admin | AvInstalled, true},
    {cmd::ToggleDomainFetch, "Enable DomainFetch server", "",
     "Switch the host's DomainFetch mail collection on or off", Admin, true},
    {cmd::ToggleMultiFetch, "Enable MultiFetch server", "",
     "Switch the host's MultiFetch mail collection on or off", Loaded, true},
    {cmd::ToggleHelmweb, "Enable Helmweb server", "", "Switch the host's Helmweb server on or off",
     Admin | HelmwebInstalled, true},
    {cmd::ToggleQuillweb, "Enable Quillweb server", "",
     "Switch the host's Quillweb server on or off", Admin, true},
    {cmd::ToggleGroupWare, "Enable GroupWare server", "", "Not available from TVConfig", Never,
     false},

    {cmd::ProcessQueues, "&Process local and remote queue", "F9",
     "Have the host deliver the mail waiting in its local and remote queues now", Loaded, false},
    {cmd::ProcessBad, "P&rocess bad message queue", "Ctrl+F9",
     "Have the host try the messages of its bad message queue again", Loaded, false},
    {cmd::ProcessRetry, "Pr&ocess retry queue", "Ctrl+F10",
     "Have the host retry the messages of its retry queue now", Loaded, false},
    {cmd::DisconnectGhost, "&Disconnect Ghost", "", "Not available from TVConfig", Never, false},
    {cmd::RestartTervane, "R&estart Tervane", "", "Not available from TVConfig", Never, false},
    {cmd::UpdateAntivirus, "", "", "Have the host update its anti-virus definitions", Loaded,
     false},

    {cmd::PrimaryDomain, "&Primary domain...", "F2",
     "Edit the primary domain and the server's main settings", Admin, false},
    {cmd::SecondaryDomains, "Se&condary domains...", "Alt+F2",
     "Add, edit and remove the secondary domains", Admin, false},
    {cmd::HeaderTranslation, "&Header translation...", "Alt+F6",
     "Edit the header translations and their exceptions", Admin, false},
    {cmd::IpCache, "&IP cache...", "Alt+F5", "Edit the IP cache and the hosts never cached", Admin,
     false},
    {cmd::EventScheduling, "&Event scheduling...", "F6",
     "Edit when the host processes its queues and runs its events", Admin, false},
    {cmd::RasDialup, "&RAS dialup / dialdown...", "F7", "Edit the dial-up networking settings",
     Admin, false},
    {cmd::DomainFetch, "Do&mainFetch mail collection...", "F8",
     "Edit how the host collects a domain's mail from another server", Admin, false},
    {cmd::PriorityMail, "Pri&ority mail...", "Alt+F3",
     "Edit the senders and subjects whose mail is delivered first", Admin, false},
    {cmd::MiscOptions, "Miscellaneo&us options...", "Alt+O",
     "Edit timeouts, sessions, ports and other server options", Admin, false},
    {cmd::Queues, "&Queues...", "Ctrl+F6",
     "Show the host's queues and statistics; edit the queue directories and the log window", Admin,
     false},
    {cmd::RetryQueue, "Re&try settings...", "Ctrl+F7", "Edit how undeliverable mail is retried",
     Always, false},
    {cmd::AntivirusSettings, "Anti&Virus settings...", "Ctrl+A",
     "Run the content filter program's anti-virus settings", Filter, false},
    {cmd::ContentFilter, "Conte&nt filter...", "Ctrl+F5",
     "Run the content filter program on the downloaded configuration", Filter, false},
    {cmd::BandwidthThrottling, "Bandwidth Throttling...", "", "Not available from TVConfig", Never,
     false},

    {cmd::SpamBlocker, "&Spam blocker...", "Alt+P", "Edit the spam blocker lists and settings",
     Admin, false},
    {cmd::RelayControl, "&Relay / Trusts / Tarpit / Reverse lookups...", "Alt+F1",
     "Edit relaying, trusted hosts, tarpitting and reverse lookups", Admin, false},
    {cmd::SecurityScreening, "&Address suppression / IP screening / Host screening...", "F4",
     "Edit suppressed addresses and screened IP addresses and hosts", Admin, false},
    {cmd::SecurityShield, "IP s&hielding / AUTH / POP Before SMTP...", "Ctrl+F8",
     "Edit IP shielding, SMTP authentication and POP before SMTP", Admin, false},
    {cmd::SecurityAuth, "", "Alt+S", "Edit SMTP authentication", Always, false},
    {cmd::SecurityPopBeforeSmtp, "", "Ctrl+S", "Edit POP before SMTP", Always, false},
    {cmd::SpamFilter, "Spam &filter...", "", "Not available from TVConfig", Never, false},
    {cmd::SslCertificates, "SS&L && Certificates...", "", "Not available from TVConfig", Never,
     false},
    {cmd::SiteUsagePolicy, "Site &usage policy...", "", "Not available from TVConfig", Never,
     false},

    {cmd::AccountManager, "&Account manager...", "Alt+M",
     "Browse, find, edit and delete the accounts", Loaded, false},
    {cmd::NewAccountDefaults, "Ne&w account defaults...", "Alt+F10",
     "Edit the settings that new accounts start with", Admin, false},
    {cmd::AddressAliases, "Address a&liases...", "F3", "Edit the address aliases", Loaded, false},
    {cmd::AutoResponders, "A&uto responders...", "Alt+F9", "Edit the auto responders", Loaded,
     false},
    {cmd::NewAccount, "&New account...", "Alt+N", "Create a new account", Loaded, false},
    {cmd::ImportAccounts, "Import accounts from a comma delimited &text file...", "",
     "Create accounts from the lines of a comma delimited text file", Loaded, false},

    {cmd::NewList, "&New list...", "Ctrl+N", "Create a new mailing list", Admin, false},
    {cmd::EditList, "&Edit list...", "Ctrl+E", "Edit the selected mailing list", Admin | SelList,
     false},
    {cmd::DeleteList, "&Delete list...", "Ctrl+D", "Delete the selected mailing list",
     Admin | SelList, false},
    {cmd::AutoGateways, "&Automatic gateway creation...", "Alt+G",
     "Edit how the host creates gateways by itself", Loaded, false},
    {cmd::NewGateway, "New &gateway...", "Alt+B", "Create a new domain gateway", Admin, false},
    {cmd::EditGateway, "Edi&t gateway...", "Alt+K", "Edit the selected domain gateway",
     Loaded | SelGateway, false},
    {cmd::DeleteGateway, "Delete gate&way...", "Alt+V", "Delete the selected domain gateway",
     Loaded | SelGateway, false},
    {cmd::NewCatalog, "New &catalog...", "Ctrl+F2", "Create a new file catalog", Admin, false},
    {cmd::EditCatalog, "Ed&it catalog...", "Ctrl+F3", "Edit the selected file catalog",
     Admin | SelCatalog, false},
    {cmd::DeleteCatalog, "Delete catal&og...", "Ctrl+F4", "Delete the selected file catalog",
     Admin | SelCatalog, false},
    {cmd::PublicFolders, "", "", "Edit the public folders", Admin, false},

    {cmd::WindowCascade, "&Cascade", "", "Put the panes back in their first arrangement", Always,
     false},
    {cmd::WindowTileHorizontally, "Ti&le horizontally", "", "Show the panes one above the other",
     Always, false},
    {cmd::WindowTileVertically, "&Tile vertically", "", "Show the panes side by side", Always,
     false},
    {cmd::WindowArrangeIcons, "Arrange &icons", "", "No pane is minimised in this window", Never,
     false},

    {cmd::ViewHelp, "&View help...", "", "No help file is installed with TVConfig", Never, false},
    {cmd::UsingHelp, "&Using help...", "", "No help file is installed with TVConfig", Never, false},
    {cmd::AboutMaker, "A&bout Exampleco...", "", "Open the maker's web site", Always, false},
    {cmd::AboutProgram, "&About Tervane...", "", "Show the program's version", Always, false},
    {cmd::CheckServerChanges, "Check the server for changes &before Update", "",
     "Merge what changed on the host since the download before uploading (off for slow links)",
     Always, true},
    {cmd::ReviewChanges, "Re&view changes...", "",
     "List what an Update would change on the remote site, and put things back", Loaded, false},
    {cmd::History, "&History...", "",
     "Compare or restore the configurations of earlier downloads and updates", Loaded, false},
};

// In each menu array, kSeparator (0) splits groups. Every other value must be an id held by
// kCommands for findCommand to resolve it.
constexpr int kFileMenu[] = {
    cmd::Connect, cmd::Update,         cmd::ReviewChanges,      cmd::History, cmd::Reset,
    kSeparator,   cmd::EnableWarnings, cmd::CheckServerChanges, kSeparator,   cmd::Exit};
// Server switches come first, then queue commands, then entries that have no action here.
constexpr int kServerMenu[] = {cmd::ToggleSmtp,       cmd::TogglePop,       cmd::ToggleImap,
                               cmd::ToggleLdap,       cmd::ToggleAntivirus, cmd::ToggleDomainFetch,
                               cmd::ToggleMultiFetch, cmd::ToggleHelmweb,   cmd::ToggleQuillweb,
                               cmd::ToggleGroupWare,  kSeparator,           cmd::ProcessQueues,
                               cmd::ProcessBad,       cmd::ProcessRetry,    kSeparator,
                               cmd::DisconnectGhost,  cmd::RestartTervane};
// The settings editors are grouped as domain and server settings, queues and retries, content
// filter entries, and throttling.
constexpr int kSettingsMenu[] = {cmd::PrimaryDomain,
                                 cmd::SecondaryDomains,
                                 cmd::HeaderTranslation,
                                 cmd::IpCache,
                                 cmd::EventScheduling,
                                 cmd::RasDialup,
                                 cmd::DomainFetch,
                                 cmd::PriorityMail,
                                 cmd::MiscOptions,
                                 kSeparator,
                                 cmd::Queues,
                                 cmd::RetryQueue,
                                 kSeparator,
                                 cmd::AntivirusSettings,
                                 cmd::ContentFilter,
                                 kSeparator,
                                 cmd::BandwidthThrottling};
// Editors come first; entries without an action here follow the separator.
constexpr int kSecurityMenu[] = {cmd::SpamBlocker,     cmd::RelayControl,   cmd::SecurityScreening,
                                 cmd::SecurityShield,  kSeparator,          cmd::SpamFilter,
                                 cmd::SslCertificates, cmd::SiteUsagePolicy};
// The account browser and defaults come first, then aliases and responders, then account creation
// and import.
constexpr int kAccountsMenu[] = {cmd::AccountManager, cmd::NewAccountDefaults, kSeparator,
                                 cmd::AddressAliases, cmd::AutoResponders,     kSeparator,
                                 cmd::NewAccount,     cmd::ImportAccounts};
// Mailing lists, gateways and catalogs each form a group of three or more entries.
constexpr int kListsMenu[] = {cmd::NewList,     cmd::EditList,      cmd::DeleteList,
                              kSeparator,       cmd::AutoGateways,  cmd::NewGateway,
                              cmd::EditGateway, cmd::DeleteGateway, kSeparator,
                              cmd::NewCatalog,  cmd::EditCatalog,   cmd::DeleteCatalog};
// The window arrangement commands, with no separator between them.
constexpr int kWindowMenu[] = {cmd::WindowCascade, cmd::WindowTileHorizontally,
                               cmd::WindowTileVertically, cmd::WindowArrangeIcons};
// Help entries come before the about entries.
constexpr int kHelpMenu[] = {cmd::ViewHelp, cmd::UsingHelp, kSeparator, cmd::AboutMaker,
                             cmd::AboutProgram};

// Alt+S belongs to the SMTP authentication page, so the Server menu takes another letter.
constexpr MenuDef kMenus[] = {
    {"&File", kFileMenu},         {"Se&rver", kServerMenu},     {"Se&ttings", kSettingsMenu},
    {"Se&curity", kSecurityMenu}, {"&Accounts", kAccountsMenu}, {"&Lists", kListsMenu},
    {"&Window", kWindowMenu},     {"&Help", kHelpMenu},
};

// Each selection bit requires the matching selected kind. With no selection bit set, any selection
// passes, including None.
bool selectionAllows(unsigned rules, SelectedKind kind) {
    if ((rules & SelGateway) && kind != SelectedKind::Gateway) return false;
    if ((rules & SelList) && kind != SelectedKind::MailingList) return false;
    if ((rules & SelCatalog) && kind != SelectedKind::Catalog) return false;
    return true;
}

}  // namespace

// The span refers to the static array, so it stays valid for the program's lifetime.
std::span<const CommandDef> commandTable() {
    return kCommands;
}

// A linear scan that returns the first entry with the id. The pointer refers into static storage
// and never dangles.
const CommandDef* findCommand(int id) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const CommandDef& c) { return c.id == id; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

// Each set bit is checked in turn and the first one that fails returns false; rule 0 (Always)
// passes every check. For example, EditList has Admin|SelList: a loaded administrator session with
// a mailing list selected passes, but with a gateway selected it fails in selectionAllows.
bool ruleAllows(unsigned rules, const CommandState& s) {
    // Never is checked first so that no other bit can enable the entry.
    if (rules & Never) return false;
    // NotLoaded commands such as Connect turn off once a configuration is loaded.
    if ((rules & NotLoaded) && s.loaded) return false;
    // Admin and Filter both imply Loaded, so all three share this one test.
    if ((rules & (Loaded | Admin | Filter)) && !s.loaded) return false;
    // Any level other than Administrator fails, including None.
    if ((rules & Admin) && s.access != AccessLevel::Administrator) return false;
    // The content filter commands also need the filter program to be present.
    if ((rules & Filter) && !s.cfilterExists) return false;
    // EnableWarnings is offered only while the download warning is switched off.
    if ((rules & WarningOff) && s.downloadWarningOn) return false;
    // The three installation flags default to true in CommandState, so these checks only fail when
    // a caller clears a flag.
    if ((rules & LdapInstalled) && !s.ldapInstalled) return false;
    if ((rules & AvInstalled) && !s.avInstalled) return false;
    if ((rules & HelmwebInstalled) && !s.helmwebInstalled) return false;
    // The selection test comes last, after every state condition has passed.
    return selectionAllows(rules, s.selectedKind);
}

// An unknown id has no definition and is reported as disabled.
bool isEnabled(int id, const CommandState& state) {
    const CommandDef* def = findCommand(id);
    return def && ruleAllows(def->rule, state);
}

// Menus appear in this array's order, from File through Help.
std::span<const MenuDef> menuTable() {
    return kMenus;
}

}  // namespace tv
