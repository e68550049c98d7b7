/*
 * Builds a dialog with two ChangeSetView pages, one for changes since the download and one for the
 * program's changes after it, plus Revert file, Revert key and Close buttons. refresh recomputes
 * both pages from home_ and workDir_ and then calls refreshButtons, which enables the revert
 * buttons only on the first page and only for a current file or key. Each revert calls the session
 * helper, reports a non-empty error through prompter_, calls reverted_ with the file name and
 * rebuilds both pages.
 */
#include "shell/review_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "session/config_review.h"
#include "session/prompter.h"
#include "shell/change_set_view.h"
#include "shell/window_placement.h"

namespace tv {

ReviewWindow::ReviewWindow(QWidget* parent, std::filesystem::path home,
                           std::filesystem::path workDir, Prompter& prompter,
                           std::function<void(const std::string&)> reverted)
    : QDialog(parent),
      home_(std::move(home)),
      workDir_(std::move(workDir)),
      prompter_(prompter),
      reverted_(std::move(reverted)),
      pages_(new QTabWidget(this)),
      changes_(new ChangeSetView(pages_)),
      programChanges_(new ChangeSetView(pages_)),
      revertFile_(new QPushButton(QStringLiteral("Revert &file"), this)),
      revertKey_(new QPushButton(QStringLiteral("Revert &key"), this)) {
    setObjectName(QStringLiteral("reviewWindow"));
    setWindowTitle(QStringLiteral("Review changes"));
    pages_->addTab(changes_, QStringLiteral("Changes since the download"));
    pages_->addTab(programChanges_, QStringLiteral("Changed by TVConfig after the download"));
    revertFile_->setObjectName(QStringLiteral("revertFile"));
    revertKey_->setObjectName(QStringLiteral("revertKey"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(revertFile_, QDialogButtonBox::ActionRole);
    buttons->addButton(revertKey_, QDialogButtonBox::ActionRole);
    // Close has the reject role, so pressing it closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(revertFile_, &QPushButton::clicked, this, &ReviewWindow::revertFile);
    connect(revertKey_, &QPushButton::clicked, this, &ReviewWindow::revertKey);
    // A selection move or a page switch both re-check which revert buttons apply.
    connect(changes_, &QTreeWidget::currentItemChanged, this, &ReviewWindow::refreshButtons);
    connect(pages_, &QTabWidget::currentChanged, this, &ReviewWindow::refreshButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(760, 480);
    refresh();
}

void ReviewWindow::refresh() {
    changes_->showComparison(changesSinceDownload(home_, workDir_),
                             "Nothing to compare with: this download was not kept");
    programChanges_->showComparison(changesAfterDownload(home_),
                                    "Nothing to compare with: the downloaded packet was not kept");
    refreshButtons();
}

void ReviewWindow::refreshButtons() {
    // The second page offers no revert, so both buttons are disabled there whatever is selected.
    const bool mine = pages_->currentWidget() == changes_;
    revertFile_->setEnabled(mine && !changes_->selectedFile().empty());
    revertKey_->setEnabled(mine && changes_->selectedKey().has_value());
}

void ReviewWindow::revertFile() {
    const std::string file = changes_->selectedFile();
    // Asks first; with no file or a No answer nothing is changed and the lists stay as they are.
    if (file.empty() || !prompter_.ask(file + "\r\n\r\nPut this file back as it was downloaded?"))
        return;
    if (const std::string error = tv::revertFile(home_, workDir_, file); !error.empty())
        prompter_.fail(error);
    reverted_(file);
    refresh();
}

void ReviewWindow::revertKey() {
    const std::string file = changes_->selectedFile();
    const auto key = changes_->selectedKey();
    // Only a selected key is put back; with none, the method returns without touching anything.
    if (!key) return;
    if (const std::string error = tv::revertKey(home_, workDir_, file, key->section, key->key);
        !error.empty())
        prompter_.fail(error);
    reverted_(file);
    refresh();
}

void ReviewWindow::showEvent(QShowEvent* event) {
    // Centred each time the dialog shows, so it sits over the parent where the parent is at that
    // moment.
    centreOnParent(*this);
    QDialog::showEvent(event);
}

}  // namespace tv
