#pragma once
// Plays the user at a modal dialog: the code under test blocks in the dialog's event loop, so
// the test's part has to run from inside that loop.
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tv::test {

// Runs `act` once on the first modal widget or popup menu of type T to open while this object
// lives; `act` ends the dialog unless the test means to leave it open. It looks every few
// milliseconds, so a dialog opened after a session or a download is found as well, and acts only
// once the dialog's own start-up events have run. The test fails if no such dialog opened.
template <typename T>
class WhileModal {
  public:
    explicit WhileModal(std::function<void(T&)> act) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(kPollMs);
    }
    ~WhileModal() {
        if (!done_) ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " opened";
    }
    WhileModal(const WhileModal&) = delete;
    WhileModal& operator=(const WhileModal&) = delete;

    bool done() const { return done_; }

  private:
    void look() {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget) widget = qobject_cast<T*>(QApplication::activePopupWidget());
        if (!widget) return;
        poll_.stop();
        done_ = true;
        act_(*widget);
    }

    static constexpr int kPollMs = 10;
    std::function<void(T&)> act_;
    QTimer poll_;
    bool done_ = false;
};

// Runs an editor's opener while `act` plays the user at its modal window T, which is cancelled
// if `act` left it open; returns what the opener returned.
template <typename T>
bool whileOpen(const std::function<bool()>& open, const std::function<void(T&)>& act) {
    WhileModal<T> inside([&](T& window) {
        act(window);
        if (window.isVisible()) window.reject();
    });
    return open();
}

}  // namespace tv::test
