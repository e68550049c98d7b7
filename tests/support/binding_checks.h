#pragma once
// Checks that a page built from a binding table placed a real control for every binding:
// one child named after the key, of the kind's widget type, laid out in the page, carrying
// the declared label, length and unit; and that Tab visits them in table order.
#include "shell/binding.h"
#include "shell/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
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

inline void expectEveryBindingPlaced(const QWidget& page, std::span<const Binding> table) {
    for (const Binding& b : table) {
        const QString key = toQString(b.where.key);
        SCOPED_TRACE(key.toStdString());
        const QList<QWidget*> named = page.findChildren<QWidget*>(key);
        ASSERT_EQ(named.size(), 1);
        QWidget* control = named.front();
        EXPECT_TRUE(inLayout(page.layout(), control));
        if (b.kind == BindingKind::Check) {
            auto* box = qobject_cast<QCheckBox*>(control);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), toQString(b.label));
            continue;
        }
        auto* edit = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), static_cast<int>(b.maxLen));
        bool labelled = b.label.empty(), unitShown = b.suffix.empty();
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (label->buddy() == edit && label->text() == toQString(b.label))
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
    for (const Binding& b : table) expected.push_back(toQString(b.where.key));
    QWidget* first = page.findChild<QWidget*>(expected.front());
    ASSERT_NE(first, nullptr);
    QWidget* w = first;
    do {
        if (std::find(expected.begin(), expected.end(), w->objectName()) != expected.end())
            visited.push_back(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(visited, expected);
}

}  // namespace tv::test
