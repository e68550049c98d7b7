/*
 * Asks whether the passwords are included, lets the user choose the target file, runs
 * exportAccounts and reports the result. runAccountExport fixes the order: the dialog, then the
 * save chooser, then the export. Cancelling either the dialog or the chooser returns before
 * anything is written. report builds the closing message, naming up to kNamedLeftOut left-out
 * accounts and counting the rest.
 */
#include "editors/accounts/account_export_dialog.h"

#include "editors/accounts/account_export.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "shell/browse_for_directory.h"
#include "shell/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tv {

namespace {

// Accounts named one by one in the closing message; the rest are counted.
constexpr std::size_t kNamedLeftOut = 10;

// For example, 5 written and 12 left out gives the count sentence, the first 10 accounts by
// address and reason, then "and 2 more.".
std::string report(const AccountExportOutcome& outcome, const std::filesystem::path& file) {
    std::string text =
        std::to_string(outcome.written) + " accounts were written to " + file.string() + ".";
    // With nothing left out, the message is the count sentence alone.
    if (outcome.leftOut.empty()) return text;
    text += "\r\n\r\nThese accounts were not written:";
    for (std::size_t i = 0; i < outcome.leftOut.size() && i < kNamedLeftOut; ++i)
        text += "\r\n" + outcome.leftOut[i].address + ": " + outcome.leftOut[i].why;
    if (outcome.leftOut.size() > kNamedLeftOut)
        text += "\r\nand " + std::to_string(outcome.leftOut.size() - kNamedLeftOut) + " more.";
    return text;
}

}  // namespace

AccountExportDialog::AccountExportDialog(QWidget* parent, const std::string& domain)
    : QDialog(parent), passwords_(new QCheckBox(QStringLiteral("Include the &passwords"), this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    passwords_->setObjectName(QStringLiteral("Passwords"));
    // The empty domain, which exports every domain, is named in words in the note.
    const QString which = domain.empty() ? QStringLiteral("every domain") : toQString(domain);
    auto* note = new QLabel(
        QStringLiteral("The accounts of %1 are written one per line, as the account import reads "
                       "them.\nWith the passwords, only you can read the file; keep it safe.")
            .arg(which),
        this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(passwords_);
    layout->addWidget(buttons);
}

bool AccountExportDialog::withPasswords() const {
    return passwords_->isChecked();
}

void runAccountExport(EditorContext& context, QWidget* parent, const std::string& domain) {
    AccountExportDialog dialog(parent, domain);
    // The dialog stays alive after exec, so its check box can still be read when the export runs
    // below.
    if (dialog.exec() != QDialog::Accepted) return;
    const std::filesystem::path file =
        browseForSaveFile(parent, QString::fromLatin1(AccountExportDialog::kTitle));
    // An empty path means the chooser was cancelled.
    if (file.empty()) return;
    const AccountExportOutcome outcome =
        exportAccounts(context.libraries.user().api(), {file, domain, dialog.withPasswords()});
    // A write error is shown alone. Left-out accounts make the report a failure message even
    // though the others were written. Only a full export is reported as information.
    if (!outcome.error.empty())
        context.prompter.fail(outcome.error);
    else if (!outcome.leftOut.empty())
        context.prompter.fail(report(outcome, file));
    else
        context.prompter.inform(report(outcome, file));
}

}  // namespace tv
