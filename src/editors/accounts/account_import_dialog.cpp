/*
 * Runs an account import from the main window: it asks for an import file, then for a target
 * domain in ImportDomainDialog, then calls importAccounts with an ImportWindow as its progress,
 * and ends with the failure or the summary message. ImportWindow exists only for the
 * importAccounts call, so its destructor dismisses the window before any message appears. The
 * domain dialog fills its box from the Domains choice list and fills it again after its New button
 * runs the secondary domains command.
 */
#include "editors/accounts/account_import_dialog.h"

#include "editors/accounts/account_import.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "shell/browse_for_directory.h"
#include "shell/choice_source.h"
#include "shell/command_table.h"
#include "shell/progress_window.h"
#include "shell/qt_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv {

namespace {

// The message window while the import runs. Names are shown, and clicks taken, a few times a
// second: painting each of ten thousand names would cost more than importing them.
class ImportWindow : public ImportProgress {
  public:
    // Events are pumped once after showing, so the window is painted before the import holds the
    // thread. The timer starts only then, so the first name waits a full interval.
    ImportWindow(QWidget* parent, const std::string& fileName)
        : window_(parent, ProgressWindow::Kind::Message) {
        // Cancel only raises the flag. It takes effect when the import next asks cancelled().
        window_.offerCancel([this] { cancelled_ = true; });
        window_.setText("Importing " + fileName + "\nPlease wait...");
        window_.show();
        QApplication::processEvents();
        sinceShown_.start();
    }
    ~ImportWindow() override { window_.dismiss(); }

    void importing(std::string_view fullName) override {
        // At most one name per interval is painted. A name 40 ms after the last shown one is
        // skipped, and so is the processEvents that lets a Cancel click through.
        if (sinceShown_.elapsed() < kRefreshMs) return;
        window_.setText("Importing " + std::string(fullName));
        QApplication::processEvents();
        // The interval counts from the last painted name, not from the last name offered.
        sinceShown_.restart();
    }
    void finishing(std::string_view text) override { window_.setText(text); }
    bool cancelled() override { return cancelled_; }

  private:
    static constexpr qint64 kRefreshMs = 100;

    ProgressWindow window_;
    QElapsedTimer sinceShown_;
    bool cancelled_ = false;
};

}  // namespace

// New is enabled only with a command table whose SecondaryDomains command is enabled. The click
// handler relies on that, because it uses context_.commands without a check.
ImportDomainDialog::ImportDomainDialog(EditorContext& context)
    : QDialog(context.parent), context_(context), domains_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Available Domains"));
    auto* label = new QLabel(QStringLiteral("Available domains"), this);
    label->setBuddy(domains_);
    auto* newDomain = new QPushButton(QStringLiteral("&New"), this);
    newDomain->setEnabled(context.commands &&
                          context.commands->isCommandEnabled(cmd::SecondaryDomains));
    connect(newDomain, &QPushButton::clicked, this, [this] {
        // The choice is read before the refill because fill() clears the box. It is then selected
        // again if it is still listed.
        const std::string chosen = domain();
        if (context_.commands->runCommand(cmd::SecondaryDomains)) fill();
        if (const int again = domains_->findText(toQString(chosen)); again >= 0)
            domains_->setCurrentIndex(again);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(domains_, 1);
    row->addWidget(newDomain);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Select a domain to import accounts into."), this));
    layout->addWidget(buttons);
    fill();
}

// Empty when the box has no domains, and openAccountImport then stops.
std::string ImportDomainDialog::domain() const {
    return toCp1252(domains_->currentText());
}

void ImportDomainDialog::fill() {
    domains_->clear();
    for (const std::string& d : context_.choices.choices(ChoiceList::Domains))
        domains_->addItem(toQString(d));
}

// Returns false without importing when the user library is not loaded, no file is chosen, or the
// domain dialog is cancelled or left empty.
bool openAccountImport(EditorContext& context) {
    TvUserLibrary& users = context.libraries.user();
    if (!users.isLoaded()) return false;
    const std::filesystem::path file =
        browseForOpenFile(context.parent, QStringLiteral("Import Accounts"),
                          QStringLiteral("Import Files (*.IMP *.imp);;Text Files (*.TXT *.txt)"));
    if (file.empty()) return false;
    ImportDomainDialog domains(context);
    if (domains.exec() != QDialog::Accepted || domains.domain().empty()) return false;

    // The log goes into the parent of the work directory.
    const ImportRequest request{file, context.workDir.parent_path() / kImportLogName,
                                domains.domain()};
    ImportOutcome outcome;
    {
        ImportWindow window(context.parent, file.filename().string());
        outcome = importAccounts(request, users, context.store, context.workDir, window);
    }
    if (!outcome.result) {
        context.prompter.fail(outcome.error);
        return false;
    }
    // A result can come with an error. That error is shown first, and the summary still follows.
    if (!outcome.error.empty()) context.prompter.fail(outcome.error);
    context.prompter.inform(importSummary(*outcome.result) +
                            "\r\n\r\nFor a detailed log of this import processing please review "
                            "TXIMPORT.LOG in your \\app\\ directory.\r\n\r\nClick OK to continue");
    // Accounts added are changes like any other: the exit question must know of them.
    return outcome.result->added > 0;
}

}  // namespace tv
