// The session log pane: entries split into two columns, the kept maximum, and opening the
// selected entries in the user's editor.
#include "shell/log_pane.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_key_store.h"
#include "support/qt_application.h"
#include "support/wait_until.h"

namespace tv {
namespace {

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

}  // namespace
}  // namespace tv
