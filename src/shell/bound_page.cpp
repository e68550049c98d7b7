#include "shell/bound_page.h"

#include <utility>

namespace tv {

BoundPage::BoundPage(const QString& title, Prompter& prompter, ValueSource& source,
                     std::span<const Binding> table, PageRules rules, ChoiceSource* choices)
    : SheetPage(title, prompter),
      source_(source),
      record_(table),
      controls_(table, choices),
      rules_(std::move(rules)) {}

void BoundPage::layOut(const BoundControls& controls) {
    controls.layOut(*this);
}

void BoundPage::setup() {
    controls_.create(this);
    layOut(controls_);
    record_.load(source_);
    controls_.show(record_);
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
