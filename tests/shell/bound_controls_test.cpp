/*
 * Tests BoundControls, which creates Qt widgets for a binding table on a page, lays them out,
 * shows a BindingRecord's values and takes values back into a record. The fixture builds every
 * kind of binding once in its constructor, and shown() loads a record from its MapSource and shows
 * it. The tests cover placement and tab order, untouched stored spellings coming back unchanged,
 * changed widgets giving their values, enabling that follows a check box or a radio choice, the
 * browse button, controls shown disabled, and character filtering.
 */
#include "shell/bound_controls.h"

#include "shell/browse_for_directory.h"
#include "shell/choice_source.h"
#include "support/binding_checks.h"
#include "support/map_source.h"
#include "support/qt_application.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

using test::MapSource;
using test::testField;

constexpr Choice kModes[] = {{"A", "&Always"}, {"N", "&Never"}, {"S", "&Sometimes"}};
constexpr Choice kSizes[] = {{"1", "Small"}, {"2", "Large"}};

// Host is enabled only while Enabled is checked, and Size only while Mode is "S". Mode and Size
// share the "Behaviour" group, and Domain is a typed drop-down whose entries come from the
// ChoiceSource.
const Binding kEveryKind[] = {
    checkBox(testField("Enabled", "No", 16), "&Enabled"),
    textField(testField("Host", "", 20), "&Host").enabledWhile("Enabled"),
    numberField(testField("Port", "25", 5), "&Port", "port").indented(1),
    passwordField(testField("Secret", "", 20), "Pass&word"),
    radioGroup(testField("Mode", "A", 1), "&Mode", kModes).inGroup("Behaviour"),
    dropDown(testField("Size", "1", 1), "Si&ze", kSizes)
        .enabledWhile("Mode", "S")
        .inGroup("Behaviour"),
    dropDown(testField("Domain", "", 40), "&Domain", ChoiceList::Domains).typed(),
    slider(testField("Level", "3", 2), "&Level", 0, 10, "steps").afterGap(),
    directoryField(testField("Dir", "C:\\TERVANE\\", 40), "Di&rectory"),
    timeOfDay(testField("At", "00:00", 5), "&At"),
    readOnlyText(testField("Seen", "", 20), "Seen"),
};

// Gives two domains for ChoiceList::Domains and an empty list for any other list.
class DomainChoices : public ChoiceSource {
  public:
    std::vector<std::string> choices(ChoiceList list) override {
        if (list == ChoiceList::Domains) return {"example.test", "sales.example.test"};
        return {};
    }
};

// Members are built in declaration order, so choices, source and page exist before controls is
// constructed, and controls is destroyed before the page.
class BoundControlsTest : public ::testing::Test {
  protected:
    BoundControlsTest() : controls(kEveryKind, &choices) {
        controls.create(&page);
        controls.layOut(page);
    }

    // Returns the record that was shown, so that a test can take the controls' values back into
    // it.
    BindingRecord shown() {
        BindingRecord record(kEveryKind);
        record.load(source);
        controls.show(record);
        return record;
    }
    template <typename W>
    W* get(const char* name) {
        return qobject_cast<W*>(controls.field(name));
    }

    DomainChoices choices;
    MapSource source;
    QWidget page;
    BoundControls controls;
};

TEST_F(BoundControlsTest, EveryBindingIsPlacedInTableOrder) {
    test::expectEveryBindingPlaced(page, kEveryKind);
    test::expectTabOrderFollowsTable(page, kEveryKind);
    // Finds the first group box on the page. Only Mode and Size must sit inside it, and Domain,
    // which follows them in the table, must not.
    const QGroupBox* box = page.findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Behaviour"));
    EXPECT_TRUE(box->isAncestorOf(controls.field("Mode")));
    EXPECT_TRUE(box->isAncestorOf(controls.field("Size")));
    EXPECT_FALSE(box->isAncestorOf(controls.field("Domain")));
}

// Whatever spelling a keeper stored, controls left alone give it back unchanged: an OK without
// changes then writes nothing.
TEST_F(BoundControlsTest, UntouchedControlsGiveBackTheStoredSpelling) {
    // Spellings that differ from what a control would produce: a padded "0025", a lowercase radio
    // key "s", a size "9" that is not in kSizes, an hour written with one digit, and "04".
    source.values = {{"Enabled", "1"},    {"Host", "mail.example.test"},
                     {"Port", "0025"},    {"Mode", "s"},
                     {"Size", "9"},       {"Domain", "typed.example.test"},
                     {"Level", "04"},     {"Dir", "D:\\MAIL\\"},
                     {"At", "7:05"},      {"Seen", "kept"},
                     {"Secret", "p@ss=1"}};
    BindingRecord record = shown();
    const BindingRecord before = record;
    controls.take(record);
    for (std::size_t i = 0; i < std::size(kEveryKind); ++i)
        EXPECT_FALSE(record.changed(i)) << kEveryKind[i].field.name << ": " << record.at(i);
    EXPECT_EQ(get<QComboBox>("Size")->currentText(), QStringLiteral("9"));  // not lost
    EXPECT_EQ(get<QTimeEdit>("At")->time(), QTime(7, 5));
    EXPECT_EQ(before.text("Mode"), record.text("Mode"));
}

