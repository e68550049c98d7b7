/*
 * Turns a binding table into Qt widgets and moves values between them and a BindingRecord. create
 * must run first: it makes each row's field, label, unit and Browse button and keeps them in
 * controls_ in table order. It also puts grouped rows into group boxes kept in groups_ and links
 * the enabling signals. layOut then places the rows in grids, taking those boxes in order. show
 * writes a record into the widgets, take reads back only what the user changed, and takeChecked
 * adds the table's corrections and range check.
 */
#include "shell/bound_controls.h"

#include "common/strings.h"
#include "platform/module_loader.h"
#include "platform/profile.h"
#include "shell/browse_for_directory.h"
#include "shell/choice_source.h"
#include "shell/entry_list_box.h"
#include "shell/my_combo_box.h"
#include "shell/qt_text.h"
#include "store/multi_string.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tv {

namespace {

// Used both to show and to read a time, so a value read back always has two-digit hours, such as
// "07:05".
constexpr const char* kTimeFormat = "HH:mm";

// Room for every allowed character and a little margin, so short number fields stay short.
int fieldWidth(const QWidget& edit, std::size_t maxLen) {
    // A maxLen of 5 gives 7 widths of the digit 0; anything over 40 is held to 42.
    const int chars = static_cast<int>(std::min<std::size_t>(maxLen, 40)) + 2;
    return edit.fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars;
}

// Refuses a text holding a character the binding does not take, so that the field keeps its
// text when such a character is typed or pasted.
class CharacterValidator : public QValidator {
  public:
    CharacterValidator(bool (*takes)(char), QObject* parent) : QValidator(parent), takes_(takes) {}

    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            const std::string byte = toCp1252(QString(c));  // "?" when the code page has none
            // A character outside Windows-1252 comes back as "?", so it is refused unless it was a
            // real question mark; otherwise its single byte goes to the binding's test. Invalid
            // makes the edit keep its previous text.
            if ((byte == "?" && c != u'?') || !takes_(byte[0])) return Invalid;
        }
        return Acceptable;
    }

  private:
    bool (*takes_)(char);
};

QLabel* makeLabel(std::string_view text, QWidget* parent) {
    // Null for an empty text, which is why each use of a label or suffix checks for null.
    return text.empty() ? nullptr : new QLabel(toQString(text), parent);
}

bool isLineEdit(Control c) {
    return c == Control::Text || c == Control::Number || c == Control::Password ||
           c == Control::Directory || c == Control::File || c == Control::ReadOnly;
}

int clampedNumber(const Binding& b, const std::string& text) {
    // With range 0 to 100, "250" shows as 100 and "" as 0.
    return static_cast<int>(std::clamp<long long>(leadingNumber(text), b.low, b.high));
}

// "H:MM" or "HH:MM" in 24-hour form; anything else shows as midnight.
QTime timeOf(const std::string& text) {
    // Qt's "H" takes one or two hour digits, so "7:05" and "07:05" both read; "25:00" or "" show
    // as 00:00.
    QTime time = QTime::fromString(toQString(trim(text)), QStringLiteral("H:mm"));
    return time.isValid() ? time : QTime(0, 0);
}

const Choice* choiceOf(const Binding& b, std::string_view value) {
    // Compared without case, so a stored "yes" matches a choice "Yes"; the first match wins.
    for (const Choice& c : b.choices)
        if (equalsNoCase(c.value, value)) return &c;
    return nullptr;
}

}  // namespace

BoundControls::BoundControls(std::span<const Binding> table, ChoiceSource* choices)
    : table_(table), choices_(choices) {}

void BoundControls::create(QWidget* parent, Prompter* prompter) {
    // Only the lists are cleared; widgets made before stay with their Qt parents.
    controls_.clear();
    groups_.clear();
    for (const Binding& b : table_) {
        controls_.push_back(makeControls(b, parentFor(b, parent), prompter));
        if (b.hidden) setVisible(controls_.back(), false);
    }
    // Linking needs every control made first, since a row may be enabled by one later in the
    // table.
    linkEnabling();
}

