/*
 * Builds and runs the nine-page mailing list sheet over one ListSheetSource and applies the checks
 * that span pages when it is closed with OK. The pages share a ListEditorState. The Options page
 * sets its address on each successful check, and the Security and Support Files pages and the
 * Members page read it later, so a rename shows up there before anything is stored. The finish
 * step picks the members to check from the Members page, or from the library when that page was
 * never set up. It then runs applyListSheetRules, stores the members and the move to a new
 * address, and commits the source.
 */
#include "editors/lists/list_editor.h"

#include "common/strings.h"
#include "editors/lists/list_membership.h"
#include "editors/lists/list_pages.h"
#include "editors/lists/list_sheet_source.h"
#include "platform/profile.h"
#include "session/program_libraries.h"
#include "shell/bound_page.h"
#include "shell/browse_for_directory.h"
#include "shell/choice_source.h"
#include "shell/command_table.h"
#include "shell/everyone_list.h"
#include "shell/external_programs.h"
#include "shell/my_property_sheet.h"
#include "shell/qt_text.h"
#include "store/account_names.h"
#include "store/key_store.h"
#include "store/settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>
#include <memory>

namespace tv {

namespace {

// Added to the end of the messages shown when a support file or storage format cannot be created
// or opened.
constexpr std::string_view kClickOk = "\r\n\r\nClick 'Ok' to continue";

// What the pages share while the sheet runs.
struct ListEditorState {
    // Empty for a new list, because openNewList passes an empty address.
    std::string openedAddress;
    std::string address;  // as the Options page last left it
    // Set from isSystemList. It disables the name and domain controls here and all membership
    // controls on the Members page.
    bool system = false;
};

// The list name part of an address: the text before its first '@'.
std::string nameOf(std::string_view address) {
    return cutAtFirst(address, '@');
}

// "Options": the name and domain that make the address, and how list mail is presented.
class ListSpecifics : public BoundPage {
  public:
    // The page's rules are this page's own check, so a passing check also updates the shared
    // address.
    ListSpecifics(EditorContext& context, ListSheetSource& source, ListEditorState& state)
        : BoundPage(
              QStringLiteral("Options"), context.prompter, source, listOptionsBindings(),
              [this](BindingRecord& record, Prompter& prompter) { return check(record, prompter); },
              &context.choices),
          context_(context),
          state_(state) {}

  protected:
    // The InsertCaption box gets a text beside it that names the list.
    void layOut(const BoundControls& controls) override {
        // The base layout comes first. Then the grid cell holding the InsertCaption box is
        // replaced by a row of the box and the caption label, with the same row, column and span.
        // The label takes the extra width. Only the first grid that holds the box is changed.
        BoundPage::layOut(controls);
        QWidget* box = controls.field("InsertCaption");
        caption_ = new QLabel(this);
        caption_->setObjectName(QStringLiteral("InsertCaptionText"));
        for (auto* grid : findChildren<QGridLayout*>()) {
            const int at = grid->indexOf(box);
            if (at < 0) continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            grid->removeWidget(box);
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(box);
            line->addWidget(caption_, 1);
            grid->addLayout(line, row, column, rows, columns);
            return;
        }
    }

    void setup() override {
        BoundPage::setup();
        // The name and domain are split from the opened address after the base setup and shown
        // again. For a new list both come out empty.
        record().setText(kListName, nameOf(state_.openedAddress));
        record().setText(kListDomain, textAfter(state_.openedAddress, '@'));
        controls().show(record());
        if (state_.system) {
            controls().disable(kListName);
            controls().disable(kListDomain);
        }
        addNote("ReplyAddress", [](std::string_view) {
            return std::string(
                "Leave Reply-To field blank and replies will be directed back to poster");
        });
        addNote("PrecedenceLevel", [](std::string_view) {
            return std::string("Use this as a guideline: 10 = urgent, 50 = normal, 80 = bulk");
        });
        // The caption follows every change of the name. The window title changes only when the
        // name differs from the opened one, and it is built from the domain combo box's current
        // text.
        watch(kListName, [this](std::string_view name) {
            caption_->setText(toQString(insertCaptionLabel(name)));
            if (name == nameOf(state_.openedAddress)) return;
            const std::string domain =
                toCp1252(static_cast<QComboBox*>(controls().field(kListDomain))->currentText());
            window()->setWindowTitle(toQString(listEditorTitle(std::string(name) + "@" + domain)));
        });
    }

