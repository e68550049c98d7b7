/*
 * Connects a session to the main window. GuiSessionHost forwards each call to the PaneWnd it
 * references. GuiProgress holds at most one progress window at a time, made on open and dismissed
 * on close or destruction.
 */
#include "shell/gui_session.h"

#include "shell/pane_wnd.h"
#include "shell/progress_window.h"

namespace tv {

AccessLevel GuiSessionHost::accessLevel() const {
    return window_.accessLevel();
}

void GuiSessionHost::setAccessLevel(AccessLevel level) {
    window_.setAccessLevel(level);
}

PendingDirectives& GuiSessionHost::pendingDirectives() {
    return window_.pendingDirectives();
}

void GuiSessionHost::setChangesNotUploaded(bool changed) {
    window_.setChangesNotUploaded(changed);
}

void GuiSessionHost::log(const std::string& text) {
    window_.log(text);
}

void GuiSessionHost::configurationLoaded(const std::vector<std::string>&) {
    // The session is still inside its socket handler: the after-download steps, which may open
    // a dialog, run once it has returned.
    window_.postConfigurationLoaded();
}

GuiProgress::~GuiProgress() {
    close();
}

void GuiProgress::open() {
    // Closing first means a second open replaces the window instead of leaving two on screen.
    close();
    window_ = new ProgressWindow(parent_);
    // The window frees itself once closed, and the QPointer member then turns null; isOpen and the
    // null checks below rely on that.
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->offerCancel(onCancel_);
    window_->show();
}

void GuiProgress::setText(const std::string& text) {
    if (window_) window_->setText(text);
}

void GuiProgress::setPercent(int percent) {
    if (window_) window_->setPercent(percent);
}

void GuiProgress::close() {
    if (window_) window_->dismiss();
    // Cleared even when the window is already gone, so isOpen reports false from here on.
    window_ = nullptr;
}

}  // namespace tv
