#include "shell/bound_page.h"

#include "shell/write_failure.h"
#include "store/file_ids.h"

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

std::string BoundPage::save() {
    return record_.save(store_) ? std::string() : writeFailedText(store_.path(fileid::kMain));
}

}  // namespace tv
