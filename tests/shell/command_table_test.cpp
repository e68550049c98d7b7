// The enabling rules of the main window's commands, as tables over the configuration state.
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace tv {
namespace {

// Test names from the cases' own words.
std::string identifier(std::string_view text) {
    // Joins the alphanumeric characters and upper-cases the first one of each word, leaving the
    // rest as written. For example, "LDAP not installed" becomes "LDAPNotInstalled" and "list
    // selected, not gateway" becomes "ListSelectedNotGateway".
    std::string name;
    bool upper = true;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// The ids of every command in commandTable that isEnabled allows in the given state.
std::set<int> enabledIn(const CommandState& state) {
    std::set<int> ids;
    for (const CommandDef& def : commandTable())
        if (isEnabled(def.id, state)) ids.insert(def.id);
    return ids;
}

// A default state that is changed only to be loaded and to have the given access level.
CommandState loadedAs(AccessLevel access) {
    CommandState s;
    s.loaded = true;
    s.access = access;
    return s;
}

TEST(CommandTable, BeforeConnectOnlyConnectExitHiddenSecurityPagesRetryAndAboutAreEnabled) {
    // A default state is not loaded. Since the sets are compared whole, exactly these eleven
    // commands may be enabled then.
    EXPECT_EQ(enabledIn(CommandState{}),
              (std::set<int>{cmd::Connect, cmd::Exit, cmd::SecurityAuth, cmd::SecurityPopBeforeSmtp,
                             cmd::RetryQueue, cmd::AboutMaker, cmd::AboutProgram,
                             cmd::WindowCascade, cmd::WindowTileHorizontally,
                             cmd::WindowTileVertically, cmd::CheckServerChanges}));
}

// Whether the command is expected to be enabled for an administrator and for a supervisor, each
// with a loaded configuration and otherwise default state.
struct AccessCase {
    int command;
    bool administrator;
    bool supervisor;
};

class AccessRules : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessRules, FollowTheAccessLevel) {
    const AccessCase& c = GetParam();
    SCOPED_TRACE(findCommand(c.command)->hint);
    EXPECT_EQ(isEnabled(c.command, loadedAs(AccessLevel::Administrator)), c.administrator);
    EXPECT_EQ(isEnabled(c.command, loadedAs(AccessLevel::Supervisor)), c.supervisor);
}

// The generated names are built from the numeric id, because an AccessCase carries no text.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, AccessRules,
    ::testing::Values(
        // Open to a supervisor: accounts, aliases, auto responders, queues, sessions.
        AccessCase{cmd::AccountManager, true, true}, AccessCase{cmd::AddressAliases, true, true},
        AccessCase{cmd::AutoResponders, true, true}, AccessCase{cmd::NewAccount, true, true},
        AccessCase{cmd::ImportAccounts, true, true}, AccessCase{cmd::ProcessQueues, true, true},
        AccessCase{cmd::ProcessBad, true, true}, AccessCase{cmd::ProcessRetry, true, true},
        AccessCase{cmd::ToggleMultiFetch, true, true}, AccessCase{cmd::Update, true, true},
        AccessCase{cmd::Reset, true, true}, AccessCase{cmd::AutoGateways, true, true},
        // Administrators only.
        AccessCase{cmd::PrimaryDomain, true, false}, AccessCase{cmd::SecondaryDomains, true, false},
        AccessCase{cmd::SpamBlocker, true, false}, AccessCase{cmd::SecurityShield, true, false},
        AccessCase{cmd::NewAccountDefaults, true, false}, AccessCase{cmd::NewList, true, false},
        AccessCase{cmd::NewGateway, true, false}, AccessCase{cmd::NewCatalog, true, false},
        AccessCase{cmd::ToggleSmtp, true, false}, AccessCase{cmd::ToggleDomainFetch, true, false},
        AccessCase{cmd::Queues, true, false}, AccessCase{cmd::MiscOptions, true, false},
        // Never once loaded, or not without a selection or the content filter.
        AccessCase{cmd::Connect, false, false}, AccessCase{cmd::EditList, false, false},
        AccessCase{cmd::DeleteGateway, false, false}, AccessCase{cmd::ContentFilter, false, false},
        AccessCase{cmd::EnableWarnings, false, false},
        // Always.
        AccessCase{cmd::RetryQueue, true, true}, AccessCase{cmd::SecurityAuth, true, true},
        AccessCase{cmd::Exit, true, true}),
    [](const auto& c) { return "Command" + std::to_string(c.param.command); });

// change is applied to a loaded administrator state, and before and after are the enabled values
// expected on either side of it.
struct ConditionCase {
    const char* what;
    int command;
    void (*change)(CommandState&);
    bool before;  // for an administrator with a loaded configuration
    bool after;
};

class ConditionRules : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionRules, FollowTheirCondition) {
    const ConditionCase& c = GetParam();
    SCOPED_TRACE(c.what);
    CommandState state = loadedAs(AccessLevel::Administrator);
    EXPECT_EQ(isEnabled(c.command, state), c.before);
    c.change(state);
    EXPECT_EQ(isEnabled(c.command, state), c.after);
}

