#include "shell/bound_page.h"

#include "shell/qt_text.h"

#include <QBoxLayout>
#include <QPushButton>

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
    controls_.create(this);
    layOut(controls_);
    if (!actions_.empty()) addActionButtons();
    record_.load(source_);
    controls_.show(record_);
}

// Above the closing stretch of a laid-out column, else at the end of the page's layout.
void BoundPage::addActionButtons() {
    auto* row = new QHBoxLayout;
    for (const PageAction& action : actions_) {
        auto* button = new QPushButton(toQString(action.label), this);
        button->setAutoDefault(false);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, &action] {
            controls_.take(record_);
            const bool stored = action.run(record_, prompter());
            controls_.show(record_);
            if (stored) emit storedAtOnce();
        });
    }
    row->addStretch();
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (column && column->count() > 0)
        column->insertLayout(column->count() - 1, row);
    else if (column)
        column->addLayout(row);
}

bool BoundPage::validate() {
    controls_.take(record_);
    record_.correct();
    controls_.show(record_);
    if (const std::string failure = record_.rangeFailure(); !failure.empty()) {
        prompter().inform(failure);
        return false;
    }
    const bool valid = !rules_ || rules_(record_, prompter());
    controls_.show(record_);
    return valid;
}

std::string BoundPage::save() {
    record_.save(source_);
    return source_.commit();
}

}  // namespace tv
