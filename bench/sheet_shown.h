#pragma once
// Runs a step once a property sheet has been shown and its start page has painted, from inside
// the sheet's modal loop; the step ends the sheet.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

#include "shell/my_property_sheet.h"

namespace tv::bench {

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