QWidget* BoundControls::parentFor(const Binding& b, QWidget* page) {
    if (b.group.empty()) return page;
    const QString title = toQString(b.group);
    // A new box is made whenever the title differs from the last box's; its layout is set later by
    // layOut.
    if (groups_.empty() || groups_.back().first != title)
        groups_.emplace_back(title, new QGroupBox(title, page));
    return groups_.back().second;
}

BoundControls::Controls BoundControls::makeControls(const Binding& b, QWidget* parent,
                                                    Prompter* prompter) {
    Controls c;
    const QString name = toQString(b.field.name);
    if (b.control == Control::Check) {
        c.field = new QCheckBox(toQString(b.label), parent);
    } else if (b.control == Control::EntryList) {
        // The box names its list after the field and carries its own caption.
        EntryListRules rules;
        // The list's rules need a prompter; created without one, the box gets a default
        // EntryListRules.
        if (b.entries->rules && prompter) rules = b.entries->rules(*prompter);
        c.field = new EntryListBox(b.label, *b.entries, name, parent, std::move(rules));
        return c;
    } else {
        c.label = makeLabel(b.label, parent);
        if (isLineEdit(b.control)) {
            auto* edit = new QLineEdit(parent);
            // The edit refuses text past the field's stored length, the same cut shownValue makes.
            edit->setMaxLength(static_cast<int>(b.field.maxLen));
            if (b.control == Control::Number) {
                // A range below zero lets a sign be typed ("-1": wait until the program ends).
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(b.low < 0 ? QStringLiteral("-?[0-9]*")
                                                 : QStringLiteral("[0-9]*")),
                    edit));
                // Only number fields get a fixed width, which addRow keeps at the left of its
                // cells.
                edit->setFixedWidth(fieldWidth(*edit, b.field.maxLen));
            }
            // A line edit holds one validator, so for a number field this takes the place of the
            // digit pattern above.
            if (b.takes) edit->setValidator(new CharacterValidator(b.takes, edit));
            if (b.control == Control::Password) edit->setEchoMode(QLineEdit::Password);
            if (b.control == Control::ReadOnly) edit->setReadOnly(true);
            c.field = edit;
            if (b.control == Control::Directory || b.control == Control::File) {
                const FileChooser* chooser = b.chooser;
                auto* button = new QPushButton(
                    chooser ? toQString(chooser->button) : QStringLiteral("Browse..."), parent);
                // A field named "dir" gets a button named "dirBrowse".
                button->setObjectName(name + QStringLiteral("Browse"));
                // Keeps the button from becoming a dialog's default button, so Enter does not open
                // the chooser.
                button->setAutoDefault(false);
                // A file field with a chooser opens the file chooser in the application directory;
                // any other case opens the directory browser at the field's current text.
                const bool file = b.control == Control::File && chooser;
                QObject::connect(button, &QPushButton::clicked, edit, [edit, chooser, file] {
                    const std::string chosen =
                        file ? browseForFile(edit, toQString(chooser->title),
                                             QFile::decodeName(executableDir().c_str()),
                                             toQString(chooser->filters))
                             : browseForDirectory(edit, toCp1252(edit->text()));
                    // An empty result, as from a cancelled chooser, leaves the text as it was.
                    if (!chosen.empty()) edit->setText(toQString(chosen));
                });
                c.browse = button;
            }
        } else if (b.control == Control::Radio) {
            auto* box = new QWidget(parent);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            c.radios = new QButtonGroup(box);
            int id = 0;
            for (const Choice& choice : b.choices) {
                auto* button = new QRadioButton(toQString(choice.label), box);
                // A "field:value" name is what PageAction::beside refers to.
                button->setObjectName(name + QLatin1Char(':') + toQString(choice.value));
                // The button id is the choice's position, which controlValue, show and radio use
                // to index b.choices.
                c.radios->addButton(button, id++);
                column->addWidget(button);
            }
            c.field = box;
        } else if (b.control == Control::DropDown) {
            auto* combo = new MyComboBox(parent);
            combo->setEditable(b.editable);
            // Typed text is not added to the list, so the choices stay those filled in.
            if (b.editable) combo->setInsertPolicy(QComboBox::NoInsert);
            c.field = combo;
            fillChoices(b, combo);
        } else if (b.control == Control::Slider) {
            auto* bar = new QSlider(Qt::Horizontal, parent);
            bar->setRange(b.low, b.high);
            if (b.pageStep > 0) bar->setPageStep(b.pageStep);
            c.field = bar;
        } else {
            auto* time = new QTimeEdit(parent);
            time->setDisplayFormat(QString::fromLatin1(kTimeFormat));
            c.field = time;
        }
        if (c.label) c.label->setBuddy(c.field);
        c.suffix = makeLabel(b.suffix, parent);
        // A row whose Alt letter stands in the text after the field ("Wait 30 seconds for
        // &sockets ...") answers it there.
        if (c.suffix && b.control != Control::Slider && b.suffix.find('&') != std::string::npos &&
            b.label.find('&') == std::string::npos)
            c.suffix->setBuddy(c.field);
        if (b.control == Control::Slider) {
            // The unit label shows the value with its unit, as the slider moves; a unit holding
            // "%d" is a caption with the value in its place.
            if (!c.suffix) c.suffix = new QLabel(parent);
            auto* bar = static_cast<QSlider*>(c.field);
            const QString unit = toQString(b.suffix);
            // With unit "minutes" and value 30 the label reads "30 minutes"; with "every %d days"
            // it reads "every 30 days"; with no unit just "30".
            auto showValue = [label = c.suffix, unit](int value) {
                const QString number = QString::number(value);
                if (unit.contains(QStringLiteral("%d")))
                    label->setText(QString(unit).replace(QStringLiteral("%d"), number));
                else
                    label->setText(unit.isEmpty() ? number : number + QLatin1Char(' ') + unit);
            };
            QObject::connect(bar, &QSlider::valueChanged, c.suffix, showValue);
            // Shows the slider's starting value before show moves it.
            showValue(bar->value());
        }
    }
    c.field->setObjectName(name);
    return c;
}

