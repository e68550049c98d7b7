// "Connect To Tervane" driven as the administrator would: what it shows when it opens, what OK
// accepts, refuses and remembers.
#include "shell/connect_dialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "platform/profile.h"
#include "session/scratch_dir.h"
#include "shell/browse_for_directory.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

namespace tv {
namespace {

// Fixture that builds a settings file and a host book inside a scratch directory, then a
// ConnectWindow over them. Each test opens the dialog through run and reads the session, settings,
// book and prompter afterwards.
class ConnectDialogTest : public ::testing::Test {
  protected:
    ConnectDialogTest()
        : settings(dir.path() / "TVCONFIG.INI"),
          book(dir.path() / "HOSTS.DAT"),
          dialog(nullptr, settings, book, prompter) {}

    // Looks up a child widget by object name. A missing widget records a non-fatal failure naming
    // it, and the pointer is still returned, so it may be null.
    template <typename W>
    W* field(const char* name) {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* host() { return field<QComboBox>("host"); }
    QLineEdit* edit(const char* name) { return field<QLineEdit>(name); }

    // Runs the dialog; `act` runs once it is open and must end it (accept or reject).
    bool run(const std::function<void()>& act) {
        // The helper is set up before dialog.run so that act gets its turn once the ConnectWindow
        // is open. The tests read run's result as true after accept and false after reject.
        test::WhileModal<ConnectWindow> inside([&](ConnectWindow&) { act(); });
        return dialog.run(session);
    }

    // Fills every field with fixed values (logon admin, password s3cret, port 8500). Only the host
    // and the version vary, because those are what the empty-host and version tests probe.
    void fill(const std::string& hostText, const std::string& version) {
        host()->setEditText(QString::fromStdString(hostText));
        edit("logon")->setText(QStringLiteral("admin"));
        edit("password")->setText(QStringLiteral("s3cret"));
        edit("port")->setText(QStringLiteral("8500"));
        edit("version")->setText(QString::fromStdString(version));
    }

    // Members are built in declaration order. dir exists before settings and book take paths
    // inside it, and the dialog is built last from the settings, book and prompter it is given.
    test::ScratchDir dir;
    // Collects each message the dialog shows in shown. The tests compare each entry's caption and
    // text, and count the entries.
    test::ScriptedPrompter prompter;
    ProgramSettings settings;
    HostBook book;
    ConnectWindow dialog;
    SessionInfo session;
};

// zeta.test is remembered first and alpha.test second, and alpha.test is the last host in
// settings. The dialog must still open on alpha.test, list it first, and fill in alpha's own
// values.
TEST_F(ConnectDialogTest, OpensOnTheLastHostWithItsRememberedValues) {
    book.remember("zeta.test", {"zed", "pw-z", "4000", "6.8.5", ""});
    book.remember("alpha.test", {"al", "pw-a", "3002", "7.0.0", "first\r\nsecond"});
    settings.setRemoteHost("alpha.test");
    const bool ok = run([&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect To Tervane"));
        EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(),
                  QStringLiteral("Tervane Host Information"));
        ASSERT_EQ(host()->count(), 2);
        EXPECT_EQ(host()->itemText(0), QStringLiteral("alpha.test"));
        EXPECT_EQ(host()->currentText(), QStringLiteral("alpha.test"));
        EXPECT_EQ(edit("logon")->text(), QStringLiteral("al"));
        EXPECT_EQ(edit("password")->echoMode(), QLineEdit::Password);
        // The notes were remembered with "\r\n" and are shown with "\n".
        EXPECT_EQ(field<QPlainTextEdit>("notes")->toPlainText(), QStringLiteral("first\nsecond"));
        EXPECT_TRUE(field<QCheckBox>("remember")->isChecked());
        // Choosing another host from the list fills in its values at once.
        host()->setCurrentIndex(1);
        // setCurrentIndex on a QComboBox does not emit textActivated, because Qt emits that signal
        // only for a user's choice. The test therefore emits it by hand, the way a pick from the
        // list would.
        emit host()->textActivated(host()->itemText(1));
        EXPECT_EQ(edit("logon")->text(), QStringLiteral("zed"));
        EXPECT_EQ(edit("port")->text(), QStringLiteral("4000"));
        dialog.reject();
    });
    EXPECT_FALSE(ok);
    // Cancelling shows no message.
    EXPECT_TRUE(prompter.shown.empty());
}

// The host book carried to another home from the dialog: the hosts go, their passwords stay.
TEST_F(ConnectDialogTest, HostsAreExportedAndImportedWithoutPasswords) {
    // The entry carries password pw-a and notes with "\r\n". After the export and the import, the
    // notes must arrive unchanged and the password must arrive empty.
    book.remember("alpha.test", {"al", "pw-a", "3002", "7.0.0", "first\r\nsecond"});
    const std::filesystem::path file = dir.path() / "hosts.csv";
    // A second book and dialog stand for the other home. The book's directory is created before
    // anything is written there, and both dialogs share the one settings object.
    HostBook other(dir.path() / "other" / "HOSTS.DAT");
    std::filesystem::create_directory(dir.path() / "other");
    ConnectWindow otherDialog(nullptr, settings, other, prompter);
    // Clicks the first button whose text, including its & accelerator marker, matches. If no
    // button matches, it records a failure instead.
    const auto press = [](ConnectWindow& window, const QString& text) {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == text) return button->click();
        ADD_FAILURE() << text.toStdString();
    };
    // Set before each press, so that the export writes to the same file path that the import then
    // reads.
    setNextDirectoryAnswer(file.string());
    press(dialog, QStringLiteral("E&xport hosts..."));
    setNextDirectoryAnswer(file.string());
    press(otherDialog, QStringLiteral("&Import hosts..."));
    // One message for the export, with its count and path, and one for the import, with its count.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text,
              "1 hosts were written to " + file.string() + ", without their passwords.");
    EXPECT_EQ(prompter.shown[1].text, "1 hosts were remembered.");
    // The imported host shows in the other dialog's host list at once, without reopening it.
    ASSERT_EQ(otherDialog.findChild<QComboBox*>(QStringLiteral("host"))->count(), 1);
    const HostEntry imported = other.entry("alpha.test");
    EXPECT_EQ(imported.logon, "al");
    EXPECT_EQ(imported.version, "7.0.0");
    EXPECT_EQ(imported.notes, "first\r\nsecond");
    EXPECT_EQ(imported.password, "");
}

