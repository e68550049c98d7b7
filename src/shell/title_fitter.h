#pragma once
// Dialogs and message boxes sized by their contents can come out narrower than their title, which
// the window manager then cuts. Installed on the application, this widens every top-level window
// that would cut its title as it is shown.
#include <QObject>

class QWidget;

namespace tv {

// The width a window needs for its whole title in the title bar, buttons included.
int titleWidth(const QWidget& window);

class TitleFitter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tv
