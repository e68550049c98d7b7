#pragma once
// "Progress...": one status line and a percentage, no buttons, for long operations that run
// to completion on the window thread.
#include <QWidget>

#include <string_view>

class QLabel;
class QProgressBar;

namespace tv {

class ProgressWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Both paint at once: the work that drives them keeps the event loop waiting.
    void setText(std::string_view text);
    void setPercent(int percent);

  private:
    QLabel* status_;
    QProgressBar* bar_;
};

}  // namespace tv
