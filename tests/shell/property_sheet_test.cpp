#include "shell/my_property_sheet.h"

#include "shell/bound_page.h"
#include "store/file_key_store.h"
#include "support/probe_page.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tv {
namespace {

using testing::ProbePage;

const Binding kFirstTable[] = {
    checkBox(KeyRef{"First", "Flag"}, true, "&Flag"),
    numberField(KeyRef{"First", "Count"}, "7", 4, "&Count", "times", Correction::BelowOneIsDefault),
};
const Binding kSecondTable[] = {
    textField(KeyRef{"Second", "Name"}, "none", 20, "&Name"),
};

class OptionsPage : public BoundPage {
  public:
    OptionsPage(Prompter& prompter, KeyStore& store, std::span<const Binding> table)
        : BoundPage(QStringLiteral("Options"), prompter, store, table) {}

  protected:
    void layOut(const BoundControls& controls) override {
        auto* grid = new QGridLayout(this);
        for (int row = 0; const Binding& b : record().table())
            controls.addRow(*grid, row++, b.where.key);
    }
};

class PropertySheetTest : public ::testing::Test {
  protected:
    explicit PropertySheetTest(int startPage = 0)
        : sheet(std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"), startPage)) {}

    ProbePage* addProbe() {
        auto page = std::make_unique<ProbePage>(QStringLiteral("Probe"), prompter);
        ProbePage* raw = page.get();
        sheet->addPage(std::move(page));
        return raw;
    }
    void addOptionPages() {
        sheet->addPage(std::make_unique<OptionsPage>(prompter, store, kFirstTable));
        sheet->addPage(std::make_unique<OptionsPage>(prompter, store, kSecondTable));
    }

    void press(QDialogButtonBox::StandardButton which) {
        sheet->findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // What a click on a tab does.
    void selectTab(int index) { sheet->findChild<QTabWidget*>()->tabBar()->setCurrentIndex(index); }
    int tabShown() { return sheet->findChild<QTabWidget*>()->currentIndex(); }
    template <typename Control>
    Control* control(const char* name) {
        return sheet->page(sheet->currentIndex())->findChild<Control*>(QString::fromLatin1(name));
    }

    // Runs the sheet modally and does `whileOpen` inside it.
    bool execute(const std::function<void()>& whileOpen) {
        QTimer::singleShot(0, sheet.get(), whileOpen);
        return sheet->execute();
    }

    std::string stored(const char* section, const char* key) {
        return store.getString(section, key, "<absent>", 0, 0);
    }

    testing::ScriptedPrompter prompter;
    test::FileKeyStore store;
    std::unique_ptr<MyPropertySheet> sheet;
};

TEST_F(PropertySheetTest, OnlyTheStartPageIsLoadedWhenTheSheetOpens) {
    sheet = std::make_unique<MyPropertySheet>(nullptr, QStringLiteral("Sheet"), 1);
    ProbePage* pages[] = {addProbe(), addProbe(), addProbe()};
    sheet->show();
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
    EXPECT_TRUE(execute([&] { press(QDialogButtonBox::Ok); }));
    EXPECT_EQ(shown->setups, 1);
    EXPECT_EQ(shown->saves, 1);
    EXPECT_EQ(never->setups, 0);
    EXPECT_EQ(never->validations, 0);
    EXPECT_EQ(never->saves, 0);
}

TEST_F(PropertySheetTest, AnUnvisitedBoundPageKeepsItsFileUnchanged) {
    addOptionPages();
    EXPECT_TRUE(execute([&] { press(QDialogButtonBox::Ok); }));
    EXPECT_EQ(stored("First", "Flag"), "Yes");
    EXPECT_EQ(stored("First", "Count"), "7");
    EXPECT_EQ(stored("Second", "Name"), "<absent>");
}

TEST_F(PropertySheetTest, LeavingAPageThatFailsToValidateKeepsItInFront) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    first->refusal = "Not like this.\r\n\r\nClick 'Ok' to continue";
    sheet->show();

    selectTab(1);
    EXPECT_EQ(sheet->currentIndex(), 0);
    EXPECT_EQ(tabShown(), 0);
    EXPECT_EQ(second->setups, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, first->refusal);

    first->refusal.clear();
    selectTab(1);
    EXPECT_EQ(tabShown(), 1);
    EXPECT_EQ(second->setups, 1);
}

TEST_F(PropertySheetTest, OkOnAVisiblePageThatFailsKeepsTheSheetOpenAndWritesNothing) {
    ProbePage* page = addProbe();
    page->refusal = "Refused";
    sheet->show();
    press(QDialogButtonBox::Ok);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(page->saves, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Refused");
}

TEST_F(PropertySheetTest, APageFailingDuringApplyIsBroughtToFrontWithTheSheetOpen) {
    ProbePage* first = addProbe();
    ProbePage* second = addProbe();
    sheet->show();
    selectTab(1);
    selectTab(0);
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
            control<QCheckBox>("Flag")->setChecked(false);
            selectTab(1);
            control<QLineEdit>("Name")->setText(QStringLiteral("changed"));
            way.second();
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(std::filesystem::exists(store.path(0)));
    }
}

TEST_F(PropertySheetTest, OkAppliesEveryShownPageAndReportsOk) {
    addOptionPages();
    const bool ok = execute([&] {
        control<QCheckBox>("Flag")->setChecked(false);
        control<QLineEdit>("Count")->clear();
        selectTab(1);
        control<QLineEdit>("Name")->setText(QString::fromUtf8("Caf\u00e9 \u20ac"));
        press(QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(stored("First", "Flag"), "No");
    EXPECT_EQ(stored("First", "Count"), "7");
    EXPECT_EQ(stored("Second", "Name"), "Caf\xe9 \x80");
}

TEST_F(PropertySheetTest, ApplyWritesAndStaysOpenSoALaterCancelStillReportsTheChange) {
    addOptionPages();
    const bool ok = execute([&] {
        control<QLineEdit>("Count")->setText(QStringLiteral("0"));
        press(QDialogButtonBox::Apply);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(control<QLineEdit>("Count")->text(), QStringLiteral("7"));
        EXPECT_EQ(stored("First", "Count"), "7");
        press(QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tv
