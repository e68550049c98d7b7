/*
 * Shows the snapshots found under the home directory in a tree, one row each, and acts on the rows
 * selected. Each row stores its index into list_, and selected() maps those indexes back to
 * Snapshot values sorted by number. Buttons are enabled by selection count, and each handler
 * checks the count again before it reads anything. Comparisons go to the change-set view below the
 * tree. Restore asks through the prompter, writes the snapshot into the work directory, calls the
 * restored callback, then compares that snapshot with the work directory.
 */
#include "shell/history_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "session/prompter.h"
#include "shell/change_set_view.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"

namespace tv {

namespace {

constexpr int kIndexRole = Qt::UserRole;  // the snapshot's place in the list

QPushButton* button(const char* label, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(label), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

HistoryDialog::HistoryDialog(QWidget* parent, std::filesystem::path home,
                             std::filesystem::path workDir, Prompter& prompter,
                             std::function<void()> restored)
    : QDialog(parent),
      home_(std::move(home)),
      workDir_(std::move(workDir)),
      prompter_(prompter),
      restored_(std::move(restored)),
      list_(listSnapshots(home_)),
      snapshots_(new QTreeWidget(this)),
      changes_(new ChangeSetView(this)),
      compareWork_(button("Compare with &work", "compareWithWork", this)),
      compareTwo_(button("Compare the &two", "compareTwo", this)),
      restore_(button("&Restore", "restore", this)) {
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(QStringLiteral("History"));
    snapshots_->setObjectName(QStringLiteral("snapshots"));
    snapshots_->setRootIsDecorated(false);
    // ExtendedSelection lets Ctrl and Shift clicks pick the two rows that "Compare the two" needs.
    snapshots_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    snapshots_->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Time"),
                                 QStringLiteral("Kind"), QStringLiteral("Host"),
                                 QStringLiteral("Logon"), QStringLiteral("Size")});
    snapshots_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Snapshot& s = list_[i];
        auto* item = new QTreeWidgetItem(
            snapshots_, {QString::number(s.number), toQString(s.time),
                         QString::fromLatin1(snapshotKindName(s.kind)), toQString(s.host),
                         toQString(s.logon), QStringLiteral("%1 bytes").arg(s.bytes)});
        // The row stores the index, not the snapshot; selected() looks it up in list_, which is
        // filled once in the constructor and not changed afterwards, so the indexes stay valid.
        item->setData(0, kIndexRole, static_cast<int>(i));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    for (QPushButton* b : {compareWork_, compareTwo_, restore_})
        buttons->addButton(b, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(compareWork_, &QPushButton::clicked, this, &HistoryDialog::compareWithWork);
    connect(compareTwo_, &QPushButton::clicked, this, &HistoryDialog::compareTwo);
    connect(restore_, &QPushButton::clicked, this, &HistoryDialog::restore);
    connect(snapshots_, &QTreeWidget::itemSelectionChanged, this, &HistoryDialog::refreshButtons);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(snapshots_);
    split->addWidget(changes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addWidget(buttons);
    resize(760, 560);
    // Runs once here so every action button starts disabled, since nothing is selected yet.
    refreshButtons();
}

std::vector<Snapshot> HistoryDialog::selected() const {
    std::vector<Snapshot> chosen;
    for (const QTreeWidgetItem* item : snapshots_->selectedItems())
        chosen.push_back(list_[static_cast<std::size_t>(item->data(0, kIndexRole).toInt())]);
    // Selection order follows the user's clicks; sorting by number makes compareTwo always pass
    // the lower-numbered snapshot first, whichever row was clicked first.
    std::sort(chosen.begin(), chosen.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.number < b.number; });
    return chosen;
}

void HistoryDialog::refreshButtons() {
    const std::size_t count = snapshots_->selectedItems().size();
    compareWork_->setEnabled(count == 1);
    restore_->setEnabled(count == 1);
    compareTwo_->setEnabled(count == 2);
}

void HistoryDialog::compareWithWork() {
    const auto chosen = selected();
    // The button is disabled for any other count, but restore also calls this method, so the count
    // is checked again.
    if (chosen.size() != 1) return;
    changes_->showComparison(
        tv::compareWithWork(chosen.front(), workDir_),
        "Snapshot " + std::to_string(chosen.front().number) + " could not be read");
}

void HistoryDialog::compareTwo() {
    const auto chosen = selected();
    if (chosen.size() != 2) return;
    changes_->showComparison(compareSnapshots(chosen[0], chosen[1]),
                             "The snapshots could not be read");
}

void HistoryDialog::restore() {
    const auto chosen = selected();
    if (chosen.size() != 1) return;
    const Snapshot& s = chosen.front();
    if (!prompter_.ask("Put snapshot " + std::to_string(s.number) + " (" +
                       snapshotKindName(s.kind) + " of " + s.host + ", " + s.time +
                       ") back into the work directory?\r\n\r\nThe changes made since are "
                       "lost unless they are uploaded first."))
        return;
    // A non-empty message means the restore failed; then the callback is not run and the
    // comparison view is left as it was.
    if (const std::string error = restoreSnapshot(s, workDir_); !error.empty()) {
        prompter_.fail(error);
        return;
    }
    restored_();
    // Runs after restored_ so the comparison reads the work directory as the snapshot left it.
    compareWithWork();
}

void HistoryDialog::showEvent(QShowEvent* event) {
    // Centred each time the dialog is shown, before the base class handles the event.
    centreOnParent(*this);
    QDialog::showEvent(event);
}

}  // namespace tv
