#include "shell/qt_prompter.h"

#include "shell/qt_text.h"

#include <QMessageBox>

namespace tv {

namespace {

int show(QWidget* parent, QMessageBox::Icon icon, const char* caption, const std::string& text,
         QMessageBox::StandardButtons buttons) {
    QString shown = toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QString::fromLatin1(caption), shown, buttons, parent);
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

void QtPrompter::fail(const std::string& text) {
    show(parent_, QMessageBox::Critical, kCaptionError, text, QMessageBox::Ok);
}

}  // namespace tv
