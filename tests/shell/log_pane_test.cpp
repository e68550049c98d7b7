// The session log pane: entries split into two columns, the kept maximum, following the newest
// entry, the context menu, tooltips of cut entries, and opening the selected entries in the
// user's editor.
#include "shell/log_pane.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <filesystem>

#include "session/scratch_dir.h"
#include "shell/browse_for_directory.h"
#include "store/file_key_store.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/wait_until.h"

namespace tv {
namespace {

std::string entry(int i) {
    return "2026-01-01 10:00:00: event " + std::to_string(i);
}

// Right-clicks the pane's rows at the point and presses the key in the menu that opens; the
// labels of the entries that were enabled.
QStringList pickFromContextMenu(LogWindow& log, QPoint at, Qt::Key key) {
    QStringList enabled;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        for (const QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
        QTest::keyClick(menu, key);
        if (menu->isVisible()) menu->close();  // the key named a disabled entry
    });
    poll.start(5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, log.viewport()->mapToGlobal(at));
    QApplication::sendEvent(log.viewport(), &click);
    return enabled;
}

bool fullyVisible(const LogWindow& log, const QTreeWidgetItem* item) {
    return log.viewport()->rect().contains(log.visualItemRect(item));
}

TEST(LogEntry, SplitsAtTheFirstColonAndBlank) {
    using Split = std::pair<std::string, std::string>;
    EXPECT_EQ(splitLogEntry("2026-12-12 10:20:30: +OK <12> ready: yes"),
              (Split{"2026-12-12 10:20:30", "+OK <12> ready: yes"}));
    EXPECT_EQ(splitLogEntry("no separator:here"), (Split{"", "no separator:here"}));
    EXPECT_EQ(splitLogEntry(": event"), (Split{"", "event"}));
}

TEST(LogEntry, TheEditorIsVisualThenEditorAsAnArgumentVector) {
    qputenv("VISUAL", "my-editor --wait \"two words\"");
    qputenv("EDITOR", "vi");
    EXPECT_EQ(editorCommand("/tmp/WPP1.TMP"),
              (QStringList{"my-editor", "--wait", "two words", "/tmp/WPP1.TMP"}));
    qunsetenv("VISUAL");
    EXPECT_EQ(editorCommand("/tmp/a b;rm x"), (QStringList{"vi", "/tmp/a b;rm x"}));
    qunsetenv("EDITOR");
    EXPECT_TRUE(editorCommand("/tmp/f").isEmpty());
}

TEST(LogWindow, KeepsTheConfiguredNumberOfNewestEntries) {
    test::FileKeyStore store;
    store.writeFile(0, "[Special]\r\nMaxRouterLines=3\r\nUseTahomaFont=Yes\r\n");
    LogWindow log;
    log.configure(store);
    EXPECT_EQ(log.maxEntries(), 3);
    EXPECT_EQ(log.font().family(), QStringLiteral("Tahoma"));
    for (int i = 1; i <= 5; ++i)
        log.addEntry("2026-01-01 00:00:0" + std::to_string(i) + ": event " + std::to_string(i));
    ASSERT_EQ(log.topLevelItemCount(), 3);
    EXPECT_EQ(log.topLevelItem(0)->text(1), QStringLiteral("event 3"));
    EXPECT_EQ(log.topLevelItem(2)->text(0), QStringLiteral("2026-01-01 00:00:05"));
    EXPECT_EQ(log.headerItem()->text(0), QStringLiteral("Date/Time"));
    EXPECT_EQ(log.headerItem()->text(1), QStringLiteral("Event"));
}

TEST(LogWindow, OpensTheSelectedEntriesInATemporaryFileWithTheEditor) {
    const std::filesystem::path target =
        std::filesystem::path(::testing::TempDir()) / "log_pane_copy";
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    // The "editor" copies the file it is given, so the test sees what was opened.
    qputenv("VISUAL", QByteArray("cp -t ") + target.c_str());
    LogWindow log;
    log.addEntry("2026-01-01 10:00:00: first");
    log.addEntry("2026-01-01 10:00:01: second");
    log.addEntry("third");
    log.topLevelItem(1)->setSelected(true);
    log.topLevelItem(2)->setSelected(true);
    const std::filesystem::path file = log.openSelected();
    qunsetenv("VISUAL");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(file.filename().string().starts_with("WPP"));
    const auto copy = target / file.filename();
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(copy); }));
    std::string text;
    ASSERT_TRUE(test::waitUntil([&] {
        std::ifstream in(copy, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        return !text.empty();
    }));
    EXPECT_EQ(text, "2026-01-01 10:00:01: second\nthird\n");
    std::filesystem::remove(file);
    std::filesystem::remove_all(target);
}

