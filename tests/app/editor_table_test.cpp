// Every editor of the editor table, opened on a copy of the sample site over the real run-time
// libraries: each page's bindings are placed, Tab follows the table and no two controls share an
// Alt letter, and OK without changes (Cancel, for an editor that creates something) leaves every
// file of the work directory byte for byte as it was and queues no directive. A new editor gets
// these checks by its row in the table.
#include "app/editor_table.h"

#include "app/setting_outlines.h"
#include "common/atomic_file.h"
#include "session/logon_info.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/scratch_dir.h"
#include "shell/bound_page.h"
#include "shell/command_table.h"
#include "shell/library_choices.h"
#include "shell/my_property_sheet.h"
#include "shell/pane_wnd.h"
#include "store/settings.h"
#include "store/tvuser_key_store.h"
#include "support/binding_checks.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string content;
        EXPECT_TRUE(readWholeFile(entry.path(), content)) << entry.path();
        files[entry.path().filename().string()] = content;
    }
    return files;
}

// Shows every tab of a sheet so that every page is built, each with its Alt letters given once
// in the window as it then shows, then checks each bound page.
void checkPages(QDialog& dialog) {
    EXPECT_EQ(test::windowMnemonicClashes(dialog), std::vector<std::string>{});
    if (auto* tabs = dialog.findChild<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            EXPECT_EQ(test::windowMnemonicClashes(dialog), std::vector<std::string>{})
                << tabs->tabText(i).toStdString();
        }
    // A page that refused to be left would leave the next one unbuilt.
    for (const SheetPage* page : dialog.findChildren<SheetPage*>())
        EXPECT_TRUE(page->isSetUp()) << page->windowTitle().toStdString();
    for (const BoundPage* page : dialog.findChildren<BoundPage*>()) {
        if (!page->isSetUp()) continue;
        SCOPED_TRACE(page->windowTitle().toStdString());
        test::expectEveryBindingPlaced(*page, page->table());
        test::expectTabOrderFollowsTable(*page, page->table());
    }
}

void pressCancel(QDialog& dialog) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>();
        box && box->button(QDialogButtonBox::Cancel))
        box->button(QDialogButtonBox::Cancel)->click();
    if (dialog.isVisible()) {
        ADD_FAILURE() << "Cancel did not close the editor";
        dialog.reject();
    }
}

void pressOk(QDialog& dialog) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>(); box && box->button(QDialogButtonBox::Ok))
        box->button(QDialogButtonBox::Ok)->click();
    else if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OkButton")))
        ok->click();
    if (dialog.isVisible()) {
        ADD_FAILURE() << "OK did not close the editor";
        dialog.reject();
    }
}

class EditorTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(work_);
        for (const auto& entry : fs::directory_iterator(fs::path(TV_FIXTURES_DIR) / "site"))
            fs::copy_file(entry.path(), work_ / entry.path().filename());
        ASSERT_EQ(libraries_.user().load(), 0) << libraries_.user().lastError();
        ASSERT_EQ(libraries_.list().load(), 0) << libraries_.list().lastError();
        // A new account's templates give it a free address, so that its first page may be left
        // and every page of the account editor is built.
        ASSERT_TRUE(Settings(keys_).set(Setting::TemplatesMailboxName, "newuser"));
    }

    test::ScratchDir home_;
    fs::path work_ = home_.path() / TVUSER_WORK_DIR_NAME;
    ProgramLibraries libraries_{home_.path(), TV_BIN_DIR};
    TvUserKeyStore keys_{libraries_.user()};
    LibraryChoices choices_{libraries_, keys_};
    PendingDirectives pending_;
    test::ScriptedPrompter prompter_;
};

// What an editor needs before its first page may be left: the selected item it edits, and the
// fields a new thing must have filled in.
struct Preset {
    int command;
    std::string selection;
    std::vector<std::pair<const char*, const char*>> typed;  // line edit or drop-down, text
};
const Preset kPresets[] = {
    {cmd::EditList, "Staff@example.test", {}},
    {cmd::NewList, "", {{"Name", "newlist"}, {"Domain", "example.test"}}},
    {cmd::EditGateway, "partner.test", {}},
    {cmd::EditCatalog, "Public", {}},
};

void fillIn(QDialog& dialog, int command) {
    for (const Preset& preset : kPresets) {
        if (preset.command != command) continue;
        for (const auto& [name, text] : preset.typed) {
            if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name)))
                edit->setText(QString::fromLatin1(text));
            else if (auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(name)))
                box->setCurrentIndex(box->findText(QString::fromLatin1(text)));
        }
    }
}

std::string selectionFor(int command) {
    for (const Preset& preset : kPresets)
        if (preset.command == command) return preset.selection;
    return {};
}

