#pragma once
// Checks that a page built from a binding table placed a real control for every binding: one
// child named after the field, of the kind's widget type, laid out in the page, carrying the
// declared label, length, choices and unit; and that Tab visits them in table order.
#include "shell/binding.h"
#include "shell/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace tv::test {

inline bool inLayout(const QLayout* layout, const QWidget* widget) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || inLayout(item->layout(), widget) ||
            (item->widget() && inLayout(item->widget()->layout(), widget)))
            return true;
    }
    return false;
}

// The widget type each control kind is built from.
inline bool hasKindType(const Binding& b, QWidget* control) {
    switch (b.control) {
        case Control::Check:
            return qobject_cast<QCheckBox*>(control) != nullptr;
        case Control::Radio:
            return control->findChildren<QRadioButton*>().size() ==
                   static_cast<qsizetype>(b.choices.size());
        case Control::DropDown:
            return qobject_cast<QComboBox*>(control) != nullptr;
        case Control::Slider:
            return qobject_cast<QSlider*>(control) != nullptr;
        case Control::TimeOfDay:
            return qobject_cast<QTimeEdit*>(control) != nullptr;
        case Control::EntryList:  // the list; its box for a new entry is named after it
            return qobject_cast<QListWidget*>(control) != nullptr;
        default: {
            auto* edit = qobject_cast<QLineEdit*>(control);
            return edit && edit->maxLength() == static_cast<int>(b.field.maxLen);
        }
    }
}

inline void expectEveryBindingPlaced(const QWidget& page, std::span<const Binding> table) {
    for (const Binding& b : table) {
        const QString name = toQString(b.field.name);
        SCOPED_TRACE(name.toStdString());
        const QList<QWidget*> named = page.findChildren<QWidget*>(name);
        ASSERT_EQ(named.size(), 1);
        QWidget* control = named.front();
        EXPECT_TRUE(inLayout(page.layout(), control));
        EXPECT_TRUE(hasKindType(b, control));
        if (b.control == Control::Check) {
            EXPECT_EQ(static_cast<QCheckBox*>(control)->text(), toQString(b.label));
            continue;
        }
        bool labelled = b.label.empty();
        bool unitShown = b.suffix.empty() || b.control == Control::Slider;
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (label->buddy() == control && label->text() == toQString(b.label))
                labelled = inLayout(page.layout(), label);
            if (!b.suffix.empty() && label->text() == toQString(b.suffix))
                unitShown = unitShown || inLayout(page.layout(), label);
        }
        EXPECT_TRUE(labelled);
        EXPECT_TRUE(unitShown);
    }
}

// The table lists the controls in the order the page shows them, so Tab follows the layout.
inline void expectTabOrderFollowsTable(const QWidget& page, std::span<const Binding> table) {
    std::vector<QString> expected, visited;
    for (const Binding& b : table) expected.push_back(toQString(b.field.name));
    // A radio group is visited through its buttons, named "field:value".
    auto fieldOf = [](const QWidget* w) { return w->objectName().section(QLatin1Char(':'), 0, 0); };
    QWidget* first = page.findChild<QWidget*>(expected.front());
    ASSERT_NE(first, nullptr);
    QWidget* w = first;
    do {
        const QString name = fieldOf(w);
        // Another page of the sheet may hold a control of the same name (a key of another
        // section).
        if ((w->focusPolicy() & Qt::TabFocus) && page.isAncestorOf(w) &&
            std::find(expected.begin(), expected.end(), name) != expected.end() &&
            (visited.empty() || visited.back() != name))
            visited.push_back(name);
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(visited, expected);
}

}  // namespace tv::test