// Walks the focus chain once round from the host box, keeping each expected field the first time
// it is met. Other widgets, such as the buttons, are skipped, so only the relative order of these
// fields is checked.
TEST_F(ConnectDialogTest, TabVisitsTheFieldsInReadingOrder) {
    const std::vector<QString> expected{"host",    "logon", "password", "port",
                                        "version", "notes", "remember"};
    std::vector<QString> visited;
    QWidget* first = host();
    QWidget* w = first;
    do {
        if (std::find(expected.begin(), expected.end(), w->objectName()) != expected.end() &&
            std::find(visited.begin(), visited.end(), w->objectName()) == visited.end())
            visited.push_back(w->objectName());
        // nextInFocusChain follows the tab order across every widget of the window. The loop ends
        // when it returns to the host box.
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(visited, expected);
}

TEST_F(ConnectDialogTest, OkHandsOverTheValuesAndRemembersTheHost) {
    const bool ok = run([&] {
        fill("mail.example.test", "6.8.5");
        field<QPlainTextEdit>("notes")->setPlainText(QStringLiteral("line one\nline two"));
        dialog.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(session.host, "mail.example.test");
    EXPECT_EQ(session.logon, "admin");
    EXPECT_EQ(session.password, "s3cret");
    EXPECT_EQ(session.port, "8500");
    EXPECT_EQ(settings.remoteHost(), "mail.example.test");
    const HostEntry remembered = book.entry("mail.example.test");
    EXPECT_EQ(remembered.password, "s3cret");
    // Notes typed with "\n" are stored with "\r\n", the reverse of the conversion seen when the
    // dialog opens.
    EXPECT_EQ(remembered.notes, "line one\r\nline two");
    // Stored scrambled, never in clear.
    EXPECT_EQ(
        profile::getString(dir.path() / "HOSTS.DAT", "mail.example.test", "Pass").find("s3cret"),
        std::string::npos);
}

// With remember unchecked, OK still hands the host to the session. It also clears the remembered
// remote host and removes the host from the book, which leaves the book empty.
TEST_F(ConnectDialogTest, OkWithRememberOffForgetsTheHost) {
    book.remember("old.test", {"x", "y", "3002", "6.8.5", ""});
    settings.setRemoteHost("old.test");
    ASSERT_TRUE(run([&] {
        field<QCheckBox>("remember")->setChecked(false);
        dialog.accept();
    }));
    EXPECT_EQ(session.host, "old.test");
    EXPECT_EQ(settings.remoteHost(), "");
    EXPECT_TRUE(book.hosts().empty());
}

TEST_F(ConnectDialogTest, VersionChecksKeepTheDialogOpenOrCancelTheSession) {
    bool stayedOpen = false;
    EXPECT_FALSE(run([&] {
        fill("h.test", "7.1");
        dialog.accept();
        // isVisible, read right after accept, tells whether accept closed the dialog. reject then
        // ends the run, which is why run returns false.
        stayedOpen = dialog.isVisible();
        dialog.reject();
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, "Minimum version must be 4.0.0.");

    // 4.0.0 passes the minimum-version check but is below 6.8.5. This time accept ends the run
    // with false, so the session is cancelled instead of the dialog staying open.
    EXPECT_FALSE(run([&] {
        fill("h.test", "4.0.0");
        dialog.accept();
    }));
    // The count carries over from the first run because the prompter is a fixture member, so the
    // new message is entry 1.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text,
              "This version of TVConfig can only connect to Tervane v6.8.5 or higher.");
}

TEST_F(ConnectDialogTest, AnEmptyHostKeepsTheDialogOpenWithoutAMessage) {
    bool stayedOpen = false;
    // An empty host is refused without any message, unlike a bad version or port.
    EXPECT_FALSE(run([&] {
        fill("", "6.8.5");
        dialog.accept();
        stayedOpen = dialog.isVisible();
        dialog.reject();
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(prompter.shown.empty());
}

// Typed as the user would: a port the socket cannot take keeps the dialog open with its reason,
// and nothing is remembered; a good one then goes through.
TEST_F(ConnectDialogTest, APortOutsideOneTo65535KeepsTheDialogOpen) {
    bool stayedOpen = false;
    EXPECT_TRUE(run([&] {
        fill("h.test", "6.8.5");
        QLineEdit* port = edit("port");
        port->clear();
        // keyClicks sends each character as a key event. The outcome shows that Return in the
        // field acts as OK: 70000 is refused with kPortRefused, and 3002 later ends the run with
        // true.
        QTest::keyClicks(port, QStringLiteral("70000"));
        QTest::keyClick(port, Qt::Key_Return);
        stayedOpen = dialog.isVisible();
        port->clear();
        QTest::keyClicks(port, QStringLiteral("3002"));
        QTest::keyClick(port, Qt::Key_Return);
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, kPortRefused);
    // Only the accepted second port reaches the session and the book.
    EXPECT_EQ(session.port, "3002");
    EXPECT_EQ(book.entry("h.test").port, "3002");
}

TEST_F(ConnectDialogTest, APrefillReplacesTheRememberedValuesOnce) {
    book.remember("127.0.0.1", {"someone", "old", "3002", "6.8.5", ""});
    settings.setRemoteHost("127.0.0.1");
    dialog.setPrefill({"127.0.0.1", "40001", "admin", "secret"});
    ASSERT_TRUE(run([&] { dialog.accept(); }));
    EXPECT_EQ(session.port, "40001");
    EXPECT_EQ(session.logon, "admin");
    EXPECT_EQ(session.password, "secret");
    // On the second run the prefill is used up, and port 40001 comes from the book. Editing it to
    // 3002 and then cancelling must store nothing.
    run([&] {
        EXPECT_EQ(edit("port")->text(), QStringLiteral("40001"));  // remembered meanwhile
        edit("port")->setText(QStringLiteral("3002"));
        dialog.reject();
    });
    run([&] {
        // 40001 again: the cancelled edit left no trace, and the prefill did not come back.
        EXPECT_EQ(edit("port")->text(), QStringLiteral("40001"));
        dialog.reject();
    });
}

}  // namespace
}  // namespace tv