// Names come from identifier on each case's text, so these texts must stay distinct and must
// contain some alphanumeric character.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ConditionRules,
    ::testing::Values(
        ConditionCase{"gateway selected", cmd::EditGateway,
                      [](CommandState& s) { s.selectedKind = SelectedKind::Gateway; }, false, true},
        ConditionCase{"list selected, not gateway", cmd::DeleteGateway,
                      [](CommandState& s) { s.selectedKind = SelectedKind::MailingList; }, false,
                      false},
        ConditionCase{"list selected", cmd::DeleteList,
                      [](CommandState& s) { s.selectedKind = SelectedKind::MailingList; }, false,
                      true},
        ConditionCase{"catalog selected", cmd::EditCatalog,
                      [](CommandState& s) { s.selectedKind = SelectedKind::Catalog; }, false, true},
        ConditionCase{"supervisor with a gateway selected", cmd::EditGateway,
                      [](CommandState& s) {
                          s.selectedKind = SelectedKind::Gateway;
                          s.access = AccessLevel::Supervisor;
                      },
                      false, true},
        ConditionCase{"supervisor with a list selected", cmd::EditList,
                      [](CommandState& s) {
                          s.selectedKind = SelectedKind::MailingList;
                          s.access = AccessLevel::Supervisor;
                      },
                      false, false},
        ConditionCase{"content filter installed", cmd::ContentFilter,
                      [](CommandState& s) { s.cfilterExists = true; }, false, true},
        ConditionCase{"content filter, supervisor", cmd::AntivirusSettings,
                      [](CommandState& s) {
                          s.cfilterExists = true;
                          s.access = AccessLevel::Supervisor;
                      },
                      false, true},
        ConditionCase{"warning switched off", cmd::EnableWarnings,
                      [](CommandState& s) { s.downloadWarningOn = false; }, false, true},
        ConditionCase{"LDAP not installed", cmd::ToggleLdap,
                      [](CommandState& s) { s.ldapInstalled = false; }, true, false},
        ConditionCase{"AntiVirus not installed", cmd::ToggleAntivirus,
                      [](CommandState& s) { s.avInstalled = false; }, true, false},
        ConditionCase{"Helmweb not installed", cmd::ToggleHelmweb,
                      [](CommandState& s) { s.helmwebInstalled = false; }, true, false},
        ConditionCase{"Helmweb not installed leaves Quillweb", cmd::ToggleQuillweb,
                      [](CommandState& s) { s.helmwebInstalled = false; }, true, true},
        ConditionCase{"unloaded", cmd::Update, [](CommandState& s) { s.loaded = false; }, true,
                      false}),
    [](const auto& c) { return identifier(c.param.what); });

// Even in a state that was never loaded, turning the warning off makes EnableWarnings available.
TEST(CommandTable, WarningsCanBeSwitchedOnAgainBeforeAnyDownload) {
    CommandState state;
    state.downloadWarningOn = false;
    EXPECT_TRUE(isEnabled(cmd::EnableWarnings, state));
}

// Ids must be unique, every hint non-empty and any non-empty key unique. Every menu id except
// kSeparator must name a declared command with a label, and no command may appear in the menus
// twice.
TEST(CommandTable, IdsAndKeysAreUniqueAndEveryMenuEntryIsDeclared) {
    std::set<int> ids;
    std::set<std::string_view> keys;
    for (const CommandDef& def : commandTable()) {
        EXPECT_TRUE(ids.insert(def.id).second) << def.id;
        EXPECT_FALSE(def.hint.empty()) << def.id;
        if (!def.keys.empty()) {
            EXPECT_TRUE(keys.insert(def.keys).second) << def.keys;
        }
    }
    std::set<int> shown;
    for (const MenuDef& menu : menuTable())
        for (int id : menu.commands) {
            if (id == kSeparator) continue;
            ASSERT_NE(findCommand(id), nullptr) << id;
            EXPECT_FALSE(findCommand(id)->label.empty()) << id;
            EXPECT_TRUE(shown.insert(id).second) << "shown twice: " << id;
        }
    // A command with a label has a menu entry, and one without is reached otherwise.
    for (const CommandDef& def : commandTable())
        EXPECT_EQ(shown.count(def.id) == 1, !def.label.empty()) << def.id;
}

TEST(CommandTable, KeepsTheLabelsAndAcceleratorsOfTheMenus) {
    struct Expected {
        int id;
        std::string label, keys;
    };
    // An empty label means the command has no menu entry. SecurityAuth and SecurityPopBeforeSmtp
    // are reached only through their keys.
    const Expected expected[] = {
        {cmd::Update, "&Update", ""},
        {cmd::SecondaryDomains, "Se&condary domains...", "Alt+F2"},
        {cmd::AntivirusSettings, "Anti&Virus settings...", "Ctrl+A"},
        {cmd::SecurityAuth, "", "Alt+S"},
        {cmd::SecurityPopBeforeSmtp, "", "Ctrl+S"},
        {cmd::DeleteCatalog, "Delete catal&og...", "Ctrl+F4"},
        {cmd::RetryQueue, "Re&try settings...", "Ctrl+F7"},
        {cmd::Exit, "E&xit", ""},
        {cmd::ProcessRetry, "Pr&ocess retry queue", "Ctrl+F10"},
        {cmd::AboutMaker, "A&bout Exampleco...", ""},
    };
    for (const Expected& e : expected) {
        const CommandDef* def = findCommand(e.id);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->label, e.label);
        EXPECT_EQ(def->keys, e.keys);
    }
    // The hint is the text that the access tests print with SCOPED_TRACE.
    EXPECT_EQ(findCommand(cmd::Update)->hint, "Update remote site with altered configuration");
}

}  // namespace
}  // namespace tv