  private:
    bool check(BindingRecord& record, Prompter& prompter) {
        // The existence test asks the user library whether an account has that address. When the
        // library is not loaded, every address counts as free.
        ListOptionsContext options{state_.openedAddress, [this](const std::string& address) {
                                       const TvUserLibrary& users = context_.libraries.user();
                                       return users.isLoaded() &&
                                              users.api().TV_UserExists(address.c_str()) != 0;
                                   }};
        // state_.address changes only when the rules pass, so other pages never see a rejected
        // name or domain.
        if (!listOptionsRules(record, prompter, options)) return false;
        state_.address = record.text(kListName) + "@" + record.text(kListDomain);
        return true;
    }

    EditorContext& context_;
    ListEditorState& state_;
    QLabel* caption_ = nullptr;
};

// The template a new support file starts with.
std::string supportFileTemplate(std::string_view key, std::string_view listAddress) {
    if (key == "KillFile") return {};
    if (key == "WelcomeFile") return "#Welcome File\r\n";
    std::string name = nameOf(listAddress);
    std::string first = "--" + name;
    if (first.size() < 69) first.append(69 - first.size(), '-');
    return first + "\r\n# Enter your text here.  Lines starting with # are comment lines\r\n\r\n" +
           "--POWERED BY TERVANE!" + std::string(48, '-') + "\r\n";
}

// "Support Files": four files, each with a button that creates it from its template when it
// does not exist yet and opens it in a text editor.
class ListSupportFiles : public BoundPage {
  public:
    ListSupportFiles(EditorContext& context, ListSheetSource& source, ListEditorState& state)
        : BoundPage(QStringLiteral("Support Files"), context.prompter, source,
                    listSupportFileBindings()),
          state_(state) {}

  protected:
    // This replaces the base page's layout: each binding gets its row from the controls, plus a
    // button in the column after the deepest control.
    void layOut(const BoundControls& controls) override {
        auto* column = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        int row = 0;
        for (const Binding& b : table()) {
            controls.addRow(*grid, row, b.field.name);
            // Four of them: the letters of the original "&Create" and "&Edit" would clash.
            auto* button = new QPushButton(this);
            button->setObjectName(toQString(b.field.name) + QStringLiteral("Edit"));
            button->setAutoDefault(false);
            grid->addWidget(button, row++, BoundControls::kMaxDepth + 3);
            auto* edit = static_cast<QLineEdit*>(controls.field(b.field.name));
            // The button reads "Create" while the path is empty and "Edit" once there is one, and
            // it follows every edit of the path.
            const auto caption = [button](const QString& text) {
                button->setText(text.isEmpty() ? QStringLiteral("Create") : QStringLiteral("Edit"));
            };
            connect(edit, &QLineEdit::textChanged, button, caption);
            caption(edit->text());
            connect(button, &QPushButton::clicked, this, [this, edit, &b] { editFile(*edit, b); });
        }
        column->addLayout(grid);
        column->addStretch();
    }

  private:
    // With no path, the user picks a file to save to; cancelling does nothing. A file that does
    // not exist, or whose existence cannot be checked, is created from its template. It is opened
    // in a text editor only if that write succeeded.
    void editFile(QLineEdit& edit, const Binding& b) {
        if (edit.text().isEmpty()) {
            const std::filesystem::path chosen =
                browseForSaveFile(this, toQString(b.chooser->title));
            if (chosen.empty()) return;
            edit.setText(toQString(chosen.string()));
        }
        const std::filesystem::path file(toCp1252(edit.text()));
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            std::ofstream out(file, std::ios::binary);
            // The template uses the address as the Options page last left it, so a renamed list's
            // new name goes into the header.
            out << supportFileTemplate(b.field.name, state_.address);
            if (!out) {
                prompter().inform("The file " + file.string() + " could not be created." +
                                  std::string(kClickOk));
                return;
            }
        }
        if (!openInTextEditor(file))
            prompter().inform("The file " + file.string() + " could not be opened for editing." +
                              std::string(kClickOk));
    }

