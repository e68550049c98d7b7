/*
 * Sets up the Priority Mail page and its Exceptions dialog. The page is a three-column list stored
 * one line per pair in the priority file, with a checkbox bound to the setting that switches the
 * check on. Its extra button opens a two-column page over the exceptions file. splitPriorityLine
 * and joinPriorityLine turn a stored line into the page's three fields and back. Each LineListFile
 * pairs a file id with the header text written ahead of its lines.
 */
#include "editors/rules/priority_mail_editor.h"

#include "common/strings.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"

#include <QApplication>

#include <memory>

namespace tv {

namespace {

constexpr std::string_view kPriorityHeader =
    "# Priority Mail Header Table\n#\n# Note: Lines beginning with # are comments\n"
    "# Create entries of the form:\n"
    "# Header = Value\n# Examples:\n#\n"
    "# X-MSMail-Priority = High\n"
    "#\n\n";

constexpr std::string_view kExceptionsHeader =
    "# Exceptions To PM Settings\n#\n# Note: Lines beginning with # are comments\n"
    "# Create entries of the form:\n"
    "# Header = Value\n# Examples:\n#\n"
    "# From = newsletter@example.com\n"
    "#\n\n";

constexpr const char* kExplanation =
    "A message is considered top priority if it contains any one of the following header/value "
    "combinations.  Such mail is delivered immediately regardless of the existing schedule "
    "settings.";

constexpr std::string_view kSubstringMark = "(Sub-string match)";
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";

// Header and value are entered together: either left empty adds nothing, without a word.
ListColumn silentlyRequired(const char* title) {
    ListColumn column;
    column.title = title;
    column.emptyRefusal.clear();
    return column;
}

// A header is stored without its ':'; one that is nothing else adds nothing.
ListColumn headerColumn() {
    ListColumn column = silentlyRequired("&Header");
    // Only a final ':' is stripped, and it is stripped before trimming. "X-Priority:" gives
    // "X-Priority", while "X-Priority: " still ends with a blank at that point and stays
    // "X-Priority:".
    column.normalise = [](std::string_view header) {
        if (!header.empty() && header.back() == ':') header.remove_suffix(1);
        return trim(header);
    };
    column.rules = {{[](std::string_view header) { return !header.empty(); }, {}}};
    return column;
}

}  // namespace

const LineListFile kPriorityFile{fileid::kPriority, kPriorityHeader};
const LineListFile kPriorityExceptionsFile{fileid::kExceptions, kExceptionsHeader};

std::vector<std::string> splitPriorityLine(std::string_view line) {
    // The mark counts wherever it appears in the line. The value is cut at its first ',', so
    // "X-MSMail-Priority = High, (Sub-string match)" gives "X-MSMail-Priority", "High" and "Yes".
    const bool substring = line.find(kSubstringMark) != std::string_view::npos;
    return {trim(cutAtFirst(line, '=')), trim(cutAtFirst(textAfter(line, '='), ',')),
            substring ? kYes : kNo};
}

std::string joinPriorityLine(const std::vector<std::string>& fields) {
    // fields must hold at least three entries, in the order that splitPriorityLine gives. Any flag
    // text other than kYes writes no mark.
    std::string line = fields[0] + " = " + fields[1];
    if (fields[2] == kYes) line += ", " + std::string(kSubstringMark);
    return line;
}

ListConfig priorityListConfig() {
    ListConfig config;
    ListColumn substring;
    substring.title = "&Trigger even if value is a sub-string";
    substring.heading = "Sub-string";
    substring.kind = ColumnKind::Flag;
    substring.on = kYes;
    substring.off = kNo;
    // The column order must match the field order of splitPriorityLine and joinPriorityLine.
    config.columns = {headerColumn(), silentlyRequired("&Value"), std::move(substring)};
    config.format = {splitPriorityLine, joinPriorityLine};
    config.group = "Current priority mail header/value pairs";
    config.hint = kExplanation;
    config.buttons.editLabel = "E&dit";  // "&Enable ..." takes the E
    return config;
}

PairListConfig priorityExceptionConfig() {
    PairListConfig config;
    config.left = headerColumn();
    config.right = silentlyRequired("&Value");
    config.group = "Currently defined header/value pairs";
    return config;
}

// The table is static, so the span returned stays valid for the whole program.
std::span<const Binding> priorityMailBindings() {
    static const Binding table[] = {
        checkBox(Setting::PriorityMailUsePriorityMail, "&Enable priority mail checking engine"),
    };
    return table;
}

// The Exceptions action captures `store` by reference, so the store must outlive this page. The
// action runs the exceptions page as its own dialog over the active window.
PriorityMailEditor::PriorityMailEditor(Prompter& prompter, KeyStore& store, ValueSource& options)
    : BoundListPage(QStringLiteral("Priority Mail"), prompter, priorityListConfig(),
                    lineFileSource(store, kPriorityFile), options, priorityMailBindings(),
                    {{"E&xceptions", [&store](BindingRecord&, Prompter& shown) {
                          return runPageDialog(QApplication::activeWindow(),
                                               std::make_unique<ExceptionEditor>(shown, store));
                      }}}) {}

ExceptionEditor::ExceptionEditor(Prompter& prompter, KeyStore& store)
    : PairListPage(QStringLiteral("Exceptions To Priority Mail"), prompter,
                   priorityExceptionConfig(), lineFileSource(store, kPriorityExceptionsFile)) {}

bool openPriorityMailEditor(EditorContext& context) {
    // `options` is local, and the page only holds it by reference, so the page must be finished
    // with it when runPageDialog returns.
    KeyStoreSource options(context.store);
    return runPageDialog(context.parent, std::make_unique<PriorityMailEditor>(
                                             context.prompter, context.store, options));
}

}  // namespace tv
