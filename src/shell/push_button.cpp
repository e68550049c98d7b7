/*
 * Makes a button with a Latin-1 label and object name, with auto-default off, so a focused button
 * does not take Return.
 */
#include "shell/push_button.h"

namespace tv {

QPushButton* pushButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace tv
