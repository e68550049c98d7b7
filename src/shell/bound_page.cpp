/*
 * Builds a settings page from a binding table, tying its controls to a record and a value source.
 * setup creates and places the controls, adds any action row, loads the record and shows it, then
 * hooks the confirmation prompts. validate takes the controls back through the record's checks and
 * the page rules, and save writes and commits. watch, addNote and onEdited let a derived page
 * follow field changes, and addBelow adds rows above the closing stretch.
 */
#include "shell/bound_page.h"

#include "shell/page_actions.h"
#include "shell/qt_text.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace tv {

BoundPage::BoundPage(const QString& title, Prompter& prompter, ValueSource& source,
                     std::span<const Binding> table, PageRules rules, ChoiceSource* choices,
                     std::vector<PageAction> actions)
    : SheetPage(title, prompter),
      source_(source),
      record_(table),
      controls_(table, choices),
      rules_(std::move(rules)),
      actions_(std::move(actions)) {}

void BoundPage::layOut(const BoundControls& controls) {
    controls.layOut(*this);
}

void BoundPage::setup() {
    controls_.create(this, &prompter());
    layOut(controls_);
    if (!actions_.empty()) addActionButtons();
    record_.load(source_);
    controls_.show(record_);
    askBeforeClicks();
}

void BoundPage::askBeforeClicks() {
    for (const Binding& b : table()) {
        if (!b.confirmation) continue;
        auto* box = static_cast<QAbstractButton*>(controls_.field(b.field.name));
        // The lambda keeps &b, a reference into the table, so the table must outlive the page.
        connect(box, &QAbstractButton::clicked, this, [this, box, &b](bool checked) {
            const Confirmation& c = *b.confirmation;
            // Checking a box always asks; clearing it asks only when onClearing is set.
            if (!checked && !c.onClearing) return;
            const std::string question(c.question);
            if (!(c.noByDefault ? prompter().askDefaultNo(question) : prompter().ask(question))) {
                // A refusal puts the box back; setChecked emits no clicked, so this handler does
                // not run again.
                box->setChecked(!checked);
                return;
            }
            if (c.storesAtOnce) storeAtOnce(b.field, checked);
        });
    }
}

// The page still counts the value as changed, so OK writes it again with the rest of the page.
void BoundPage::storeAtOnce(const FieldRef& field, bool on) {
    source_.write(field, on ? "Yes" : "No");
    // On a commit error the user is told, storedAtOnce is not emitted, and the box stays as
    // clicked.
    if (const std::string error = source_.commit(); !error.empty()) {
        prompter().fail(error);
        return;
    }
    emit storedAtOnce();
}

void BoundPage::addActionButtons() {
    addBelow(pageActionRow(*this, actions_, controls_, record_, prompter(),
                           [this] { emit storedAtOnce(); }));
}

// Above the closing stretch of a laid-out column, else at the end of the page's layout.
void BoundPage::addBelow(QLayout* row) {
    auto* column = qobject_cast<QBoxLayout*>(layout());
    // The last item of a non-empty column is taken to be the stretch: with [row1, row2, stretch],
    // count 3, the row goes in at 2.
    if (column && column->count() > 0)
        column->insertLayout(column->count() - 1, row);
    else if (column)
        column->addLayout(row);
}

void BoundPage::addBelow(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    addBelow(row);
}

void BoundPage::watch(std::string_view name, std::function<void(std::string_view)> react) {
    QWidget* field = controls_.field(name);
    auto run = [react = std::move(react)](const QString& text) { react(toCp1252(text)); };
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        connect(edit, &QLineEdit::textChanged, this, run);
        // Run once now so react sees the current value, which is the stored one once setup has
        // shown the record.
        run(edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        connect(combo, &QComboBox::currentTextChanged, this, run);
        run(combo->currentText());
    } else if (auto* box = qobject_cast<QCheckBox*>(field)) {
        // A check box reports "Yes" or "No", so react gets one string form for every kind of
        // control.
        const auto flag = [run](bool on) {
            run(on ? QStringLiteral("Yes") : QStringLiteral("No"));
        };
        connect(box, &QCheckBox::toggled, this, flag);
        flag(box->isChecked());
    }
}

void BoundPage::addNote(std::string_view name, std::function<std::string(std::string_view)> text) {
    auto* note = new QLabel(this);
    note->setObjectName(toQString(name) + QStringLiteral("Note"));
    note->setWordWrap(true);
    addBelow(note);
    watch(name, [note, text = std::move(text)](std::string_view value) {
        note->setText(toShownText(text(value)));
    });
}

void BoundPage::onEdited(std::string_view name, std::function<void(BindingRecord&)> react) {
    QWidget* field = controls_.field(name);
    // Take, react, show: react sees the edit, and the controls then show what react changed.
    auto run = [this, react = std::move(react)] {
        controls_.take(record_);
        react(record_);
        controls_.show(record_);
    };
    // textEdited, activated and clicked fire only on user action, so the show() inside run does
    // not trigger it again.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        connect(edit, &QLineEdit::textEdited, this, run);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        connect(combo, &QComboBox::activated, this, run);
    else if (auto* button = qobject_cast<QAbstractButton*>(field))
        connect(button, &QAbstractButton::clicked, this, run);
}

bool BoundPage::validate() {
    // A number out of range stops here, before the rules and before show, so the controls stay as
    // typed.
    if (!controls_.takeChecked(record_, prompter())) return false;
    // Empty rules count as valid; show runs even when the rules fail, so the corrections appear.
    const bool valid = !rules_ || rules_(record_, prompter());
    controls_.show(record_);
    return valid;
}

std::string BoundPage::save() {
    // The commit's error text, empty on success, is what the page returns.
    record_.save(source_);
    return source_.commit();
}

}  // namespace tv
