#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tv {

namespace {

constexpr int kParentTopOffset = 30;

QPoint centredIn(QSize window, const QRect& area) {
    return {area.x() + (area.width() - window.width()) / 2,
            area.y() + (area.height() - window.height()) / 2};
}

QRect screenArea(const QWidget& window) {
    const QWidget* anchor = window.parentWidget() ? window.parentWidget() : &window;
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

}  // namespace

QPoint centredOverParent(QSize window, const QRect& parent, const QRect& screen) {
    const QPoint corner = centredIn(window, parent.adjusted(0, kParentTopOffset, 0, 0));
    return screen.contains(QRect(corner, window)) ? corner : centredIn(window, screen);
}

void centreOnScreen(QWidget& window) {
    window.move(centredIn(window.frameGeometry().size(), screenArea(window)));
}

void centreOnParent(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    if (!parent) {
        centreOnScreen(window);
        return;
    }
    window.move(centredOverParent(window.frameGeometry().size(), parent->window()->frameGeometry(),
                                  screenArea(window)));
}

}  // namespace tv
