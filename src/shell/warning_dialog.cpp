/*
 * Shows the text in a framed, word-wrapped label above a "don't show again" checkbox and an OK
 * button. The caller reads dontShowAgain after the dialog closes. showEvent centres the dialog
 * over its parent every time it is shown.
 */
#include "shell/warning_dialog.h"

#include "session/prompter.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tv {

WarningDialog::WarningDialog(QWidget* parent, const std::string& text)
    : QDialog(parent),
      dontShow_(new QCheckBox(QStringLiteral("Don't ever show me this screen again!"), this)) {
    // It asks nothing (OK is its only button): captioned as the program's other notices.
    setWindowTitle(QString::fromLatin1(kCaptionInformation));
    auto* frame = new QGroupBox(QStringLiteral("Important Information!"), this);
    auto* message = new QLabel(toQString(text), frame);
    message->setWordWrap(true);
    // Keeps the label at least about 60 average characters wide, so word wrap does not squeeze a
    // long notice into a tall, narrow column.
    message->setMinimumWidth(message->fontMetrics().averageCharWidth() * 60);
    (new QVBoxLayout(frame))->addWidget(message);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(dontShow_);
    layout->addWidget(buttons);
}

bool WarningDialog::dontShowAgain() const {
    return dontShow_->isChecked();
}

void WarningDialog::showEvent(QShowEvent* event) {
    // Centring happens on each show, using the frame size the dialog has by then.
    centreOnParent(*this);
    QDialog::showEvent(event);
}

}  // namespace tv