    ListEditorState& state_;
};

// "Public Folder": which folder list messages are copied to. "&New" opens the public folder
// editor, a command of its own that marks the configuration changed, and offers the folders
// again afterwards.
class ListPublicFolder : public BoundPage {
  public:
    // The "New" action is enabled only when a command table exists. After the public folder editor
    // returns, the folder choices are filled again so a new folder can be picked.
    ListPublicFolder(EditorContext& context, ListSheetSource& source)
        : BoundPage(QStringLiteral("Public Folder"), context.prompter, source,
                    listPublicFolderBindings(), {}, &context.choices,
                    {PageAction{"&New",
                                [this, &context](BindingRecord&, Prompter&) {
                                    context.commands->runCommand(cmd::PublicFolders);
                                    refillChoices("PublicFolderName");
                                    return false;
                                },
                                context.commands != nullptr, "UsePublicFolder"}}) {}
};

// A blank DigestMbf name opens DIGEST.mbf in the work directory. For example, "weekly" opens
// workDir/weekly.mbf. A rejected name gives the same message as a file that could not be opened.
PageAction editMbfAction(const std::filesystem::path& workDir) {
    return {"Edit &MBF", [workDir](BindingRecord& record, Prompter& prompter) {
                const std::string name = record.text("DigestMbf").empty()
                                             ? std::string("DIGEST")
                                             : record.text("DigestMbf");
                // The name becomes a file name: nothing that could leave the work directory.
                const bool safe = name.find_first_of("/\\") == std::string::npos &&
                                  name.find("..") == std::string::npos;
                const std::filesystem::path file = workDir / (name + ".mbf");
                if (!safe || !openInTextEditor(file))
                    prompter.inform("The storage format " + name +
                                    " could not be opened for editing." + std::string(kClickOk));
                return false;
            }};
}

bool isForeign(const ListMember& member, std::string_view primaryDomain) {
    const std::size_t at = member.address.find('@');
    return at != std::string::npos && !equalsNoCase(member.address.substr(at + 1), primaryDomain);
}

// Returns false without showing anything when the list library is not loaded. Both addresses in
// the state start as the given one.
bool runListEditor(EditorContext& context, const std::string& address) {
    TvListLibrary& lists = context.libraries.list();
    if (!lists.isLoaded()) return false;
    ListEditorState state{address, address, isSystemList(address)};
    ListSheetSource source(lists.api(), context.store, context.workDir, address);
    Prompter& prompter = context.prompter;

    MyPropertySheet sheet(context.parent, toQString(listEditorTitle(address)));
    sheet.addPage(std::make_unique<ListSpecifics>(context, source, state));
    const TvUserLibrary& users = context.libraries.user();
    MembershipContext members{
        source,
        context.pending,
        [&state] { return state.address; },
        [&] {
            // A new list has no members to read, so its roster starts empty.
            return address.empty() ? std::vector<ListMember>{}
                                   : readListMembers(lists.api(), address);
        },
        [&context] { return context.choices.choices(ChoiceList::AccountsWithNames); },
        [&users](const std::string& member) {
            const auto account = accountName(users, member);
            return account ? account->fullName : std::string();
        },
        context.workDir.parent_path() / "TXIMPORT.LOG"};
    auto membership = std::make_unique<ListMembership>(prompter, state.system, std::move(members));
    // The sheet owns the page once it is added. The raw pointer lets the finish step read the
    // page's members later.
    ListMembership* membershipPage = membership.get();
    sheet.addPage(std::move(membership));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Routing"), prompter, source,
                                              listRoutingBindings(), listRoutingRules));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Subscriptions"), prompter, source,
                                              listSubscribeBindings(), listSubscribeRules));
    sheet.addPage(std::make_unique<ListSupportFiles>(context, source, state));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Notifications"), prompter, source,
                                              listNotificationBindings(), listNotificationRules,
                                              &context.choices));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Security"), prompter, source, listModerationBindings(),
        [&state](BindingRecord& record, Prompter& p) {
            return listModerationRules(record, p, state.address);
        },
        &context.choices));
    sheet.addPage(std::make_unique<ListPublicFolder>(context, source));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Digest"), prompter, source, listDigestBindings(), listDigestRules,
        &context.choices, std::vector<PageAction>{editMbfAction(context.workDir)}));

    sheet.setFinish([&] {
        // The members checked are taken from one of three places, in order: the edited roster, the
        // roster the page loaded without changes, or the library when the page was never set up.
        std::optional<std::vector<ListMember>> changed = membershipPage->changedMembers();
        const std::vector<ListMember> all =
            changed ? *changed
                    : (membershipPage->roster() ? membershipPage->roster()->rows()
                                                : readListMembers(lists.api(), address));
        // The rules run before anything is stored, so the values they write go into the same
        // commit. The primary domain comes from the server settings.
        applyListSheetRules(source, all, Settings(context.store).get(Setting::DomainDomainName),
                            prompter);
        // The members are written only when they changed, and the move happens only when the
        // Options page changed the address.
        if (changed) source.list().setMembers(std::move(*changed));
        if (state.address != address) source.list().moveTo(state.address);
        // A non-empty text from store is a failure: it is shown, and returning false keeps the
        // sheet from finishing.
        if (const std::string failure = source.store(); !failure.empty()) {
            prompter.fail(failure);
            return false;
        }
        return true;
    });
    return sheet.execute();
}

}  // namespace