void BoundControls::fillChoices(const Binding& b, QWidget* widget) {
    auto* combo = static_cast<QComboBox*>(widget);
    if (b.fill == ChoiceList::Fixed) {
        for (const Choice& choice : b.choices)
            combo->addItem(toQString(choice.label), toQString(choice.value));
        return;
    }
    // The empty choice goes only into filled lists; a fixed list has already returned.
    if (b.noneChoice) combo->addItem(QString(), QString());
    // Without a choice source, a filled list holds just that empty choice, if any.
    if (!choices_) return;
    // Each filled entry is both the shown text and the stored value.
    for (const std::string& entry : choices_->choices(b.fill))
        combo->addItem(toQString(entry), toQString(entry));
}

void BoundControls::refillChoices(std::string_view name) {
    const std::size_t i = bindingIndex(table_, name);
    auto* combo = static_cast<QComboBox*>(controls_.at(i).field);
    // The choice is kept by its value: still offered after the refill, it stays chosen; otherwise
    // the list shows none (index -1).
    const QVariant chosen = combo->currentData();
    // The blocker keeps clear and refill from signalling currentIndexChanged, so enabling is not
    // updated for the passing states.
    const QSignalBlocker quiet(combo);
    combo->clear();
    fillChoices(table_[i], combo);
    combo->setCurrentIndex(combo->findData(chosen));
}

void BoundControls::linkEnabling() {
    for (const Binding& b : table_) {
        if (b.enabledBy.empty()) continue;
        const Controls& by = at(b.enabledBy);
        auto update = [this] { updateEnabled(); };
        // Only check boxes, radio groups and drop-downs get a signal; rows enabled by any other
        // kind change only when show runs updateEnabled.
        if (auto* box = qobject_cast<QCheckBox*>(by.field))
            QObject::connect(box, &QCheckBox::toggled, box, update);
        else if (by.radios)
            QObject::connect(by.radios, &QButtonGroup::idToggled, by.radios, update);
        else if (auto* combo = qobject_cast<QComboBox*>(by.field))
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, update);
    }
}

