/*
 * Tests QtPrompter by letting each call open its QMessageBox while WhileModal catches the box,
 * records its title, text, icon, buttons and default button into Seen, then clicks the chosen
 * answer so the call can return with it.
 */
#include "shell/qt_prompter.h"

#include "support/modal.h"
#include "support/qt_application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// A snapshot taken inside the box, since it is gone once the call returns; noButton is kept so the
// default button can be compared by pointer.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
};

class QtPrompterTest : public ::testing::Test {
  protected:
    // Runs `show` while a timer inspects the box and presses `answer`.
    Seen run(QMessageBox::StandardButton answer, const std::function<void()>& show) {
        Seen seen;
        test::WhileModal<QMessageBox> inspect([&seen, answer](QMessageBox& box) {
            seen = {box.windowTitle(),     box.text(),          box.icon(),
                    box.standardButtons(), box.defaultButton(), box.button(QMessageBox::No)};
            // Clicking one of the box's standard buttons closes it and decides what ask and
            // askDefaultNo return.
            box.button(answer)->click();
        });
        show();
        return seen;
    }

    QtPrompter prompter{nullptr};
};

TEST_F(QtPrompterTest, InformShowsAnInformationBoxWithLineBreaks) {
    const Seen seen = run(QMessageBox::Ok, [&] {
        // The CRLF pairs must come out as plain line feeds and the two quote bytes as the curly
        // quotes in the expected text.
        prompter.inform("You must enter a name.\r\n\r\nClick 'Ok' to continue \x93quoted\x94");
    });
    EXPECT_EQ(seen.title, QStringLiteral("Program Information"));
    EXPECT_EQ(
        seen.text,
        QString::fromUtf8("You must enter a name.\n\nClick 'Ok' to continue \u201cquoted\u201d"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(QtPrompterTest, AskReturnsWhetherYesWasPressed) {
    bool answer = false;
    Seen seen = run(QMessageBox::Yes, [&] { answer = prompter.ask("Delete this list?"); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(seen.title, QStringLiteral("Program Question"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);

    // The same question answered No: ask returns false.
    seen = run(QMessageBox::No, [&] { answer = prompter.ask("Delete this list?"); });
    EXPECT_FALSE(answer);
}

TEST_F(QtPrompterTest, AskDefaultNoOffersNoAsTheDefaultButton) {
    bool answer = false;
    Seen seen = run(QMessageBox::Yes, [&] { answer = prompter.askDefaultNo("Enable it?"); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(seen.title, QStringLiteral("Program Question"));
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    // askDefaultNo makes No the default button, so pressing Enter in the box answers No.
    EXPECT_EQ(seen.defaultButton, seen.noButton);
}

TEST_F(QtPrompterTest, FailShowsAnErrorBox) {
    const Seen seen = run(QMessageBox::Ok, [&] { prompter.fail("Could not load."); });
    EXPECT_EQ(seen.title, QStringLiteral("Program Error"));
    EXPECT_EQ(seen.text, QStringLiteral("Could not load."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace tv
