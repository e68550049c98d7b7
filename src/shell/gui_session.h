#pragma once
// The window's side of a session: the main window as the session's host, and the
// "Progress..." window as its progress display.
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "session/session_host.h"

class QWidget;

namespace tv {

class PaneWnd;
class ProgressWindow;

class GuiSessionHost : public SessionHost {
  public:
    explicit GuiSessionHost(PaneWnd& window) : window_(window) {}

    AccessLevel accessLevel() const override;
    void setAccessLevel(AccessLevel level) override;
    PendingDirectives& pendingDirectives() override;
    void setChangesNotUploaded(bool changed) override;
    void log(const std::string& text) override;
    void configurationLoaded(const std::vector<std::string>& listNames) override;

  private:
    PaneWnd& window_;
};

class GuiProgress : public ProgressSink {
  public:
    explicit GuiProgress(QWidget* parent) : parent_(parent) {}
    ~GuiProgress() override;

    void open() override;
    void setText(const std::string& text) override;
    void setPercent(int percent) override;
    void close() override;

    bool isOpen() const { return !window_.isNull(); }
    // What the window's Cancel does; the window offers Cancel only when there is one.
    void setCancelHandler(std::function<void()> handler) { onCancel_ = std::move(handler); }

  private:
    QWidget* parent_;
    std::function<void()> onCancel_;
    QPointer<ProgressWindow> window_;
};

}  // namespace tv
