#pragma once
// Where windows open: sheets in the middle of the screen, most dialogs over their parent.
#include <QRect>

class QWidget;

namespace tv {

// The top-left corner that centres a window of that size over the parent's rectangle taken
// with its top 30 pixels lower; the centre of the screen instead when the window would then
// reach outside the screen.
QPoint centredOverParent(QSize window, const QRect& parent, const QRect& screen);

// Moves the window, size unchanged (frame included), to the centre of its screen.
void centreOnScreen(QWidget& window);

// Moves the window over its parent as centredOverParent says; on the screen without a parent.
void centreOnParent(QWidget& window);

}  // namespace tv