TEST_F(BoundControlsTest, ChangedControlsGiveTheirValues) {
    BindingRecord record = shown();
    get<QCheckBox>("Enabled")->setChecked(true);
    get<QLineEdit>("Host")->setText(QStringLiteral("relay.test"));
    controls.radio("Mode", "N")->setChecked(true);
    // Index 1 selects the second entry of each drop-down: key "2" for Size, and
    // "sales.example.test" for Domain.
    get<QComboBox>("Size")->setCurrentIndex(1);
    get<QComboBox>("Domain")->setCurrentIndex(1);
    get<QSlider>("Level")->setValue(9);
    get<QTimeEdit>("At")->setTime(QTime(23, 30));
    controls.take(record);
    // A checked box is written as "Yes", the spelling of the table's "No" default.
    EXPECT_EQ(record.text("Enabled"), "Yes");
    EXPECT_EQ(record.text("Host"), "relay.test");
    EXPECT_EQ(record.text("Mode"), "N");
    EXPECT_EQ(record.text("Size"), "2");
    EXPECT_EQ(record.text("Domain"), "sales.example.test");
    EXPECT_EQ(record.text("Level"), "9");
    EXPECT_EQ(record.text("At"), "23:30");
    // The suffix label shows the slider's value followed by the unit given in the table.
    EXPECT_EQ(controls.suffix("Level")->text(), QStringLiteral("9 steps"));
}

TEST_F(BoundControlsTest, ControlsFollowTheCheckBoxOrRadioChoiceThatEnablesThem) {
    shown();
    // With the defaults, Enabled is "No", so Host and its label start out disabled.
    EXPECT_FALSE(controls.field("Host")->isEnabled());
    EXPECT_FALSE(controls.label("Host")->isEnabled());
    get<QCheckBox>("Enabled")->setChecked(true);
    EXPECT_TRUE(controls.field("Host")->isEnabled());
    EXPECT_TRUE(controls.label("Host")->isEnabled());

    // Mode's default is "A", so Size starts out disabled.
    EXPECT_FALSE(controls.field("Size")->isEnabled());
    controls.radio("Mode", "S")->setChecked(true);
    EXPECT_TRUE(controls.field("Size")->isEnabled());
    controls.radio("Mode", "N")->setChecked(true);
    EXPECT_FALSE(controls.field("Size")->isEnabled());
}

TEST_F(BoundControlsTest, BrowsePutsTheChosenDirectoryInTheField) {
    shown();
    // Scripts the answer of the next directory dialog. An empty answer stands for Cancel.
    setNextDirectoryAnswer("E:\\QUEUE\\");
    controls.browse("Dir")->click();
    EXPECT_EQ(get<QLineEdit>("Dir")->text(), QStringLiteral("E:\\QUEUE\\"));
    setNextDirectoryAnswer("");  // Cancel keeps the field
    controls.browse("Dir")->click();
    EXPECT_EQ(get<QLineEdit>("Dir")->text(), QStringLiteral("E:\\QUEUE\\"));
}

// A control shown disabled keeps its value through show and take, whatever would enable it.
TEST(BoundControlsDisabledTest, ShowsAndGivesBackItsValueButNeverEnables) {
    static const Binding table[] = {
        checkBox(testField("Enabled", "No", 16), "&Enabled"),
        numberField(testField("Days", "0", 4), "&Days").enabledWhile("Enabled").shownDisabled(),
        checkBox(testField("Locked", "No", 16), "&Locked").shownDisabled(),
    };
    QWidget page;
    // No choice source is given, since this table has no drop-downs.
    BoundControls controls(table, nullptr);
    controls.create(&page);
    controls.layOut(page);
    MapSource source;
    source.values = {{"Days", "30"}, {"Locked", "Yes"}};
    BindingRecord record(table);
    record.load(source);
    controls.show(record);
    // Checking Enabled after show must still leave Days disabled, because Days is shownDisabled.
    qobject_cast<QCheckBox*>(controls.field("Enabled"))->setChecked(true);
    for (const char* name : {"Days", "Locked"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(controls.field(name)->isEnabled());
    }
    EXPECT_FALSE(controls.label("Days")->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(controls.field("Days"))->text(), QStringLiteral("30"));
    controls.take(record);
    EXPECT_EQ(record.text("Days"), "30");
    EXPECT_EQ(record.text("Locked"), "Yes");
    // Enabled is an ordinary check box, so the check made after show comes back as "Yes".
    EXPECT_EQ(record.text("Enabled"), "Yes");
}

// A field that takes only some characters keeps them out whether typed or pasted, and
// characters the code page lacks with them; a text set by the page itself is shown as it is.
TEST(BoundControlsCharactersTest, AFieldTakesOnlyTheCharactersItsBindingAccepts) {
    static const Binding table[] = {
        textField(testField("Name", "", 20), "&Name").takingOnly([](char c) {
            return c != ' ' && c != '?';
        }),
    };
    QWidget page;
    BoundControls controls(table, nullptr);
    controls.create(&page);
    auto* edit = qobject_cast<QLineEdit*>(controls.field("Name"));
    // Typed one key at a time, the space and the '?' are dropped, which leaves "abc".
    QTest::keyClicks(edit, QStringLiteral("a b?c"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("\u00e9"), {});
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("\u0141"), {});
    EXPECT_EQ(edit->text(), QStringLiteral("abc\u00e9"));
    // The pasted text contains a refused space, and the field stays unchanged, so "d" and "e" are
    // not kept either.
    edit->insert(QStringLiteral("d e"));  // as pasted
    EXPECT_EQ(edit->text(), QStringLiteral("abc\u00e9"));
    MapSource source;
    source.values = {{"Name", "x y"}};
    BindingRecord record(table);
    record.load(source);
    // show puts the stored text in as it is, space included, without the filter.
    controls.show(record);
    EXPECT_EQ(edit->text(), QStringLiteral("x y"));
}

}  // namespace
}  // namespace tv
