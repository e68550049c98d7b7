/*
 * Looks up the whole text with a case-insensitive fixed-string match before selecting it.
 */
#include "shell/my_combo_box.h"

#include "shell/qt_text.h"

namespace tv {

int MyComboBox::selectText(std::string_view text) {
    const int index = findText(toQString(text), Qt::MatchFixedString);
    if (index >= 0) setCurrentIndex(index);
    return index;
}

}  // namespace tv
