/*
 * Shows the DomainFetch routing rules as a one-column table of rule lines, with entry fields below
 * it for composing a new rule. setup reads the lines through kRoutingRules into loaded_ and into
 * the table. "Add rule" hands the fields and the next rule number to composeRule. save writes the
 * shown lines back only when they differ from loaded_, and updates loaded_ only after a successful
 * write.
 */
#include "editors/collection/domain_fetch_routing.h"

#include "editors/collection/routing_rules.h"
#include "shell/entry_table_box.h"
#include "shell/qt_text.h"
#include "store/write_failure.h"

#include <QVBoxLayout>

namespace tv {

namespace {

constexpr int kRuleColumnWidth = 640;
constexpr int kTextMax = 255;

EntryTableConfig routingConfig() {
    EntryTableConfig config;
    config.columns = {{QStringLiteral("Rule"), kRuleColumnWidth}};
    EntryField text{QStringLiteral("RuleText"), QStringLiteral("If the address &matches")};
    text.maxLength = kTextMax;
    EntryField comparison{QStringLiteral("RuleComparison"), QStringLiteral("Comparison")};
    comparison.choices = {QStringLiteral("Is &equal to"), QStringLiteral("Is &not equal to"),
                          QStringLiteral("C&ontains"), QStringLiteral("Doesn't con&tain")};
    comparison.radios = true;
    EntryField action{QStringLiteral("RuleAction"), QStringLiteral("&Action")};
    action.choices = {QStringLiteral("Send to user or group of users"),
                      QStringLiteral("Don't deliver to this address")};
    EntryField recipients{QStringLiteral("RuleRecipients"),
                          QStringLiteral("Reci&pients (separated by commas)")};
    // Recipients are limited to kRuleLineLimit characters rather than to kTextMax.
    recipients.maxLength = static_cast<int>(kRuleLineLimit);
    config.fields = {text, comparison, action, recipients};
    // When a row is chosen, ruleFields splits its line back into the four field values.
    config.toFields = [](const TableRow& row) { return ruleFields(row.front()); };
    return config;
}

}  // namespace

DomainFetchRouting::DomainFetchRouting(Prompter& prompter, KeyStore& store)
    : SheetPage(QStringLiteral("Routing Rules"), prompter), store_(store) {}

void DomainFetchRouting::setup() {
    EntryTableConfig config = routingConfig();
    using Action = EntryTableButton::Action;
    config.buttons = {
        {QStringLiteral("Add r&ule"),
         Action::Custom,
         {},
         [this](EntryTableBox& box) { addRule(box); }},
        {QStringLiteral("&Remove"), Action::Remove},
        {QStringLiteral("&Clear all"),
         Action::Custom,
         {},
         [this](EntryTableBox& box) { clearRules(box); }},
    };
    rules_ = new EntryTableBox(std::move(config), prompter(), QStringLiteral("Rules"), this);
    (new QVBoxLayout(this))->addWidget(rules_);

    loaded_ = kRoutingRules.read(store_);
    std::vector<TableRow> rows;
    for (const std::string& line : loaded_) rows.push_back({line});
    rules_->setRows(std::move(rows));
    // The fields start empty, with the first comparison choice ("0") selected.
    rules_->showFields({"", "0", "", ""});
}

std::vector<std::string> DomainFetchRouting::shown() const {
    std::vector<std::string> lines;
    for (const TableRow& row : rules_->rows()) lines.push_back(row.front());
    return lines;
}

void DomainFetchRouting::addRule(EntryTableBox& box) {
    // composeRule gives no line when it refuses the fields, and then nothing is appended. The rule
    // number comes from the lines shown at that moment.
    if (std::optional<std::string> line =
            composeRule(box.fields(), nextRuleNumber(shown()), prompter()))
        box.appendRow({std::move(*line)});
}

void DomainFetchRouting::clearRules(EntryTableBox& box) {
    // Clearing first asks for confirmation, and it changes only the table; nothing is stored until
    // save.
    if (prompter().ask(std::string(kClearRulesQuestion))) box.setRows({});
}

std::string DomainFetchRouting::save() {
    const std::vector<std::string> lines = shown();
    // An unchanged list causes no write.
    if (lines == loaded_) return {};
    if (!kRoutingRules.write(store_, lines))
        return writeFailedText(store_.path(fileid::kDomainFetch));
    loaded_ = lines;
    return {};
}

}  // namespace tv