// Reads the enabling control's live value, not the record's, so rows follow the user's clicks
// before anything is taken; rows neither disabled nor enabled by another are left alone.
void BoundControls::updateEnabled() const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Binding& b = table_[i];
        if (b.disabled) {
            setEnabled(controls_[i], false);
            continue;
        }
        if (b.enabledBy.empty()) continue;
        const std::string now = controlValue(bindingIndex(table_, b.enabledBy));
        // An empty enablingValue needs the enabler to read as checked; otherwise its value must
        // equal that choice, ignoring case.
        const bool on = b.enablingValue.empty() ? isYes(now) : equalsNoCase(now, b.enablingValue);
        setEnabled(controls_[i], on);
    }
}

const BoundControls::Controls& BoundControls::at(std::string_view name) const {
    return controls_.at(bindingIndex(table_, name));
}

QWidget* BoundControls::field(std::string_view name) const {
    return at(name).field;
}
QLabel* BoundControls::label(std::string_view name) const {
    return at(name).label;
}
QLabel* BoundControls::suffix(std::string_view name) const {
    return at(name).suffix;
}
QAbstractButton* BoundControls::browse(std::string_view name) const {
    return at(name).browse;
}

std::array<QWidget*, 4> BoundControls::widgets(const Controls& c) {
    // Any of the four may be null (no label, no unit, no button); the setters below skip those.
    return {c.field, c.label, c.suffix, c.browse};
}

void BoundControls::setEnabled(const Controls& c, bool on) {
    for (QWidget* w : widgets(c))
        if (w) w->setEnabled(on);
}

void BoundControls::setVisible(const Controls& c, bool on) {
    for (QWidget* w : widgets(c))
        if (w) w->setVisible(on);
}

void BoundControls::disable(std::string_view name) const {
    setEnabled(at(name), false);
}

QAbstractButton* BoundControls::radio(std::string_view name, std::string_view value) const {
    const Controls& c = at(name);
    const Binding& b = table_[bindingIndex(table_, name)];
    // Null for a field that is not a radio group, as for a value no choice has.
    if (!c.radios) return nullptr;
    for (std::size_t i = 0; i < b.choices.size(); ++i)
        if (equalsNoCase(b.choices[i].value, value)) return c.radios->button(static_cast<int>(i));
    return nullptr;
}

void BoundControls::addRow(QGridLayout& grid, int row, std::string_view name, int depth) const {
    const Controls& c = at(name);
    // Columns 0 to kMaxDepth-1 hold indents, then come the label, field and unit columns; a depth
    // out of range is clamped.
    depth = std::clamp(depth, 0, kMaxDepth);
    // An indent lines a row up with the text of a check box one level up.
    const QStyle* style = c.field->style();
    const int indent = style->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // With depth 2, the first two columns are each at least one check-box indicator plus its
    // spacing wide, so the label starts under a nested check box's text.
    for (int column = 0; column < depth; ++column) grid.setColumnMinimumWidth(column, indent);

    constexpr int labelColumn = kMaxDepth, fieldColumn = kMaxDepth + 1, unitColumn = kMaxDepth + 2;
    grid.setColumnStretch(unitColumn, 1);  // a wider page leaves the fields where they are
    // A Browse button takes the unit cell in place of the suffix.
    QWidget* unit = c.browse ? static_cast<QWidget*>(c.browse) : c.suffix;
    // A row with neither label nor unit, such as a check box, spans from its indent to the last
    // column.
    if (!c.label && !unit) {
        grid.addWidget(c.field, row, depth, 1, unitColumn + 1 - depth);
        return;
    }
    if (c.label) grid.addWidget(c.label, row, depth, 1, labelColumn + 1 - depth);
    // A short fixed-width field keeps to the left of its cells.
    const Qt::Alignment align =
        c.field->minimumWidth() == c.field->maximumWidth() ? Qt::AlignLeft : Qt::Alignment();
    // Without a unit, the field also takes the unit's cell.
    grid.addWidget(c.field, row, fieldColumn, 1, unit ? 1 : 2, align);
    if (unit) grid.addWidget(unit, row, unitColumn, Qt::AlignLeft);
}