std::string listEditorTitle(std::string_view address) {
    return "Mailing List Editor - " + std::string(address);
}

void applyListSheetRules(ValueSource& source, const std::vector<ListMember>& members,
                         std::string_view primaryDomain, Prompter& prompter) {
    // Each flag is read from the source at the moment it is checked, so a value written by an
    // earlier rule is seen by the later ones.
    const auto flag = [&](ListProperty p) { return isYes(source.read(p)); };
    // Routed delivery with no member outside the primary domain is switched to cracked delivery
    // and the remote host is cleared. An empty list also matches, since none_of over no members is
    // true.
    if (!flag(ListProperty::CrackMessage) &&
        std::none_of(members.begin(), members.end(),
                     [&](const ListMember& m) { return isForeign(m, primaryDomain); })) {
        prompter.inform(
            "You can't use the Routed Delivery options unless the list contains at least one "
            "foreign member (someone who is not a member of your domain).  This list will be set "
            "to use the Cracked Delivery method.");
        source.write(ListProperty::CrackMessage, "Y");
        source.write(ListProperty::RemoteHost, "");
    }
    // Written N without a moderator, whatever the box says.
    const bool moderated =
        flag(ListProperty::Moderated) && !source.read(ListProperty::Moderator).empty();
    // The private flag is cleared only when the list is moderated and has a moderator. With an
    // empty moderator the private flag stays.
    if (flag(ListProperty::Private) && moderated) {
        prompter.inform(
            "Currently, moderated mailing lists cannot be flagged as private.  Since all mail "
            "goes to the moderator anyway this should not pose a problem for the mailing list.  "
            "Tervane will unselect the private flag for this mailing list.\r\n\r\nClick OK to "
            "continue");
        source.write(ListProperty::Private, "N");
    }
    // This check reads CrackMessage after the first rule may have set it to Y, so a list that was
    // just forced to cracked delivery keeps UseMemberNames.
    if (source.read(ListProperty::ReplaceTo) == "UseMemberNames" &&
        !flag(ListProperty::CrackMessage)) {
        prompter.inform(
            "Currently, mailing lists configured for Routed Delivery cannot use member names in "
            "the TO: field.  Tervane will unselect this setting for this mailing list.\r\n\r\n"
            "Click OK to continue");
        source.write(ListProperty::ReplaceTo, "UseListName");
    }
}

bool openNewList(EditorContext& context) {
    return runListEditor(context, {});
}

bool openEditList(EditorContext& context) {
    // With no selected list, no sheet is shown and the result is false.
    if (context.selection.empty()) return false;
    return runListEditor(context, context.selection);
}

}  // namespace tv
