// The history window: a snapshot compared with the work directory, then put back into it.
#include "shell/history_dialog.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "shell/change_set_view.h"
#include "support/main_window_site.h"
#include "support/modal.h"

namespace tv {
namespace {

// Main window fixture; download() leaves one snapshot labelled "download".
class HistoryDialogTest : public test::MainWindowSite {};

TEST_F(HistoryDialogTest, ASnapshotIsComparedWithTheWorkAndRestored) {
    makeWindow();
    download();
    const auto alias = work("Alias.dat");
    std::string downloaded;
    ASSERT_TRUE(readWholeFile(alias, downloaded));
    // Appending a line makes the work differ from the snapshot; an empty result means the atomic
    // replace succeeded.
    ASSERT_TRUE(replaceFileAtomically(alias, downloaded + "late = edit\r\n").empty());

    // The single scripted answer confirms the restore.
    prompter.answers = {true};  // restore: yes
    // whileOpen runs the command and the callback while the dialog is shown, returning whether the
    // dialog opened at all.
    const bool opened = test::whileOpen<HistoryDialog>(
        [&] { return window->runCommand(cmd::History); },
        [&](HistoryDialog& history) {
            QTreeWidget& list = history.snapshots();
            ASSERT_EQ(list.topLevelItemCount(), 1);
            // Column 2 holds the snapshot's label.
            EXPECT_EQ(list.topLevelItem(0)->text(2).toStdString(), "download");
            list.setCurrentItem(list.topLevelItem(0));
            history.findChild<QPushButton*>(QStringLiteral("compareWithWork"))->click();
            // The comparison lists the added line, prefixed with "+", in column 1 of the change
            // tree.
            const auto found =
                history.changes().findItems(QStringLiteral("+ late = edit"), Qt::MatchRecursive, 1);
            EXPECT_EQ(found.size(), 1);
            auto* restore = history.findChild<QPushButton*>(QStringLiteral("restore"));
            ASSERT_TRUE(restore->isEnabled());
            restore->click();
            // After restoring, the comparison is shown again and the difference is gone.
            EXPECT_TRUE(history.changes()
                            .findItems(QStringLiteral("+ late = edit"), Qt::MatchRecursive, 1)
                            .isEmpty());
        });
    EXPECT_TRUE(opened);
    std::string now;
    ASSERT_TRUE(readWholeFile(alias, now));
    EXPECT_EQ(now, downloaded);
    // The restored work differs from what the server has, so it counts as not uploaded.
    EXPECT_TRUE(window->changesNotUploaded());
}

}  // namespace
}  // namespace tv