void BoundControls::layOut(QWidget& page) const {
    auto* column = new QVBoxLayout(&page);
    QGridLayout* grid = nullptr;
    int row = 0;
    std::string_view group;
    std::size_t box = 0;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Binding& b = table_[i];
        // A new grid starts whenever the group changes: a plain grid for ungrouped rows, or the
        // next box from groups_ for a group, taken in the order create made them.
        if (!grid || b.group != group) {
            group = b.group;
            row = 0;
            if (group.empty()) {
                grid = new QGridLayout;
                column->addLayout(grid);
            } else {
                QGroupBox* frame = groups_.at(box++).second;
                grid = new QGridLayout(frame);
                column->addWidget(frame);
            }
        }
        // A gap at the top of a grid is dropped; otherwise an empty row of kGapHeight is spent
        // before the row.
        if (b.gapBefore && row > 0) grid->setRowMinimumHeight(row++, kGapHeight);
        addRow(*grid, row++, b.field.name, b.indent);
    }
    // The stretch keeps the rows at the top of a taller page.
    column->addStretch();
    orderTabs();
}

// Tab follows the table whatever the boxes and grids did to the creation order.
void BoundControls::orderTabs() const {
    // Labels are never chained; a radio group adds each button, an entry list its own parts, and a
    // Browse button follows its field.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const Controls& c : controls_) {
        if (c.radios) {
            for (QAbstractButton* button : c.radios->buttons()) chain(button);
        } else if (auto* list = qobject_cast<EntryListBox*>(c.field)) {
            for (QWidget* part : list->tabOrder()) chain(part);
        } else {
            chain(c.field);
        }
        if (c.browse) chain(c.browse);
    }
}

std::string BoundControls::controlValue(std::size_t i) const {
    const Binding& b = table_[i];
    QWidget* w = controls_[i].field;
    switch (b.control) {
        case Control::Check:
            return static_cast<QCheckBox*>(w)->isChecked() ? "Yes" : "No";
        case Control::Radio: {
            // -1 when no button is checked, as after show with a value no choice has, which gives
            // an empty value.
            const int id = controls_[i].radios->checkedId();
            return id < 0 ? std::string()
                          : std::string(b.choices[static_cast<std::size_t>(id)].value);
        }
        case Control::DropDown: {
            auto* combo = static_cast<QComboBox*>(w);
            if (b.editable) {
                // MatchFixedString ignores case, so typing "abc" for an item "ABC" yields that
                // item's stored value; text matching no item is returned as typed.
                const int index = combo->findText(combo->currentText(), Qt::MatchFixedString);
                return toCp1252(index >= 0 ? combo->itemData(index).toString()
                                           : combo->currentText());
            }
            // No current item gives an empty variant, hence an empty value.
            return toCp1252(combo->currentData().toString());
        }
        case Control::Slider:
            return std::to_string(static_cast<QSlider*>(w)->value());
        case Control::TimeOfDay:
            return toCp1252(
                static_cast<QTimeEdit*>(w)->time().toString(QString::fromLatin1(kTimeFormat)));
        case Control::EntryList:
            return joinMultiString(static_cast<EntryListBox*>(w)->entries());
        default:
            // Every line-edit kind, ReadOnly included, reads its text.
            return toCp1252(static_cast<QLineEdit*>(w)->text());
    }
}

