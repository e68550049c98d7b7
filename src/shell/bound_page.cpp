#include "shell/bound_page.h"

namespace tv {

BoundPage::BoundPage(const QString& title, Prompter& prompter, KeyStore& store,
                     std::span<const Binding> table)
    : SheetPage(title, prompter), store_(store), record_(table), controls_(table) {}

void BoundPage::setup() {
    controls_.create(this);
    layOut(controls_);
    record_.load(store_);
    controls_.show(record_);
}

bool BoundPage::validate() {
    controls_.take(record_);
    record_.correct();
    controls_.show(record_);
    return true;
}

void BoundPage::save() {
    record_.save(store_);
}

}  // namespace tv
