#include "shell/title_fitter.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace tv {

namespace {

// Room for the icon and the close, minimise and maximise buttons beside the text.
constexpr int kTitleBarExtra = 120;

}  // namespace

int titleWidth(const QWidget& window) {
    // The title bar's own font is the window manager's; this is Qt's stand-in for it.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(window.windowTitle()) + kTitleBarExtra;
}

bool TitleFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const int wanted = titleWidth(*window);
        if (window->isWindow() && !window->windowTitle().isEmpty() && window->width() < wanted &&
            wanted <= window->maximumWidth())
            window->resize(wanted, window->height());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tv
