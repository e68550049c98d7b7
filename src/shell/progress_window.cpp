/*
 * Builds a modal window with a status label, a 0 to 100 bar that only the Progress kind shows, and
 * a Cancel button hidden until work offers a handler. The work calls setText and setPercent, which
 * repaint at once, and ends with dismiss, which sets dismissing_ so that closeEvent lets the close
 * through. Cancel, Escape and the close box all lead to cancel, which takes the handler out of
 * onCancel_ before running it, so it runs at most once.
 */
#include "shell/progress_window.h"

#include "shell/qt_text.h"
#include "shell/window_placement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tv {

ProgressWindow::ProgressWindow(QWidget* parent, Kind kind)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      status_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(kind == Kind::Progress ? QStringLiteral("Progress...")
                                          : QStringLiteral("Tervane System Message..."));
    // Application modal: while the window shows, input to the program's other windows is blocked.
    setWindowModality(Qt::ApplicationModal);
    bar_->setRange(0, 100);
    bar_->setVisible(kind == Kind::Progress);
    // About fifty average characters wide, so the window is not sized to a short first status.
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 50);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    // The layout sets the size first, so centring uses the final size.
    adjustSize();
    centreOnParent(*this);
}

void ProgressWindow::setText(std::string_view text) {
    status_->setText(toQString(text));
    status_->repaint();
}

void ProgressWindow::setPercent(int percent) {
    // Out-of-range values are pinned: 130 shows 100, and -5 shows 0.
    bar_->setValue(std::clamp(percent, 0, 100));
    bar_->repaint();
}

void ProgressWindow::offerCancel(std::function<void()> handler) {
    onCancel_ = std::move(handler);
    // An empty handler hides Cancel again; Escape and the close box then do nothing.
    cancel_->setVisible(static_cast<bool>(onCancel_));
    if (onCancel_) cancel_->setFocus();
}

void ProgressWindow::dismiss() {
    // Set before close() so that closeEvent accepts the close instead of treating it as a cancel.
    dismissing_ = true;
    close();
}

void ProgressWindow::cancel() {
    // The handler ends the work, which dismisses this window: take it first so it runs once.
    if (auto handler = std::exchange(onCancel_, {})) handler();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (dismissing_) {
        event->accept();
        return;
    }
    // The close box stands for Cancel; without one the work runs on and the window stays.
    event->ignore();
    cancel();
}

}  // namespace tv
