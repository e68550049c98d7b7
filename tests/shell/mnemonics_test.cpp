// Alt letters: the checker on small windows and menus, then the shell's own dialogs and message
// boxes as they open. The main window's menus are checked with the window (pane_wnd_test), the
// editors with the editor table (app_tests).
#include "support/mnemonics.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

#include "session/logon_info.h"
#include "session/scratch_dir.h"
#include "shell/connect_dialog.h"
#include "shell/qt_prompter.h"
#include "shell/warning_dialog.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

namespace tv {
namespace {

using test::mnemonicClashes;
using test::windowMnemonicClashes;

// Each case expects the letter after a lone ampersand, lower-cased, so "&File" gives 'f'. A
// doubled "&&" is a literal ampersand and is skipped: "SS&L && Certificates" still gives 'l',
// while "Salt && pepper" gives none. An ampersand at the end has no letter after it, so
// "trailing&" gives none, as does the empty text.
TEST(MnemonicCheck, ReadsTheLetterAfterASingleAmpersand) {
    const struct {
        const char* text;
        char letter;  // 0: none
    } cases[] = {{"&File", 'f'},        {"Use this po&rt", 'r'}, {"SS&L && Certificates", 'l'},
                 {"Salt && pepper", 0}, {"trailing&", 0},        {"", 0}};
    // The case's text is streamed after the expectation, so a failure names the label that went
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(test::mnemonicOf(QString::fromLatin1(c.text)),
                  c.letter ? QChar(c.letter) : QChar())
            << c.text;
}

// A label counts only through its buddy, and a hidden control counts not at all. That leaves the
// port label and the check box as the two holders of 'r'.
TEST(MnemonicCheck, FindsVisibleControlsOfAWindowThatShareALetter) {
    QDialog dialog;
    auto* port = new QLineEdit(&dialog);
    (new QLabel(QStringLiteral("Use this po&rt"), &dialog))->setBuddy(port);
    auto* remember = new QCheckBox(QStringLiteral("&Remember these settings"), &dialog);
    new QLabel(QStringLiteral("&Read only"), &dialog);  // without a buddy it takes no letter
    (new QPushButton(QStringLiteral("&Rename"), &dialog))->hide();
    // A clash is reported as the letter, a colon, then the texts sharing it joined by " | ", here
    // in the order the widgets were added.
    EXPECT_EQ(windowMnemonicClashes(dialog),
              std::vector<std::string>{"r: Use this po&rt | &Remember these settings"});

    // Moving the check box to 'm' removes the only clash, so the list comes back empty.
    remember->setText(QStringLiteral("Re&member these settings"));
    EXPECT_TRUE(windowMnemonicClashes(dialog).empty());

    // A bare action with an Alt+R shortcut also takes 'r'. It has no text, so it is reported as
    // "&R (Alt+R)" beside the label.
    auto* accelerator = new QAction(&dialog);
    accelerator->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    EXPECT_EQ(windowMnemonicClashes(dialog),
              std::vector<std::string>{"r: Use this po&rt | &R (Alt+R)"});
}

// The separator does not split the menu into groups, so both "&New" entries clash. The hidden
// "&Next" is left out, so 'n' is listed with two entries, not three.
TEST(MnemonicCheck, FindsVisibleEntriesOfAMenuThatShareALetter) {
    QMenu menu;
    menu.addAction(QStringLiteral("&New list..."));
    menu.addSeparator();
    menu.addAction(QStringLiteral("&New gateway..."));
    menu.addAction(QStringLiteral("&Next"))->setVisible(false);
    EXPECT_EQ(test::menuMnemonicClashes(menu),
              std::vector<std::string>{"n: &New list... | &New gateway..."});
}

// Opens a modal window and collects its clashes as it shows.
std::vector<std::string> clashesWhileOpen(const std::function<void()>& open) {
    // Starts as "not opened", so a window that never turns modal fails the comparison with an
    // empty list instead of passing.
    std::vector<std::string> clashes{"not opened"};
    test::WhileModal<QDialog> inside([&](QDialog& dialog) {
        clashes = windowMnemonicClashes(dialog);
        // Rejecting ends the modal loop that open() started, so the call below returns.
        dialog.reject();
    });
    // Blocks until the dialog has been checked and rejected.
    open();
    return clashes;
}

// Each entry opens one window modally; the message boxes of QtPrompter are QDialogs too, so the
// same collector checks them.
TEST(ShellMnemonics, TheShellsDialogsAndMessageBoxesGiveEachLetterOnce) {
    test::ScratchDir dir;
    test::ScriptedPrompter scripted;
    // Settings and host book live in the scratch directory, so opening the connect dialog reads
    // and writes only there.
    ProgramSettings settings(dir.path() / "TVCONFIG.INI");
    HostBook book(dir.path() / "HOSTS.DAT");
    ConnectWindow connect(nullptr, settings, book, scripted);
    QtPrompter prompter(nullptr);
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"connect dialog",
         [&] {
             SessionInfo session;
             connect.run(session);
         }},
        {"download warning", [] { WarningDialog(nullptr, "Remember").exec(); }},
        {"question", [&] { prompter.ask("Upload configuration changes now?"); }},
        {"choice",
         [&] {
             // The choice's own button labels are checked together with whatever the box adds.
             prompter.choose("Leave?", {"&Upload now", "&Quit without uploading"});
         }},
    };
    // Each window's name follows a failure, so the report says which window had the clash.
    for (const auto& [name, open] : windows)
        EXPECT_EQ(clashesWhileOpen(open), std::vector<std::string>{}) << name;
}

}  // namespace
}  // namespace tv
