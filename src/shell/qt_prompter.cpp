/*
 * Implements the Prompter prompts as QMessageBox boxes, run modally over parent_ through exec. The
 * four fixed prompts share show, which builds the box with a Latin-1 caption and the converted
 * text and returns the pressed standard button. ask and askDefaultNo differ only in that the
 * latter makes No the default. choose builds its own box with one accept-role button per label and
 * maps the clicked button back to its index.
 */
#include "shell/qt_prompter.h"

#include "shell/qt_text.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace tv {

namespace {

int show(QWidget* parent, QMessageBox::Icon icon, const char* caption, const std::string& text,
         QMessageBox::StandardButtons buttons,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, QString::fromLatin1(caption), toShownText(text), buttons, parent);
    // NoButton leaves the choice of default to QMessageBox.
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void QtPrompter::inform(const std::string& text) {
    show(parent_, QMessageBox::Information, kCaptionInformation, text, QMessageBox::Ok);
}

bool QtPrompter::ask(const std::string& text) {
    return show(parent_, QMessageBox::Question, kCaptionQuestion, text,
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompter::askDefaultNo(const std::string& text) {
    return show(parent_, QMessageBox::Question, kCaptionQuestion, text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompter::fail(const std::string& text) {
    show(parent_, QMessageBox::Critical, kCaptionError, text, QMessageBox::Ok);
}

int QtPrompter::choose(const std::string& text, const std::vector<std::string>& buttons) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kCaptionQuestion), toShownText(text),
                    QMessageBox::NoButton, parent_);
    // Kept in label order: a button's position in added is the answer returned.
    std::vector<QAbstractButton*> added;
    for (const std::string& label : buttons)
        added.push_back(box.addButton(toQString(label), QMessageBox::AcceptRole));
    // Escape and the close box press an escape button; a box without one could not be closed.
    QPushButton* closed = box.addButton(QMessageBox::Cancel);
    closed->hide();
    box.setEscapeButton(closed);
    // The first label is the default, so Return answers 0.
    if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    box.exec();
    // The hidden Cancel is not in added, so Escape or the close box finds end() and gives -1; with
    // labels {"Keep", "Drop"}, pressing Drop returns 1.
    const auto pressed = std::find(added.begin(), added.end(), box.clickedButton());
    return pressed == added.end() ? -1 : static_cast<int>(pressed - added.begin());
}

}  // namespace tv
