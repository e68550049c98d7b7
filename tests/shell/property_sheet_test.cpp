/*
 * Tests MyPropertySheet's page life cycle: a page is set up only when first shown, validated when
 * its tab is left or on OK and Apply, saved in tab order, and any refusal or failed write keeps
 * the sheet open with the failing page in front. The fixture owns a scripted prompter, a
 * file-backed key store and a KeyStoreSource over it, and builds a sheet that opens on page 0; a
 * test needing another start page or another source replaces `sheet` before adding pages.
 * ProbePage counts its setups, validations, saves and confirms and can be told to refuse or fail,
 * while BoundPage ties Binding tables to settings in the store. execute runs the sheet modally
 * with a callback driving it and returns what the sheet reports.
 */
#include "shell/my_property_sheet.h"

#include "common/atomic_file.h"
#include "shell/bound_page.h"
#include "shell/window_placement.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "store/key_store_source.h"
#include "store/tvuser_key_store.h"
#include "store/write_failure.h"
#include "support/modal.h"
#include "support/probe_page.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ProbePage;

// Tab 0 of addOptionPages: a check box and a number field; with BelowOneIsDefault an empty or zero
// count is written as the default, which the tests below expect to be 60.
const Binding kFirstTable[] = {
    checkBox(Setting::RetryNotifyWhenQueued, "&Flag"),
    numberField(Setting::RetryMinutesToQueue, "&Count", "times")
        .corrected(Correction::BelowOneIsDefault),
};
// Tab 1 of addOptionPages, a single text field, so a test must select that tab before its control
// can be found.
const Binding kSecondTable[] = {
    textField(Setting::SpecialArchiveRecipient, "&Name"),
};