// The newest entry stays in view while the user is at the end; scrolled away, the row the user
// reads stays where it is, also while the oldest rows are dropped.
TEST(LogWindow, FollowsTheNewestEntryUnlessTheUserScrolledAway) {
    test::FileKeyStore store;
    store.writeFile(0, "[Special]\r\nMaxRouterLines=60\r\n");
    LogWindow log;
    log.configure(store);
    log.resize(400, 160);
    log.show();
    for (int i = 0; i < 40; ++i) log.addEntry(entry(i));
    QScrollBar* bar = log.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(fullyVisible(log, log.topLevelItem(39)));

    for (int step = 0; step < 10; ++step) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    ASSERT_GT(log.indexOfTopLevelItem(log.itemAt(0, 0)), 10);
    const QString reading = log.itemAt(0, 0)->text(1);
    for (int i = 40; i < 70; ++i) log.addEntry(entry(i));  // drops the ten oldest
    ASSERT_EQ(log.topLevelItemCount(), 60);
    EXPECT_EQ(log.itemAt(0, 0)->text(1), reading);
    EXPECT_FALSE(fullyVisible(log, log.topLevelItem(59)));

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    log.addEntry(entry(70));
    EXPECT_TRUE(fullyVisible(log, log.topLevelItem(59)));
    EXPECT_EQ(log.topLevelItem(59)->text(1), QStringLiteral("event 70"));
}

// Copy (menu or keys) takes whole selected entries; Save as... writes every entry; Clear empties
// the pane. Without a selection only what needs none is offered.
TEST(LogWindow, TheContextMenuCopiesSavesAndClears) {
    test::ScratchDir dir;
    test::ScriptedPrompter prompter;
    LogWindow log;
    log.setPrompter(prompter);
    log.resize(400, 200);
    log.show();
    for (int i = 0; i < 3; ++i) log.addEntry(entry(i));
    log.addEntry("no date here");
    const QPoint row = log.visualItemRect(log.topLevelItem(1)).center();

    EXPECT_EQ(pickFromContextMenu(log, row, Qt::Key_C),
              (QStringList{"Select &all", "&Save as...", "C&lear"}));
    QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseClick(log.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      log.visualItemRect(log.topLevelItem(3)).center());
    QApplication::clipboard()->clear();
    EXPECT_EQ(pickFromContextMenu(log, row, Qt::Key_C).size(), 5);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("2026-01-01 10:00:00: event 1\nno date here\n"));
    QApplication::clipboard()->clear();
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("2026-01-01 10:00:00: event 1\nno date here\n"));

    const auto saved = dir.path() / "saved.log";
    setNextDirectoryAnswer(saved.string());
    pickFromContextMenu(log, row, Qt::Key_S);
    EXPECT_EQ(test::ScratchDir::read(saved),
              "2026-01-01 10:00:00: event 0\n2026-01-01 10:00:00: event 1\n"
              "2026-01-01 10:00:00: event 2\nno date here\n");
    const auto nowhere = dir.path() / "missing" / "saved.log";
    setNextDirectoryAnswer(nowhere.string());
    pickFromContextMenu(log, row, Qt::Key_S);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter.shown[0].text, "The log could not be written to " + nowhere.string() + ".");

    pickFromContextMenu(log, row, Qt::Key_L);
    EXPECT_EQ(log.topLevelItemCount(), 0);
}

// A cut cell shows its whole entry, as text even where it looks like markup; a cell that fits
// shows nothing.
TEST(LogWindow, ACutEntryShowsWhollyInItsTooltip) {
    LogWindow log;
    log.resize(400, 200);
    log.show();
    log.addEntry("2026-01-01 10:00:00: ok");
    const std::string longEvent = "<b>not bold</b> " + std::string(300, 'x');
    log.addEntry("2026-01-01 10:00:01: " + longEvent);
    const auto hover = [&](int row) {
        const QPoint at = log.visualRect(log.model()->index(row, 1)).center();
        QHelpEvent help(QEvent::ToolTip, at, log.viewport()->mapToGlobal(at));
        QApplication::sendEvent(log.viewport(), &help);
    };
    hover(0);
    EXPECT_FALSE(QToolTip::isVisible());
    hover(1);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().toStdString(),
              "2026-01-01 10:00:01: " + longEvent);
    QToolTip::hideText();
}

// No editor at all: the user is told, and the temporary file does not stay behind.
TEST(LogWindow, WithoutAnEditorItSaysSoAndRemovesTheTemporaryFile) {
    test::ScratchDir temp;
    test::ScriptedPrompter prompter;
    const QByteArray path = qgetenv("PATH"), tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().c_str());
    qputenv("PATH", temp.path().c_str());  // no desktop opener either
    qputenv("VISUAL", "no-such-editor-here");
    LogWindow log;
    log.setPrompter(prompter);
    log.addEntry(entry(1));
    log.topLevelItem(0)->setSelected(true);
    const std::string opened = log.openSelected();
    qunsetenv("VISUAL");
    qputenv("PATH", path);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(opened, "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, LogWindow::kNoEditor);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace tv