// Gives what the control would report after show were given text, so take can tell a user's edit
// from the control's own reformatting. A stored "yes" shows as "Yes", "250" on a slider up to 100
// as "100", and "7:05" as "07:05".
std::string BoundControls::shownValue(std::size_t i, const std::string& text) const {
    const Binding& b = table_[i];
    switch (b.control) {
        case Control::Check:
            return isYes(text) ? "Yes" : "No";
        case Control::Radio: {
            const Choice* c = choiceOf(b, text);
            return c ? std::string(c->value) : std::string();
        }
        case Control::DropDown: {
            // Matches only the fixed choices; a filled or typed value stays as stored.
            const Choice* c = choiceOf(b, text);
            return c ? std::string(c->value) : text;
        }
        case Control::Slider:
            return std::to_string(clampedNumber(b, text));
        case Control::TimeOfDay:
            return toCp1252(timeOf(text).toString(QString::fromLatin1(kTimeFormat)));
        case Control::EntryList:
            return joinMultiString(splitMultiString(text));
        default:
            // Cut to maxLen, as the edit itself cuts it.
            return text.substr(0, b.field.maxLen);
    }
}

void BoundControls::show(const BindingRecord& record) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Binding& b = table_[i];
        const std::string& text = record.at(i);
        QWidget* w = controls_[i].field;
        switch (b.control) {
            case Control::Check:
                static_cast<QCheckBox*>(w)->setChecked(isYes(text));
                break;
            case Control::Radio: {
                QButtonGroup* group = controls_[i].radios;
                // An exclusive group will not leave every button unchecked, so exclusivity is
                // lifted while they are cleared; a value no choice has then leaves none checked.
                group->setExclusive(false);
                for (QAbstractButton* button : group->buttons()) button->setChecked(false);
                group->setExclusive(true);
                const Choice* c = choiceOf(b, text);
                if (c) group->button(static_cast<int>(c - b.choices.data()))->setChecked(true);
                break;
            }
            case Control::DropDown: {
                auto* combo = static_cast<QComboBox*>(w);
                const QString value = toQString(shownValue(i, text));
                // Found by stored value, ignoring case.
                int index = combo->findData(value, Qt::UserRole, Qt::MatchFixedString);
                // A stored value the choices do not offer is shown, not lost.
                if (index < 0 && !value.isEmpty() && !b.editable) {
                    combo->addItem(value, value);
                    index = combo->count() - 1;
                }
                // An editable drop-down is left with no item chosen and shows the value as typed
                // text; a non-editable one has just gained it as an extra choice.
                combo->setCurrentIndex(index);
                if (b.editable && index < 0) combo->setEditText(value);
                break;
            }
            case Control::Slider:
                static_cast<QSlider*>(w)->setValue(clampedNumber(b, text));
                break;
            case Control::TimeOfDay:
                static_cast<QTimeEdit*>(w)->setTime(timeOf(text));
                break;
            case Control::EntryList:
                static_cast<EntryListBox*>(w)->setEntries(splitMultiString(text));
                break;
            default:
                static_cast<QLineEdit*>(w)->setText(toQString(text));
        }
    }
    // Runs after every value is set, so rows follow the record's enablers and disabled rows are
    // turned off even when no signal fired.
    updateEnabled();
}

void BoundControls::take(BindingRecord& record) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        std::string now = controlValue(i);
        // Only a real difference is written, so a value the control merely reformats keeps its
        // stored spelling and changed() stays false: a check box over "yes" reports "Yes", equal
        // to its shown value, and "yes" stays.
        if (now != shownValue(i, record.at(i))) record.setAt(i, std::move(now));
    }
}

bool BoundControls::takeChecked(BindingRecord& record, Prompter& prompter) const {
    take(record);
    // Corrections run on the taken values and are shown at once, so the fields hold the corrected
    // values before any refusal appears; a refusal returns false with the taken values left in the
    // record.
    record.correct();
    show(record);
    if (const std::string failure = record.rangeFailure(); !failure.empty()) {
        prompter.inform(failure);
        return false;
    }
    return true;
}

}  // namespace tv
