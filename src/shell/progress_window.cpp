#include "shell/progress_window.h"

#include "shell/qt_text.h"
#include "shell/window_placement.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      status_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Progress..."));
    setWindowModality(Qt::ApplicationModal);
    bar_->setRange(0, 100);
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 50);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    adjustSize();
    centreOnParent(*this);
}

void ProgressWindow::setText(std::string_view text) {
    status_->setText(toQString(text));
    status_->repaint();
}

void ProgressWindow::setPercent(int percent) {
    bar_->setValue(std::clamp(percent, 0, 100));
    bar_->repaint();
}

}  // namespace tv
