#include "shell/page_dialog.h"

#include "shell/sheet_target.h"
#include "shell/window_placement.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <optional>

namespace tv {

PageDialog::PageDialog(QWidget* parent, std::unique_ptr<SheetPage> page)
    : QDialog(parent), page_(page.release()) {
    setWindowTitle(page_->windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PageDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageDialog::reject);
    connect(page_, &SheetPage::storedAtOnce, this, [this] { storedAtOnce_ = true; });
}

// The page is built before the dialog first sizes itself, then the dialog opens over its
// parent, with the control of a setting it was opened for in focus.
void PageDialog::setVisible(bool visible) {
    std::optional<SheetTarget> target;
    if (visible && !opened_) {
        opened_ = true;
        target = OpenAt::take();
        page_->ensureSetUp();
        // The dialog's own margins frame the page; a page keeps its margins only inside a tab.
        if (QLayout* pageLayout = page_->layout()) pageLayout->setContentsMargins(0, 0, 0, 0);
        adjustSize();
        centreOnParent(*this);
    }
    QDialog::setVisible(visible);
    if (target && page_->windowTitle() == target->page) focusField(*page_, target->field);
}

void PageDialog::accept() {
    if (page_->apply() && page_->confirm()) QDialog::accept();
}

bool runPageDialog(QWidget* parent, std::unique_ptr<SheetPage> page) {
    PageDialog dialog(parent, std::move(page));
    return dialog.execute();
}

}  // namespace tv
