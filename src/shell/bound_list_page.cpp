/*
 * Joins a table page's list with bound option controls placed above it. addAbove creates the
 * controls and their grid, setup adds the action row and loads and shows the options, validate and
 * shownOptions take the controls back into the record, and save writes the list before the
 * options.
 */
#include "shell/bound_list_page.h"

#include "shell/page_actions.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tv {

BoundListPage::BoundListPage(const QString& title, Prompter& prompter, ListConfig config,
                             LineSource lines, ValueSource& options, std::span<const Binding> table,
                             std::vector<PageAction> actions)
    : TablePage(title, prompter, std::move(config), std::move(lines)),
      options_(options),
      record_(table),
      controls_(table),
      actions_(std::move(actions)) {}

void BoundListPage::addAbove(QVBoxLayout& layout) {
    controls_.create(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // One row per binding in table order, with its indent as the depth; no gap rows or group boxes
    // as in BoundControls::layOut.
    for (const Binding& b : record_.table()) controls_.addRow(*grid, row++, b.field.name, b.indent);
    layout.addLayout(grid);
}

// The action buttons come after the list's controls, in Tab order as on screen.
void BoundListPage::setup() {
    TablePage::setup();
    if (!actions_.empty())
        static_cast<QVBoxLayout*>(layout())->addLayout(pageActionRow(
            *this, actions_, controls_, record_, prompter(), [this] { emit storedAtOnce(); }));
    record_.load(options_);
    controls_.show(record_);
}

const BindingRecord& BoundListPage::shownOptions() {
    controls_.take(record_);
    return record_;
}

bool BoundListPage::validate() {
    return controls_.takeChecked(record_, prompter());
}

std::string BoundListPage::save() {
    // An error from the list returns before the options are written or committed.
    if (std::string error = TablePage::save(); !error.empty()) return error;
    record_.save(options_);
    return options_.commit();
}

}  // namespace tv
