/*
 * Builds and runs the "Queues" sheet. The "Queues" page works over the key store: it shows the
 * queue counts, edits the two queue directories through queueRules, and carries four command
 * buttons. A "Statistics" page is added only when hostStatistics found rows in the work directory;
 * StatisticsRows, an in-memory read-only ValueSource, backs it. A "Logging" page edits the log
 * window's font. The binding tables are function-local statics, so the spans they return stay
 * valid after the call.
 */
#include "editors/queues/queues_sheet.h"

#include "shell/bound_page.h"
#include "shell/command_table.h"
#include "shell/host_statistics.h"
#include "shell/my_property_sheet.h"
#include "shell/page_actions.h"
#include "store/key_store_source.h"

#include <cassert>
#include <memory>
#include <vector>

namespace tv {

namespace {

// The two directory settings that queueRules normalises, in the order it visits them.
constexpr Setting kQueueDirectories[] = {Setting::DirectoriesRemoteQ, Setting::DirectoriesLocalQ};

// The host's statistics, one read-only row each: the rows are as many as the download brought.
class StatisticsRows : public ValueSource {
  public:
    // Each statistic becomes one read-only row whose FieldRef id is its index in statistics_.
    // read() uses that id to find the value, so rows_ and statistics_ must keep the same order and
    // length.
    explicit StatisticsRows(std::vector<HostStatistic> statistics)
        : statistics_(std::move(statistics)) {
        for (std::size_t i = 0; i < statistics_.size(); ++i) {
            const HostStatistic& s = statistics_[i];
            const FieldRef field(FieldSource::Section, static_cast<int>(i), s.key, "", 255);
            rows_.push_back(readOnlyText(field, s.label));
        }
    }
    // Copying is deleted because rows_ refers to texts held in statistics_; a copy's bindings
    // would still point into the original.
    StatisticsRows(const StatisticsRows&) = delete;
    StatisticsRows& operator=(const StatisticsRows&) = delete;

    std::span<const Binding> bindings() const { return rows_; }
    bool empty() const { return rows_.empty(); }

    // at() throws std::out_of_range for an id past the rows instead of reading beyond the vector.
    std::string read(const FieldRef& field) override { return statistics_.at(field.id).value; }
    // Every row is readOnlyText, so nothing should write; with NDEBUG defined the assert is
    // compiled out and the call does nothing.
    void write(const FieldRef&, std::string_view) override { assert(false && "read-only rows"); }
    // Nothing is kept, so there is nothing to store and no error to report; the empty string is
    // the success value.
    std::string commit() override { return {}; }

  private:
    std::vector<HostStatistic> statistics_;
    std::vector<Binding> rows_;  // naming the texts of statistics_
};

// All four buttons run commands through the same runner; each label's '&' marks its mnemonic.
std::vector<PageAction> queueActions(CommandRunner* commands) {
    return {
        commandAction("Process &local and remote queue", commands, cmd::ProcessQueues),
        commandAction("Process &bad message queue", commands, cmd::ProcessBad),
        commandAction("Process re&try queue", commands, cmd::ProcessRetry),
        commandAction("Retry &settings...", commands, cmd::RetryQueue),
    };
}

}  // namespace

// The six counts only show what the host reported. The two directories are the only editable
// fields, and queueRules checks them.
std::span<const Binding> queueBindings() {
    static const Binding table[] = {
        readOnlyText(Setting::QueueCountsRemote, "Remote queue").inGroup("Queued mail"),
        readOnlyText(Setting::QueueCountsLocal, "Local queue").inGroup("Queued mail"),
        readOnlyText(Setting::QueueCountsRetry, "Retry queue").inGroup("Queued mail"),
        readOnlyText(Setting::QueueCountsLan, "LAN queue").inGroup("Queued mail"),
        readOnlyText(Setting::QueueCountsRaw, "RAW queue").inGroup("Queued mail"),
        readOnlyText(Setting::QueueCountsBad, "Bad queue").inGroup("Queued mail"),
        // Paths on the host: no chooser of this computer could pick them.
        textField(Setting::DirectoriesRemoteQ, "&Remote queue directory")
            .inGroup("Queue directories on the host"),
        textField(Setting::DirectoriesLocalQ, "L&ocal queue directory")
            .inGroup("Queue directories on the host"),
    };
    return table;
}

// For each of the two directories: an empty text takes the field's default, and a text without a
// trailing backslash gets one. For example, "D:\Mail\Q" becomes "D:\Mail\Q\", and "D:\Mail\Q\"
// stays as it is. It always returns true, so it never blocks the page, and it asks the prompter
// nothing.
bool queueRules(BindingRecord& record, Prompter&) {
    for (Setting setting : kQueueDirectories) {
        const FieldRef field(setting);
        std::string dir = record.text(field.name);
        if (dir.empty())
            dir = field.def;
        else if (dir.back() != '\\')
            dir += '\\';
        record.setText(field.name, std::move(dir));
    }
    return true;
}

std::span<const Binding> loggingBindings() {
    // Font heights outside 1 to 72 are refused or corrected, and with BelowOneIsDefault a value
    // below one falls back to the default. The last two rows are shown read-only here because
    // their group says they are edited elsewhere.
    static const Binding table[] = {
        textField(Setting::LogWindowDefFontFace, "&Font").inGroup("Log window"),
        numberField(Setting::LogWindowDefFontHeight, "Font &height")
            .range(1, 72)
            .corrected(Correction::BelowOneIsDefault)
            .inGroup("Log window"),
        checkBox(Setting::SpecialUseTahomaFont, "Use the &Tahoma font instead")
            .inGroup("Log window"),
        readOnlyText(Setting::SpecialMaxRouterLines, "Most lines kept in the router window")
            .inGroup("Set on the GUI page of Miscellaneous Options"),
        readOnlyText(Setting::SpecialMaxSessionLines, "Most lines kept in a session window")
            .inGroup("Set on the GUI page of Miscellaneous Options"),
    };
    return table;
}

bool openQueues(EditorContext& context) {
    KeyStoreSource keys(context.store);
    // The statistics are read once, when the sheet opens; they are not refreshed while it is
    // shown.
    StatisticsRows statistics(hostStatistics(context.workDir));
    Prompter& prompter = context.prompter;

    MyPropertySheet sheet(context.parent, QStringLiteral("Queues"));
    // The Queues page gets the rules, nullptr for the slot before the actions, and the command
    // buttons.
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Queues"), prompter, keys,
                                              queueBindings(), queueRules, nullptr,
                                              queueActions(context.commands)));
    // With no statistics the page is left out rather than shown empty.
    if (!statistics.empty())
        sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Statistics"), prompter,
                                                  statistics, statistics.bindings()));
    sheet.addPage(
        std::make_unique<BoundPage>(QStringLiteral("Logging"), prompter, keys, loggingBindings()));
    return sheet.execute();
}

}  // namespace tv
