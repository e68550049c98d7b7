#pragma once
// Timing a property sheet from inside its modal loop: the editor opener blocks until the sheet
// closes, so a benchmark acts once the sheet has shown and painted its start page.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

#include "shell/my_property_sheet.h"

namespace tv::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Runs a step once a sheet has been shown and its start page has painted; the step ends the
// sheet.
class OnSheetShown : public QObject {
  public:
    explicit OnSheetShown(std::function<void(MyPropertySheet&)> shown) : shown_(std::move(shown)) {
        qApp->installEventFilter(this);
    }
    ~OnSheetShown() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* sheet = qobject_cast<MyPropertySheet*>(watched)) {
            QTimer::singleShot(0, sheet, [this, sheet] {
                sheet->page(sheet->currentIndex())->repaint();
                shown_(*sheet);
            });
        }
        return false;
    }

  private:
    std::function<void(MyPropertySheet&)> shown_;
};

}  // namespace tv::bench
