/*
 * Implements the "IP Shielding" page, a BoundPage whose two check boxes come from
 * ipShieldBindings, with a table of domain/address pairs above them. setup lets the base load the
 * options, then reads the shield file into loaded_ and shows one row per entry. save compares the
 * rows shown against loaded_ and rewrites the file only when they differ; only after that does it
 * let the base store the options. setup uses pairs_, which only layOut creates, so layOut has to
 * have run first.
 */
#include "editors/security/ip_shield_editor.h"

#include "editors/security/ip_shield_entries.h"
#include "shell/entry_table_box.h"
#include "store/write_failure.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tv {

namespace {

constexpr const char* kHint =
    "Wildcards are allowed in both fields, for example '*.mydomain.com' and '192.168.0.*'.";
constexpr const char* kExplanation =
    "When a message claims to come from one of the domains listed above, the IP address "
    "delivering it must match the value given for that domain.";

constexpr int kListWidth = 360;

// The table shows each entry as one cell, but it is composed in two fields. toRow joins the fields
// through shieldEntry, so "mydomain.com" and "192.168.0.*" become the row "mydomain.com,
// 192.168.0.*". toFields splits a row back into its two sides.
EntryTableConfig pairTable() {
    EntryTableConfig config;
    config.columns = {{QStringLiteral("Currently defined domain/IP pairs"), kListWidth}};
    config.fields = {
        {.name = QStringLiteral("ShieldDomain"),
         .label = QStringLiteral("Domain name"),
         .maxLength = static_cast<int>(kShieldDomainMax)},
        {.name = QStringLiteral("ShieldAddress"),
         .label = QStringLiteral("IP address"),
         .maxLength = static_cast<int>(kShieldAddressMax)},
    };
    using Action = EntryTableButton::Action;
    config.buttons = {{QStringLiteral("&Add"), Action::Add},
                      {QStringLiteral("&Remove"), Action::Remove}};
    config.toRow = [](const TableRow& fields, Prompter& prompter) -> std::optional<TableRow> {
        // fields[0] is the domain and fields[1] the address, in the order the fields are declared
        // above; a refusal from shieldEntry yields no row.
        std::optional<std::string> entry = shieldEntry(fields[0], fields[1], prompter);
        if (!entry) return std::nullopt;
        return TableRow{std::move(*entry)};
    };
    config.toFields = [](const TableRow& row) {
        auto [domain, address] = shieldEntrySides(row.front());
        return TableRow{std::move(domain), std::move(address)};
    };
    config.addsOnce = true;
    config.removesSeveral = true;
    return config;
}

// The label is parented to the page, which owns and deletes it; word wrap keeps the long texts
// within the page width.
QLabel* note(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

std::span<const Binding> ipShieldBindings() {
    // The table is static, so the span returned stays valid for as long as the page uses it.
    static const Binding table[] = {
        checkBox(Setting::SpecialExemptLocalsFromIPShield,
                 "&Messages to valid local users are exempt from domain/IP matching"),
        checkBox(Setting::SpecialIPShieldHonorsAliases, "I&P Shield honors aliases"),
    };
    return table;
}

IPShieldEditor::IPShieldEditor(Prompter& prompter, KeyStore& store, ValueSource& source)
    : BoundPage(QStringLiteral("IP Shielding"), prompter, source, ipShieldBindings()),
      store_(store) {}

// The pairs and their notes above the two options.
void IPShieldEditor::layOut(const BoundControls& controls) {
    pairs_ = new EntryTableBox(pairTable(), prompter(), QStringLiteral("ShieldPairs"), this);
    auto* options = new QGridLayout;
    controls.addRow(*options, 0, "ExemptLocalsFromIPShield");
    controls.addRow(*options, 1, "IPShieldHonorsAliases");
    auto* column = new QVBoxLayout(this);
    // Stretch 1 gives all spare height to the pair table; the notes and options keep their natural
    // size.
    column->addWidget(pairs_, 1);
    column->addWidget(note(kHint, this));
    column->addWidget(note(kExplanation, this));
    column->addLayout(options);
    // Tab order runs from the table to the first option and then to the second.
    QWidget::setTabOrder(pairs_, controls.field("ExemptLocalsFromIPShield"));
    QWidget::setTabOrder(controls.field("ExemptLocalsFromIPShield"),
                         controls.field("IPShieldHonorsAliases"));
}

void IPShieldEditor::setup() {
    // The base loads the bound options first; the pairs are handled separately because they live
    // in their own file, not in the settings.
    BoundPage::setup();
    // The entries as read are kept so that save can tell whether anything changed.
    loaded_ = kIPShieldFile.read(store_);
    std::vector<TableRow> rows;
    for (const std::string& entry : loaded_) rows.push_back({entry});
    pairs_->setRows(std::move(rows));
}

std::vector<std::string> IPShieldEditor::shownEntries() const {
    std::vector<std::string> entries;
    // Only the first cell of each row is taken, which gives the same "domain, address" strings
    // that loaded_ holds.
    for (const TableRow& row : pairs_->rows()) entries.push_back(row.front());
    return entries;
}

// An unchanged list leaves the file as it is.
std::string IPShieldEditor::save() {
    std::vector<std::string> shown = shownEntries();
    // The comparison is element by element, so reordering the entries also counts as a change and
    // rewrites the file.
    if (shown != loaded_) {
        // A non-empty result from write means failure. The page then returns a text naming the
        // file path, the options are not saved, and loaded_ keeps its old value so the next save
        // tries again.
        if (!kIPShieldFile.write(store_, shown).empty())
            return writeFailedText(store_.path(kIPShieldFile.fileId));
        // After a successful write, loaded_ matches the file, so a repeated save with no further
        // edits does not rewrite it.
        loaded_ = std::move(shown);
    }
    return BoundPage::save();
}

}  // namespace tv
