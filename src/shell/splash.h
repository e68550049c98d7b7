#pragma once
// The start-up picture: shown centred on the desktop for a moment, then the connect dialog
// opens by itself.
#include <QWidget>
#include <functional>

namespace tv {

class Splash : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShowMillis = 2000;

    // Shows itself; after `millis` it closes, deletes itself and calls `then`.
    Splash(std::function<void()> then, int millis = kShowMillis);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tv
