#include "shell/sheet_target.h"

#include <QAbstractButton>
#include <QGraphicsColorizeEffect>
#include <QTimer>

namespace tv {

namespace {

constexpr int kHighlightMs = 1500;

// One editor opens at a time, on the window's thread.
std::optional<SheetTarget>& pending() {
    static std::optional<SheetTarget> target;
    return target;
}

QWidget* focusablePart(QWidget& control) {
    if (control.focusPolicy() != Qt::NoFocus) return &control;
    const auto parts = control.findChildren<QWidget*>();
    for (QWidget* part : parts)
        if (auto* button = qobject_cast<QAbstractButton*>(part); button && button->isChecked())
            return button;
    for (QWidget* part : parts)
        if (part->focusPolicy() != Qt::NoFocus) return part;
    return &control;
}

void highlight(QWidget& control) {
    if (control.graphicsEffect()) return;  // the control's own effect stays
    auto* effect = new QGraphicsColorizeEffect(&control);
    effect->setColor(control.palette().color(QPalette::Highlight));
    control.setGraphicsEffect(effect);
    // The effect lives as the control's child: while the timer can fire, the control is there.
    QTimer::singleShot(kHighlightMs, effect, [shown = &control, effect] {
        if (shown->graphicsEffect() == effect) shown->setGraphicsEffect(nullptr);
    });
}

}  // namespace

OpenAt::OpenAt(SheetTarget target) {
    pending() = std::move(target);
}

OpenAt::~OpenAt() {
    pending().reset();
}

std::optional<SheetTarget> OpenAt::take() {
    std::optional<SheetTarget> target;
    target.swap(pending());
    return target;
}

bool focusField(QWidget& page, const QString& field) {
    auto* control = page.findChild<QWidget*>(field);
    if (!control) return false;
    focusablePart(*control)->setFocus(Qt::OtherFocusReason);
    highlight(*control);
    return true;
}

}  // namespace tv
