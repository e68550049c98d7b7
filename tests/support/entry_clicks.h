#pragma once
// Playing the user at a shared list page inside a dialog or sheet: adding an entry through its
// entry dialog, selecting rows and reading what the list shows.
#include "shell/entry_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::test {

inline QTableView* linesView(QWidget& window) {
    // The list of the page in front, when a sheet holds several.
    for (QTableView* view : window.findChildren<QTableView*>(QStringLiteral("Lines")))
        if (view->isVisible()) return view;
    ADD_FAILURE() << "no list shown";
    return nullptr;
}

inline EntryDialog* openEntryDialog(QWidget& window) {
    for (EntryDialog* dialog : window.findChildren<EntryDialog*>())
        if (dialog->isVisible()) return dialog;
    return nullptr;
}

// Insert on the list, then the fields in column order ("Yes" ticks a check box) and OK. Returns
// whether the entry dialog closed, that is whether the page took the entry.
inline bool addEntry(QWidget& window, const std::vector<const char*>& fields) {
    QTableView* view = linesView(window);
    if (!view) return false;
    QTest::keyClick(view, Qt::Key_Insert);
    EntryDialog* dialog = openEntryDialog(window);
    if (!dialog) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QWidget* field = dialog->findChild<QWidget*>(QStringLiteral("Field%1").arg(i));
        if (auto* box = qobject_cast<QCheckBox*>(field))
            box->setChecked(std::string(fields[i]) == "Yes");
        else if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->setText(QString::fromLatin1(fields[i]));
    }
    dialog->accept();
    if (!dialog->isVisible()) return true;
    dialog->reject();
    return false;
}

// The rows shown, each as its cells joined by " | ".
inline std::vector<std::string> shownRows(QWidget& window) {
    std::vector<std::string> rows;
    QTableView* view = linesView(window);
    for (int row = 0; view && row < view->model()->rowCount(); ++row) {
        std::string text;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            if (column > 0) text += " | ";
            text += view->model()->index(row, column).data().toString().toStdString();
        }
        rows.push_back(text);
    }
    return rows;
}

inline void selectRows(QWidget& window, const std::vector<int>& rows) {
    QTableView* view = linesView(window);
    if (!view) return;
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace tv::test
