/*
 * Paints a fixed-size frameless splash window with a gradient and three centred lines, then closes
 * it after a delay and runs a follow-up.
 */
#include "shell/splash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "session/logon_info.h"
#include "shell/window_placement.h"

namespace tv {

Splash::Splash(std::function<void()> then, int millis)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("splash"));
    // Close then deletes the widget; the deletion is deferred, so the timer lambda still calls
    // then after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(440, 220);
    centreOnScreen(*this);
    show();
    // The timer belongs to the widget, so it cannot fire once the splash is gone.
    QTimer::singleShot(millis, this, [this, then = std::move(then)] {
        close();
        then();
    });
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x3f, 0x6e));
    sky.setColorAt(1, QColor(0x0b, 0x1a, 0x2f));
    p.fillRect(rect(), sky);
    p.setPen(QColor(0x7f, 0xa7, 0xd9));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 40, width(), 60), Qt::AlignCenter, QStringLiteral("TVConfig"));

    QFont line = font();
    line.setPointSize(11);
    p.setFont(line);
    p.setPen(QColor(0xd6, 0xe2, 0xf2));
    p.drawText(QRect(0, 105, width(), 30), Qt::AlignCenter,
               QStringLiteral("Tervane Remote Configuration Client"));
    p.drawText(QRect(0, 165, width(), 30), Qt::AlignCenter,
               QStringLiteral("Version %1").arg(QString::fromLatin1(kServerVersion)));
}

}  // namespace tv
