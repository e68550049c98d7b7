/*
 * Converts between Windows-1252 strings and a list widget's items: setting replaces every item,
 * reading returns them in row order.
 */
#include "shell/list_widget_texts.h"

#include "shell/qt_text.h"

#include <QListWidget>

namespace tv {

void setListTexts(QListWidget& list, const std::vector<std::string>& texts) {
    list.clear();
    for (const std::string& text : texts) list.addItem(toQString(text));
}

std::vector<std::string> listTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) texts.push_back(toCp1252(list.item(row)->text()));
    return texts;
}

}  // namespace tv
