/*
 * Declares the Auto Resp page of the account editor as a fixed table of bindings. A factory builds
 * an AccountPage over that table. A switch heads the table, and each field after it is enabled
 * only while that switch is on. The file choosers and the exclusion list take their texts from the
 * constants here.
 */
#include "editors/accounts/account_auto_resp.h"

#include "session/program_libraries.h"
#include "shell/entry_list_box.h"

namespace tv {

namespace {

// The filter names each extension in lower and upper case, so both spellings are listed.
constexpr FileChooser kScripts{"&Browse", "Response Scripts",
                               "Response scripts (*.rsp *.RSP);;All files (*)"};
constexpr FileChooser kPrograms{"Bro&wse", "Programs",
                                "Programs (*.exe *.EXE *.com *.COM *.bat *.BAT *.cmd *.CMD);;"
                                "All files (*)"};
constexpr EntryListTexts kExclusions{"New excluded address - wildcards ok", "A&dd", "D&el", 127};

}  // namespace

// The responder is on while it has something to do; switched off, it keeps nothing.
std::span<const Binding> autoRespBindings() {
    // The switch is bound by this name, and every enabledWhile below must use the same text for
    // the fields to follow it.
    constexpr std::string_view kOn = "AutoRespEnabled";
    // A function-local static is built once on first call, so the span returned stays valid for
    // the rest of the program.
    static const Binding table[] = {
        switchBox(kOn, "Enable an auto responder for this account"),
        fileField(AccountField::AutoRespScript, "Use this auto response script", kScripts)
            .enabledWhile(kOn),
        entryList(AccountField::AutoRespExclusions,
                  "Do not send auto response if message is from one of these addresses",
                  kExclusions)
            .enabledWhile(kOn),
        fileField(AccountField::AutoRespProgram, "Run this program", kPrograms)
            .enabledWhile(kOn)
            .afterGap(),
        checkBox(AccountField::AutoRespPassMessage, "Pass message to process").enabledWhile(kOn),
        dropDown(AccountField::AutoRespAddToList, "Add sender to this mailing list",
                 ChoiceList::Lists)
            .orNone()
            .enabledWhile(kOn)
            .afterGap(),
        dropDown(AccountField::AutoRespRemoveFromList, "Remove sender from this list",
                 ChoiceList::Lists)
            .orNone()
            .enabledWhile(kOn),
    };
    return table;
}

std::unique_ptr<AccountPage> accountAutoRespPage(EditorContext& context, AccountEdit& edit,
                                                 AccountSource& source) {
    // The context's choices are passed so the list drop-downs have entries to offer; the page
    // keeps references to edit and source, which must outlive it.
    return std::make_unique<AccountPage>(QStringLiteral("Auto Resp"), context.prompter, edit,
                                         source, autoRespBindings(), TVUSER_PART_AUTORESP,
                                         &context.choices);
}

}  // namespace tv
