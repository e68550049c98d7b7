/*
 * Tests the "Retry Configuration" dialog over file 0 of a FileKeyStore. It checks that the dialog
 * opens with defaults when nothing is stored, that numbers below one are saved as those defaults,
 * and that positive numbers are saved exactly as typed. It also checks that Cancel writes no file
 * and that the six switches round-trip as Yes/No. Each test opens the dialog through
 * openRetryEditor inside test::whileOpen and finds controls by an object name equal to their
 * stored key.
 */
#include "editors/collection/retry_editor.h"

#include "shell/page_dialog.h"
#include "store/file_key_store.h"
#include "support/binding_checks.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tv {
namespace {

// kSwitches and kSwitchDefaults are parallel, so index i in one gives the default for index i in
// the other. Both arrays must keep the same length and order.
constexpr const char* kSwitches[] = {"NotifyWhenQueued", "NotifyOnFailure",  "BadMsgDir",
                                     "InformSender",     "InformPostmaster", "UnlessFromTervane"};
constexpr bool kSwitchDefaults[] = {true, false, false, true, false, true};

class RetryEditorTest : public ::testing::Test {
  protected:
    // Opens the editor as the main window does and runs `whileOpen` inside it.
    bool open(const std::function<void(PageDialog&)>& whileOpen) {
        // The result is true when the dialog closes by OK and false by Cancel, as the cancel test
        // expects.
        return test::whileOpen<PageDialog>([&] { return openRetryEditor(*context); }, whileOpen);
    }

    // The object name is the stored key, so one string finds the control and reads its value back.
    // findChild returns null when no control matches.
    static QLineEdit* field(PageDialog& dialog, const char* key) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(key));
    }
    static QCheckBox* box(PageDialog& dialog, const char* key) {
        return dialog.findChild<QCheckBox*>(QString::fromLatin1(key));
    }
    static void press(PageDialog& dialog, QDialogButtonBox::StandardButton which) {
        dialog.findChild<QDialogButtonBox*>()->button(which)->click();
    }

    // Reads section Retry of file 0. "<absent>" marks a key that was never written.
    std::string stored(const char* key) { return store.getString("Retry", key, "<absent>", 0, 0); }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(RetryEditorTest, EveryBindingNamesARealControl) {
    open([](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Retry Configuration"));
        test::expectEveryBindingPlaced(dialog.page(), retryBindings());
        test::expectTabOrderFollowsTable(dialog.page(), retryBindings());
    });
}

TEST_F(RetryEditorTest, OpensWithTheDefaultsWhenNothingIsStored) {
    open([](PageDialog& dialog) {
        EXPECT_EQ(field(dialog, "MinutesToQueue")->text(), QStringLiteral("60"));
        EXPECT_EQ(field(dialog, "RetryInterval")->text(), QStringLiteral("240"));
        EXPECT_EQ(field(dialog, "DaysToRetry")->text(), QStringLiteral("5"));
        for (std::size_t i = 0; i < std::size(kSwitches); ++i)
            EXPECT_EQ(box(dialog, kSwitches[i])->isChecked(), kSwitchDefaults[i]) << kSwitches[i];
    });
}

// The dialog shows the file's 120 first. Then "0000", an empty field and "0" all read below one
// and are saved as the defaults 60, 240 and 5, not the file's 30, 120 and 9, with no prompt.
TEST_F(RetryEditorTest, NumbersReadingBelowOneAreSavedAsTheirDefaults) {
    store.writeFile(0, "[Retry]\r\nMinutesToQueue=30\r\nRetryInterval=120\r\nDaysToRetry=9\r\n");
    const bool ok = open([](PageDialog& dialog) {
        EXPECT_EQ(field(dialog, "RetryInterval")->text(), QStringLiteral("120"));
        field(dialog, "MinutesToQueue")->setText(QStringLiteral("0000"));
        field(dialog, "RetryInterval")->clear();
        field(dialog, "DaysToRetry")->setText(QStringLiteral("0"));
        press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(stored("MinutesToQueue"), "60");
    EXPECT_EQ(stored("RetryInterval"), "240");
    EXPECT_EQ(stored("DaysToRetry"), "5");
}

TEST_F(RetryEditorTest, PositiveNumbersAreSavedAsTyped) {
    EXPECT_TRUE(open([](PageDialog& dialog) {
        field(dialog, "MinutesToQueue")->setText(QStringLiteral("1"));
        // "0015" is stored with its leading zeros, so a positive value is kept as text rather than
        // reformatted.
        field(dialog, "RetryInterval")->setText(QStringLiteral("0015"));
        field(dialog, "DaysToRetry")->setText(QStringLiteral("9999"));
        press(dialog, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(stored("MinutesToQueue"), "1");
    EXPECT_EQ(stored("RetryInterval"), "0015");
    EXPECT_EQ(stored("DaysToRetry"), "9999");
}

TEST_F(RetryEditorTest, CancelWritesNothing) {
    const bool ok = open([](PageDialog& dialog) {
        field(dialog, "RetryInterval")->setText(QStringLiteral("7"));
        box(dialog, "BadMsgDir")->setChecked(true);
        press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(ok);
    // No file is written in SetUp here, so a file existing at store.path(0) after Cancel could
    // only have been written by the dialog.
    EXPECT_FALSE(std::filesystem::exists(store.path(0)));
}

TEST_F(RetryEditorTest, SwitchesRoundTrip) {
    // Each switch is written as the opposite of its default. The dialog opening with every box
    // unlike its default therefore shows it read the file.
    std::string file = "[Retry]\r\n";
    for (std::size_t i = 0; i < std::size(kSwitches); ++i)
        file += std::string(kSwitches[i]) + (kSwitchDefaults[i] ? "=No\r\n" : "=Yes\r\n");
    store.writeFile(0, file);

    EXPECT_TRUE(open([](PageDialog& dialog) {
        for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
            QCheckBox* check = box(dialog, kSwitches[i]);
            EXPECT_EQ(check->isChecked(), !kSwitchDefaults[i]) << kSwitches[i];
            // Even indices are toggled back to their default. For example, NotifyWhenQueued has
            // default true, the file says No, it opens unchecked, is toggled, and is stored as
            // Yes. NotifyOnFailure has default false, the file says Yes, it stays checked, and is
            // stored as Yes.
            if (i % 2 == 0) check->toggle();
        }
        press(dialog, QDialogButtonBox::Ok);
    }));
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
        const bool expected = i % 2 == 0 ? kSwitchDefaults[i] : !kSwitchDefaults[i];
        EXPECT_EQ(stored(kSwitches[i]), expected ? "Yes" : "No") << kSwitches[i];
    }

    // Reopening over the saved file must show the same boxes, so what OK writes reads back
    // unchanged.
    open([](PageDialog& dialog) {
        for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
            const bool expected = i % 2 == 0 ? kSwitchDefaults[i] : !kSwitchDefaults[i];
            EXPECT_EQ(box(dialog, kSwitches[i])->isChecked(), expected) << kSwitches[i];
        }
    });
}

}  // namespace
}  // namespace tv
