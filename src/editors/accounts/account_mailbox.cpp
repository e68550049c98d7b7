/*
 * Builds the Mailbox page of the account editor from three bindings and two buttons that only
 * start outside programs. setup() runs the base page setup, adds the extraction note under the
 * message directory, and then replaces the shown storage format with one the StorageFormats list
 * offers before the controls show the record again.
 */
#include "editors/accounts/account_mailbox.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "shell/choice_source.h"
#include "shell/external_programs.h"
#include "shell/qt_text.h"

#include <algorithm>

namespace tv {

namespace {

constexpr std::string_view kPlainFormat = "RFC822";

}  // namespace

// The table is built once on first call, and the span refers to that static array.
std::span<const Binding> mailboxBindings() {
    static const Binding table[] = {
        directoryField(AccountField::MailDir, "Message directory"),
        dropDown(AccountField::MailFormat, "Storage format", ChoiceList::StorageFormats),
        checkBox(AccountField::AutoDecode,
                 "E&nable automatic extraction of MIME encoded attachments")
            .afterGap(),
    };
    return table;
}

std::string extractionNote(std::string_view mailDir) {
    return "Extracted attachments will be placed here:\r\n\r\n" + std::string(mailDir) + "Files\\";
}

// An empty or unlisted format gives the plain one. A listed format keeps its own letter case: a
// stored "mbox" with "MBOX" offered stays "mbox".
std::string offeredStorageFormat(std::string_view stored, const std::vector<std::string>& offered) {
    const bool listed = !stored.empty() &&
                        std::any_of(offered.begin(), offered.end(), [&](const std::string& name) {
                            return equalsNoCase(name, stored);
                        });
    return std::string(listed ? stored : kPlainFormat);
}

AccountMailbox::AccountMailbox(EditorContext& context, AccountEdit& edit, AccountSource& source)
    : AccountPage(QStringLiteral("Mailbox"), context.prompter, edit, source, mailboxBindings(),
                  TVUSER_PART_MAILBOX, &context.choices,
                  {{"&View", [this](BindingRecord& record,
                                    Prompter& prompter) { return viewMessages(record, prompter); }},
                   {"&Edit MBF",
                    [this](BindingRecord& record, Prompter& prompter) {
                        return editStorageFormat(record, prompter);
                    }}}),
      context_(context) {}

void AccountMailbox::setup() {
    AccountPage::setup();
    addNote("MailDir", extractionNote);
    BindingRecord& shown = record();
    // The record's format is replaced before the controls show it, so the drop-down never starts
    // on a format it does not list.
    shown.setText("MailFormat",
                  offeredStorageFormat(shown.text("MailFormat"),
                                       context_.choices.choices(ChoiceList::StorageFormats)));
    controls().show(shown);
}

// Both buttons only start a program: they store nothing.
bool AccountMailbox::viewMessages(const BindingRecord& record, Prompter& prompter) {
    // Starts tvstats with /v and the message directory. When it cannot be started, the page only
    // shows kProgramNotRun.
    if (!startInstalledProgram("tvstats",
                               {QStringLiteral("/v"), toQString(record.text("MailDir"))}))
        prompter.inform(kProgramNotRun);
    return false;
}

// The format is one the work directory offers (or the plain one), never a typed path.
bool AccountMailbox::editStorageFormat(const BindingRecord& record, Prompter& prompter) {
    // The format file is found in the work directory by name plus ".mbf", ignoring letter case.
    if (!openInTextEditor(findNoCase(context_.workDir, record.text("MailFormat") + ".mbf")))
        prompter.inform(kProgramNotRun);
    return false;
}

}  // namespace tv
