#pragma once
// Every command of the main window: its id, menu label, accelerator, status-line hint and
// enabling rule, and the menus that show them. Whether a command is enabled is a pure function
// of the configuration state, so the rules are checked without widgets.
#include <span>
#include <string_view>

#include "session/session_mode.h"

namespace tv {

namespace cmd {
// Sessions and the program.
inline constexpr int Connect = 321;
inline constexpr int Update = 322;
inline constexpr int Reset = 323;
inline constexpr int EnableWarnings = 325;
inline constexpr int Exit = 908;
// Server switches.
inline constexpr int ToggleSmtp = 430;
inline constexpr int TogglePop = 431;
inline constexpr int ToggleMultiFetch = 432;
inline constexpr int ToggleDomainFetch = 433;
inline constexpr int ToggleQuillweb = 435;
inline constexpr int ToggleHelmweb = 437;
inline constexpr int ToggleImap = 439;
inline constexpr int ToggleLdap = 443;
inline constexpr int ToggleAntivirus = 444;
// Queues.
inline constexpr int ProcessQueues = 418;
inline constexpr int ProcessBad = 420;
inline constexpr int ProcessRetry = 423;
// Editors.
inline constexpr int PrimaryDomain = 300;
inline constexpr int SecondaryDomains = 303;
inline constexpr int AutoResponders = 306;
inline constexpr int AddressAliases = 307;
inline constexpr int SecurityShield = 308;
inline constexpr int EventScheduling = 309;
inline constexpr int RasDialup = 311;
inline constexpr int DomainFetch = 312;
inline constexpr int RelayControl = 313;
inline constexpr int IpCache = 314;
inline constexpr int PriorityMail = 315;
inline constexpr int MiscOptions = 317;
inline constexpr int PublicFolders = 326;
inline constexpr int SecurityScreening = 328;
inline constexpr int NewAccountDefaults = 330;
inline constexpr int SpamBlocker = 331;
inline constexpr int RetryQueue = 334;
inline constexpr int ContentFilter = 341;
inline constexpr int HeaderTranslation = 342;
inline constexpr int Queues = 343;
inline constexpr int AntivirusSettings = 344;
inline constexpr int SecurityAuth = 346;
inline constexpr int SecurityPopBeforeSmtp = 347;
inline constexpr int AccountManager = 378;
inline constexpr int NewAccount = 379;
inline constexpr int ImportAccounts = 383;
inline constexpr int NewGateway = 393;
inline constexpr int EditGateway = 394;
inline constexpr int DeleteGateway = 395;
inline constexpr int AutoGateways = 396;
inline constexpr int NewList = 400;
inline constexpr int EditList = 401;
inline constexpr int DeleteList = 402;
inline constexpr int NewCatalog = 410;
inline constexpr int EditCatalog = 411;
inline constexpr int DeleteCatalog = 412;
// Sent by the anti-virus side of the content filter: request an anti-virus update.
inline constexpr int UpdateAntivirus = 941;
inline constexpr int AboutMaker = 2013;
// The frame's and the application's own entries.
inline constexpr int AboutProgram = 5001;
inline constexpr int ViewHelp = 5002;
inline constexpr int UsingHelp = 5003;
inline constexpr int WindowCascade = 5010;
inline constexpr int WindowTileHorizontally = 5011;
inline constexpr int WindowTileVertically = 5012;
inline constexpr int WindowArrangeIcons = 5013;
// Menu entries that have no action in this program.
inline constexpr int DisconnectGhost = 5020;
inline constexpr int RestartTervane = 5021;
inline constexpr int BandwidthThrottling = 5022;
inline constexpr int SpamFilter = 5023;
inline constexpr int SslCertificates = 5024;
inline constexpr int SiteUsagePolicy = 5025;
inline constexpr int ToggleGroupWare = 5026;
// The program's own settings.
inline constexpr int CheckServerChanges = 5140;
// The review of changes before an Update, and the snapshots of past downloads and updates.
inline constexpr int ReviewChanges = 5030;
inline constexpr int History = 5031;
}  // namespace cmd

// What the item selected in the "Tools" tree is, by the command it carries.
enum class SelectedKind { None, Gateway, MailingList, Catalog };

// Everything the enabling rules look at.
struct CommandState {
    bool loaded = false;
    AccessLevel access = AccessLevel::None;
    bool cfilterExists = false;  // the content filter program is installed
    bool downloadWarningOn = true;
    SelectedKind selectedKind = SelectedKind::None;
    bool ldapInstalled = true;
    bool avInstalled = true;
    bool helmwebInstalled = true;
};

// Enabling rule: every condition whose bit is set must hold; no bit means always.
namespace rule {
inline constexpr unsigned Always = 0;
inline constexpr unsigned NotLoaded = 1u << 0;   // N
inline constexpr unsigned Loaded = 1u << 1;      // L
inline constexpr unsigned Admin = 1u << 2;       // A: loaded and administrator
inline constexpr unsigned Filter = 1u << 3;      // F: loaded and the content filter installed
inline constexpr unsigned WarningOff = 1u << 4;  // W
inline constexpr unsigned SelGateway = 1u << 5;  // S gateway
inline constexpr unsigned SelList = 1u << 6;     // S list
inline constexpr unsigned SelCatalog = 1u << 7;  // S catalog
inline constexpr unsigned LdapInstalled = 1u << 8;
inline constexpr unsigned AvInstalled = 1u << 9;
inline constexpr unsigned HelmwebInstalled = 1u << 10;
inline constexpr unsigned Never = 1u << 11;  // a menu entry without an action here
}  // namespace rule

struct CommandDef {
    int id;
    std::string_view label;  // with its mnemonic; empty for a command without a menu entry
    std::string_view keys;   // accelerator in portable key-sequence text; empty for none
    std::string_view hint;   // the status-line text
    unsigned rule;
    bool checkable;  // shows a server switch or a program setting as a check mark
};

std::span<const CommandDef> commandTable();
// Null for an id the table does not hold.
const CommandDef* findCommand(int id);

bool ruleAllows(unsigned rule, const CommandState& state);
// False for an unknown id.
bool isEnabled(int id, const CommandState& state);

// The menu bar: each menu lists command ids in order, kSeparator between groups.
inline constexpr int kSeparator = 0;
struct MenuDef {
    std::string_view title;
    std::span<const int> commands;
};
std::span<const MenuDef> menuTable();

}  // namespace tv