TEST_F(EditorTableTest, EveryEditorPlacesItsBindingsAndAnUnchangedOkChangesNoFile) {
    ASSERT_FALSE(editorTable().empty());
    for (const EditorRow& row : editorTable()) {
        SCOPED_TRACE("command " + std::to_string(row.command));
        const auto before = snapshot(work_);
        EditorContext context{nullptr,    keys_,    prompter_, work_,
                              libraries_, pending_, choices_,  selectionFor(row.command),
                              {}};
        test::WhileModal<QDialog> inside([&row](QDialog& dialog) {
            fillIn(dialog, row.command);
            checkPages(dialog);
            if (row.creates)
                pressCancel(dialog);
            else
                pressOk(dialog);
        });
        EXPECT_EQ(row.open(context), !row.creates);
        // A page may tell what it cannot do for something new yet when it is first shown; every
        // page was built, so no refusal hides among the notices.
        for (const auto& shown : prompter_.shown)
            EXPECT_TRUE(row.creates && shown.caption == kCaptionInformation) << shown.text;
        prompter_.shown.clear();
        EXPECT_TRUE(pending_.empty());
        const auto after = snapshot(work_);
        std::vector<std::string> changed;
        for (const auto& [name, content] : after)
            if (!before.contains(name) || before.at(name) != content) changed.push_back(name);
        for (const auto& [name, content] : before)
            if (!after.contains(name)) changed.push_back(name);
        EXPECT_TRUE(changed.empty()) << "changed: " << changed.front();
    }
}

// The setting search opens a sheet on a page by its title and finds a control by its field name
// there: each outline names pages the sheet has, with a control for every setting it lists, and
// leaves out no bound page of its sheet.
TEST_F(EditorTableTest, EverySettingOutlineMatchesTheSheetItsCommandOpens) {
    for (const SheetOutline& outline : settingOutlines()) {
        SCOPED_TRACE(std::string(outline.title));
        const auto row =
            std::find_if(editorTable().begin(), editorTable().end(),
                         [&](const EditorRow& r) { return r.command == outline.command; });
        ASSERT_NE(row, editorTable().end());
        EditorContext context{nullptr,    keys_,    prompter_, work_,
                              libraries_, pending_, choices_,  selectionFor(row->command),
                              {}};
        const SettingIndex index(std::span(&outline, 1));
        test::WhileModal<QDialog> inside([&](QDialog& dialog) {
            fillIn(dialog, row->command);
            if (auto* tabs = dialog.findChild<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i) tabs->setCurrentIndex(i);
            std::map<QString, SheetPage*> pages;
            for (SheetPage* page : dialog.findChildren<SheetPage*>())
                pages[page->windowTitle()] = page;
            for (const PageOutline& outlined : outline.pages) {
                const QString title = QString::fromLatin1(outlined.title);
                if (!pages.contains(title)) {
                    ADD_FAILURE() << "no page " << outlined.title;
                    continue;
                }
                if (const auto* bound = qobject_cast<const BoundPage*>(pages[title])) {
                    EXPECT_EQ(bound->table().data(), outlined.table().data()) << outlined.title;
                }
            }
            for (const SettingEntry& entry : index.entries()) {
                const auto page = pages.find(QString::fromLatin1(entry.page));
                if (page == pages.end()) continue;  // reported above
                EXPECT_NE(page->second->findChild<QWidget*>(
                              QString::fromLatin1(entry.binding->field.name)),
                          nullptr)
                    << entry.page << ": " << entry.label;
            }
            for (const BoundPage* page : dialog.findChildren<BoundPage*>()) {
                const bool outlined = std::any_of(
                    outline.pages.begin(), outline.pages.end(), [&](const PageOutline& p) {
                        return page->windowTitle() == QString::fromLatin1(p.title);
                    });
                EXPECT_TRUE(outlined ||
                            std::none_of(page->table().begin(), page->table().end(), isSearchable))
                    << page->windowTitle().toStdString();
            }
            pressCancel(dialog);
        });
        row->open(context);
        prompter_.shown.clear();
    }
}

// Every command that its rule can enable does something: a built-in of the main window or an
// editor of this table.
TEST_F(EditorTableTest, EveryCommandThatCanBeEnabledHasAnAction) {
    ProgramSettings settings(home_.path() / "TVCONFIG.INI");
    HostBook hosts(home_.path() / "HOSTS.DAT");
    PaneWnd window(ShellContext{home_.path(), home_.path(), libraries_, settings, hosts});
    window.setEditors(editorTable());
    EXPECT_EQ(window.commandsWithoutAction(), std::vector<int>{});
}

}  // namespace
}  // namespace tv