class PropertySheetTest : public ::testing::Test {
  protected:
    // gtest builds the fixture with the default argument, so every test starts with a sheet on
    // page 0; OnlyTheStartPageIsLoadedWhenTheSheetOpens replaces it to start on page 1.
    explicit PropertySheetTest(int startPage = 0)
        : sheet(std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"), startPage)) {}

    // The sheet takes ownership; the returned pointer is usable only while this `sheet` lives, and
    // tests keep it just to read the probe's counters and set its failures.
    ProbePage* addProbe() {
        auto page = std::make_unique<ProbePage>(QStringLiteral("Probe"), prompter);
        ProbePage* raw = page.get();
        sheet->addPage(std::move(page));
        return raw;
    }
    // Adds one BoundPage per table, in order, so the first table is tab 0 and the second tab 1;
    // both pages share the fixture's prompter and source.
    void addOptionPages() {
        for (std::span<const Binding> table :
             {std::span<const Binding>(kFirstTable), std::span<const Binding>(kSecondTable)})
            sheet->addPage(
                std::make_unique<BoundPage>(QStringLiteral("Options"), prompter, source, table));
    }

    // A programmatic click runs the sheet's OK, Apply or Cancel handling synchronously, so its
    // effects can be checked on the next line.
    void press(QDialogButtonBox::StandardButton which) {
        sheet->findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // What a click on a tab does.
    void selectTab(int index) { sheet->findChild<QTabWidget*>()->tabBar()->setCurrentIndex(index); }
    // Read from the tab widget rather than the sheet, so tests can check that a refused tab change
    // also puts the visible tab back.
    int tabShown() { return sheet->findChild<QTabWidget*>()->currentIndex(); }
    template <typename Control>
    Control* control(const char* name) {
        // Searched only on the sheet's current page: a control on another tab is not found until
        // selectTab has moved there.
        return sheet->page(sheet->currentIndex())->findChild<Control*>(QString::fromLatin1(name));
    }

    // Runs the sheet modally and does `whileOpen` inside it.
    bool execute(const std::function<void()>& whileOpen) {
        // WhileModal runs the callback while the sheet is modal; every test's callback ends by
        // closing the sheet so that execute can return its result.
        test::WhileModal<MyPropertySheet> inside([&](MyPropertySheet&) { whileOpen(); });
        return sheet->execute();
    }

    std::string stored(const char* section, const char* key) {
        // A missing key reads back as "<absent>", which no setting here stores, so absence is told
        // apart from an empty value.
        return store.getString(section, key, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    KeyStoreSource source{store};
    // Declared after the prompter, store and source the pages are built with, so it is destroyed
    // before them.
    std::unique_ptr<MyPropertySheet> sheet;
};

TEST_F(PropertySheetTest, OnlyTheStartPageIsLoadedWhenTheSheetOpens) {
    // Rebuilt to open on page 1 before any page is added.
    sheet = std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"), 1);
    ProbePage* pages[] = {addProbe(), addProbe(), addProbe()};
    sheet->show();
    // The sheet's index and the tab widget agree on page 1, and only that page's setup ran: pages
    // 0 and 2 stay at zero.
    EXPECT_EQ(sheet->currentIndex(), 1);
    EXPECT_EQ(tabShown(), 1);
    EXPECT_EQ(pages[0]->setups, 0);
    EXPECT_EQ(pages[1]->setups, 1);
    EXPECT_EQ(pages[2]->setups, 0);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Sheet"));
}

TEST_F(PropertySheetTest, APageNeverShownIsNeitherLoadedNorValidatedNorSaved) {
    ProbePage* shown = addProbe();
    ProbePage* never = addProbe();
    // OK with only the first tab ever shown: it is set up and saved once, and the second page sees
    // no call at all.
    EXPECT_TRUE(execute([&] { press(QDialogButtonBox::Ok); }));
    EXPECT_EQ(shown->setups, 1);
    EXPECT_EQ(shown->saves, 1);
    EXPECT_EQ(never->setups, 0);
    EXPECT_EQ(never->validations, 0);
    EXPECT_EQ(never->saves, 0);
}

// Defaults shown but not changed are not written either: the file stays byte for byte.
TEST_F(PropertySheetTest, AnUnchangedPageAndAnUnvisitedOneLeaveTheFileAlone) {
    const std::string file = "[Retry]\r\nNotifyWhenQueued=1\r\n";
    store.writeFile(fileid::kMain, file);
    // Only tab 0 is ever shown, and OK is pressed without touching any control.
    addOptionPages();
    EXPECT_TRUE(execute([&] { press(QDialogButtonBox::Ok); }));
    std::string content;
    ASSERT_TRUE(readWholeFile(store.path(fileid::kMain), content));
    EXPECT_EQ(content, file);
}

TEST_F(PropertySheetTest, LeavingAPageThatFailsToValidateKeepsItInFront) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    first->refusal = "Not like this.\r\n\r\nClick 'Ok' to continue";
    sheet->show();

    // Selecting through the tab bar mimics a click; the sheet validates the current page and, on
    // refusal, moves the bar back to tab 0 without setting up tab 1.
    selectTab(1);
    EXPECT_EQ(sheet->currentIndex(), 0);
    EXPECT_EQ(tabShown(), 0);
    EXPECT_EQ(second->setups, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, first->refusal);

    // With the refusal gone the same click goes through and tab 1 gets its first setup.
    first->refusal.clear();
    selectTab(1);
    EXPECT_EQ(tabShown(), 1);
    EXPECT_EQ(second->setups, 1);
}

TEST_F(PropertySheetTest, OkOnAVisiblePageThatFailsKeepsTheSheetOpenAndWritesNothing) {
    ProbePage* page = addProbe();
    page->refusal = "Refused";
    sheet->show();
    // The sheet is only shown, not executed, so result() can be read after OK; it stays Rejected
    // because OK did not accept it.
    press(QDialogButtonBox::Ok);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(page->saves, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Refused");
}

TEST_F(PropertySheetTest, AFailedSaveIsAProgramErrorAndKeepsThatPageInFront) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    second->saveError = "Disk full";
    bool ok = execute([&] {
        // Visiting tab 1 and going back loads both pages, so OK saves both in order: the first
        // succeeds, then the second's saveError is shown as an error and tab 1 comes to front.
        selectTab(1);
        selectTab(0);
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(tabShown(), 1);
        // Cancel now cannot undo the first page's write.
        press(QDialogButtonBox::Cancel);
    });
    // The first page was written before the second failed, so the sheet reports the change.
    EXPECT_TRUE(ok);
    EXPECT_EQ(first->saves, 1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter.shown[0].text, "Disk full");
}

// A write that did not happen fails the save and keeps the sheet open: the message names the
// file when the store can name it, and a user library that is not loaded names none.
TEST_F(PropertySheetTest, AWriteThatDidNotHappenIsAProgramErrorAndTheSheetStaysOpen) {
    std::filesystem::create_directory(store.path(fileid::kMain));  // no file can replace it
    TvUserLibrary notLoaded(store.dir());
    TvUserKeyStore withoutLibrary(notLoaded);
    const struct {
        const char* name;
        KeyStore& keys;
        std::string text;
    } cases[] = {
        {"a file that cannot be written", store, writeFailedText(store.path(fileid::kMain))},
        {"no user library", withoutLibrary, "The changes could not be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        KeyStoreSource failing(c.keys);
        // A fresh sheet per case, because its page must be bound to this iteration's `failing`
        // source.
        sheet = std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"), 0);
        sheet->addPage(
            std::make_unique<BoundPage>(QStringLiteral("Options"), prompter, failing, kFirstTable));
        const bool ok = execute([&] {
            // Unchecking the box changes the page, so OK really tries to write.
            control<QCheckBox>("NotifyWhenQueued")->setChecked(false);
            press(QDialogButtonBox::Ok);
            EXPECT_TRUE(sheet->isVisible());
            press(QDialogButtonBox::Cancel);
        });
        sheet.reset();  // its page writes to `failing`
        // Nothing reached the file, so after the failed OK and a Cancel the sheet reports no
        // change.
        EXPECT_FALSE(ok);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
        EXPECT_EQ(prompter.shown[0].text, c.text);
    }
}

TEST_F(PropertySheetTest, APageFailingDuringApplyIsBroughtToFrontWithTheSheetOpen) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    sheet->show();
    selectTab(1);
    selectTab(0);
    // The refusal is set after tab 1 was left, so it is met only when OK validates every shown
    // page: page 0 is saved by then, page 1 is not.
    second->refusal = "Second page refuses";

    press(QDialogButtonBox::Ok);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->currentIndex(), 1);
    EXPECT_EQ(tabShown(), 1);
    EXPECT_EQ(first->saves, 1);
    EXPECT_EQ(second->saves, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Second page refuses");
}

TEST_F(PropertySheetTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    // Three ways to dismiss the sheet, each run on a fresh sheet with both tabs edited.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [this] { press(QDialogButtonBox::Cancel); }},
        {"close box", [this] { sheet->close(); }},
        {"Escape",
         [this] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(sheet.get(), &escape);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        sheet = std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"));
        addOptionPages();
        const bool ok = execute([&] {
            control<QCheckBox>("NotifyWhenQueued")->setChecked(false);
            selectTab(1);
            control<QLineEdit>("ArchiveRecipient")->setText(QStringLiteral("changed"));
            way.second();
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(sheet->isVisible());
        // The fixture's store had no main file and none appears, so no edit was written.
        EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kMain)));
    }
}

TEST_F(PropertySheetTest, OkAppliesEveryShownPageAndReportsOk) {
    store.writeFile(fileid::kMain, "[Retry]\r\nMinutesToQueue=30\r\n");
    addOptionPages();
    const bool ok = execute([&] {
        control<QCheckBox>("NotifyWhenQueued")->setChecked(false);
        // An empty count is below one, so the default 60 replaces the 30 in the file.
        control<QLineEdit>("MinutesToQueue")->clear();
        selectTab(1);
        control<QLineEdit>("ArchiveRecipient")->setText(QString::fromUtf8("Caf\u00e9 \u20ac"));
        press(QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    // An unchecked box is stored as "No".
    EXPECT_EQ(stored("Retry", "NotifyWhenQueued"), "No");
    EXPECT_EQ(stored("Retry", "MinutesToQueue"), "60");
    // Compared as stored bytes, so a change in how the store encodes non-ASCII text would show
    // here.
    EXPECT_EQ(stored("Special", "ArchiveRecipient"), "Caf\xe9 \x80");
}

// What a page keeps for OK is written by OK alone, after every page was applied and before the
// sheet's finish; when it fails the finish does not run and the sheet stays open on that page.
TEST_F(PropertySheetTest, WhatAPageKeepsForOkIsWrittenByOkAloneBeforeTheFinish) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    std::vector<int> confirmsAtFinish;
    // Records how many confirms the second page had seen each time the finish runs.
    sheet->setFinish([&] {
        confirmsAtFinish.push_back(second->confirms);
        return true;
    });
    second->confirmError = "Disk full";
    const bool ok = execute([&] {
        selectTab(1);
        // Apply saves the second page but does not confirm it: confirms are left to OK.
        press(QDialogButtonBox::Apply);
        EXPECT_EQ(second->saves, 1);
        EXPECT_EQ(second->confirms, 0);
        selectTab(0);
        // First OK: page 0 confirms (1), page 1's confirm fails (1), the finish is skipped and tab
        // 1 comes back. Second OK: both confirm again (2 each) and the finish records 2.
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(tabShown(), 1);
        EXPECT_TRUE(confirmsAtFinish.empty());
        second->confirmError.clear();
        press(QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(first->confirms, 2);
    EXPECT_EQ(confirmsAtFinish, std::vector<int>{2});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter.shown[0].text, "Disk full");
}

TEST_F(PropertySheetTest, ApplyWritesAndStaysOpenSoALaterCancelStillReportsTheChange) {
    store.writeFile(fileid::kMain, "[Retry]\r\nMinutesToQueue=30\r\n");
    addOptionPages();
    const bool ok = execute([&] {
        // "0" is below one, so Apply writes the default 60 and shows it back in the field while
        // the sheet stays open.
        control<QLineEdit>("MinutesToQueue")->setText(QStringLiteral("0"));
        press(QDialogButtonBox::Apply);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(control<QLineEdit>("MinutesToQueue")->text(), QStringLiteral("60"));
        EXPECT_EQ(stored("Retry", "MinutesToQueue"), "60");
        press(QDialogButtonBox::Cancel);
    });
    // Cancel after Apply still reports true, since Apply already wrote.
    EXPECT_TRUE(ok);
}

// Shown on the offscreen screen (800 pixels wide), a sheet of nine tabs whose titles fit on it
// shows every title whole; titles that need more than the screen give a sheet as wide as the
// screen, and the tab bar's scroll arrows reach the rest.
TEST_F(PropertySheetTest, TheSheetIsWideEnoughForItsTabsWithinTheScreen) {
    const struct {
        const char* what;
        QString repeatedInTitles;
        bool fits;
    } cases[] = {
        {"titles that fit", QStringLiteral("Restrict"), true},
        {"titles wider than the screen", QStringLiteral("Restrictions and exceptions"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sheet = std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"));
        for (int i = 0; i < 9; ++i)
            sheet->addPage(
                std::make_unique<ProbePage>(c.repeatedInTitles + QString::number(i), prompter));
        sheet->show();
        // Lets the show and layout events run so the tab bar's size and scroll buttons are settled
        // before they are read.
        QCoreApplication::processEvents();
        const QTabBar* bar = sheet->findChild<QTabBar*>();
        bool arrows = false;
        // The tab bar's scroll arrows are QToolButton children; any visible one means the titles
        // did not fit.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            arrows = arrows || arrow->isVisible();
        EXPECT_EQ(arrows, !c.fits);
        EXPECT_LE(sheet->frameGeometry().width(), screenArea(*sheet).width());
        if (c.fits) {
            for (int i = 0; i < bar->count(); ++i)
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
        } else {
            // Wider than nine tenths of the screen: on the 800-pixel offscreen screen, more than
            // 720 pixels.
            EXPECT_GT(sheet->width(), screenArea(*sheet).width() * 9 / 10);
        }
    }
}

}  // namespace
}  // namespace tv
