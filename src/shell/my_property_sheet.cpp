#include "shell/my_property_sheet.h"

#include "shell/sheet_target.h"
#include "shell/window_placement.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace tv {

MyPropertySheet::MyPropertySheet(QWidget* parent, const QString& title, int startPage)
    : QDialog(parent),
      tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this)),
      startPage_(startPage) {
    setWindowTitle(title);
    tabs_->setElideMode(Qt::ElideNone);  // a title is shown whole or scrolled to, never cut
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    connect(tabs_, &QTabWidget::currentChanged, this, &MyPropertySheet::onTabChanged);
    connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &MyPropertySheet::onOk);
    connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &MyPropertySheet::onApply);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void MyPropertySheet::addPage(std::unique_ptr<SheetPage> page) {
    const QSignalBlocker quiet(tabs_);
    SheetPage* raw = page.release();
    tabs_->addTab(raw, raw->windowTitle());
    connect(raw, &SheetPage::storedAtOnce, this, [this] { applied_ = storedAtOnce_ = true; });
    enabledWhen_.emplace_back();
}

void MyPropertySheet::addPage(std::unique_ptr<SheetPage> page, std::function<bool()> enabled) {
    addPage(std::move(page));
    enabledWhen_.back() = std::move(enabled);
}

SheetPage* MyPropertySheet::page(int index) const {
    return static_cast<SheetPage*>(tabs_->widget(index));
}

bool MyPropertySheet::execute() {
    return exec() == Accepted || applied_;
}

// The start page (the page of a setting the sheet was opened for) is built before the sheet
// first sizes itself, and the sheet opens centred.
void MyPropertySheet::setVisible(bool visible) {
    std::optional<SheetTarget> target;
    if (visible && !opened_ && tabs_->count() > 0) {
        opened_ = true;
        int first = startPage_ >= 0 && startPage_ < tabs_->count() ? startPage_ : 0;
        target = OpenAt::take();
        for (int i = 0; target && i < tabs_->count(); ++i)
            if (page(i)->windowTitle() == target->page) first = i;
        showPage(first);
        fitTabTitles();
        adjustSize();
        centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
    // After the dialog has given its default button the focus.
    if (target && page(current_)->windowTitle() == target->page)
        focusField(*page(current_), target->field);
}

// Wide enough for every tab title, so that no tab hides behind the tab bar's scroll arrows;
// never wider than the screen, where the arrows stay the way to the tabs that do not fit. The
// tab widget asks for the whole bar only while it has no arrows to fall back on.
void MyPropertySheet::fitTabTitles() {
    tabs_->setUsesScrollButtons(false);
    layout()->invalidate();
    const int wanted = minimumSizeHint().width();
    tabs_->setUsesScrollButtons(true);
    layout()->invalidate();
    create();  // the window's frame is known once it exists
    const QMargins margins = windowHandle()->frameMargins();
    const int frame = margins.left() + margins.right();
    setMinimumWidth(std::min(wanted, screenArea(*this).width() - frame));
}

// The tab widget has already switched: the old page is put back in front while it is
// checked, so that its message never shows over the next page.
void MyPropertySheet::onTabChanged(int index) {
    if (current_ < 0 || index == current_) return;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(current_);
    }
    if (page(current_)->killActive()) showPage(index);
}

// A page is built while still hidden, so that its controls appear with it. A page built after
// the sheet opened may need more room than the pages before it: the sheet grows to hold it,
// within the screen, and never shrinks.
void MyPropertySheet::showPage(int index) {
    const bool built = !page(index)->isSetUp();
    page(index)->ensureSetUp();
    if (const auto& enabled = enabledWhen_[static_cast<std::size_t>(index)])
        page(index)->setEnabled(enabled());
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(index);
    }
    current_ = index;
    if (built && isVisible()) {
        // The new page's layout asks for its room by posted events: take them first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize wanted = sizeHint().boundedTo(screenArea(*this).size());
        resize(size().expandedTo(wanted));
    }
}

bool MyPropertySheet::applyPages() {
    if (current_ >= 0 && !page(current_)->killActive()) return false;
    for (int i = 0; i < tabs_->count(); ++i) {
        if (!page(i)->isSetUp()) continue;
        if (!page(i)->apply()) {
            showPage(i);
            return false;
        }
        applied_ = true;
    }
    return true;
}

bool MyPropertySheet::confirmPages() {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (!page(i)->isSetUp()) continue;
        if (!page(i)->confirm()) {
            showPage(i);
            return false;
        }
    }
    return true;
}

void MyPropertySheet::onOk() {
    if (applyPages() && confirmPages() && (!finish_ || finish_())) accept();
}

void MyPropertySheet::onApply() {
    applyPages();
}

}  // namespace tv
