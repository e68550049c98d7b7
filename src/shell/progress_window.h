#pragma once
// "Progress...": one status line and a percentage for long operations; or the program's message
// window, "Tervane System Message...", with its text alone. Work may offer Cancel; then Escape
// and the close box cancel too.
#include <QWidget>

#include <functional>
#include <string_view>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv {

class ProgressWindow : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Progress, Message };
    explicit ProgressWindow(QWidget* parent = nullptr, Kind kind = Kind::Progress);

    // Both paint at once: the work that drives them keeps the event loop waiting.
    void setText(std::string_view text);
    void setPercent(int percent);

    // Shows Cancel, which runs the handler (once).
    void offerCancel(std::function<void()> handler);
    // Closes the window for the work that opened it, without cancelling anything.
    void dismiss();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void cancel();

    QLabel* status_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    std::function<void()> onCancel_;
    bool dismissing_ = false;
};

}  // namespace tv
