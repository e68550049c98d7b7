/*
 * Builds the Event Scheduling sheet. It has one MailScheduler page for sending and receiving mail
 * and one for antivirus updates, each over the [Settings] section of its own schedule file. Each
 * page also keeps a list of trigger times stored as Time0, Time1 and so on in [Schedule].
 * MailScheduler lays out its table by hand and loads the triggers into a TriggerTimesBox after the
 * bound fields. In validate it runs its ScheduleRules over the record and the trigger list. In
 * save it stores the record, rewrites the trigger section only when the list changed, and then
 * commits.
 */
#include "editors/collection/mail_scheduler.h"

#include "editors/collection/schedule_triggers.h"
#include "editors/collection/trigger_times_box.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "shell/numbered_keys.h"
#include "shell/page_actions.h"
#include "shell/progress_window.h"
#include "store/digit_flag_source.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"
#include "store/settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace tv {

namespace {

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kScheduleSection = "Schedule";
constexpr std::string_view kTriggerPrefix = "Time";

}  // namespace

// The caption of the interval follows the slider: its text up to the '-', then "- %d min".
std::span<const Binding> sendReceiveBindings() {
    // The interval slider runs from 1 to 60 minutes and moves 5 per page step. It must stay first
    // in the table because layOut places it apart from the grid.
    static const Binding table[] = {
        slider(kRouterWnd, "", 1, 60, "Local/RAW/system mail processing interval- %d min")
            .pagedBy(5),
        checkBox(kRemoteAtInterval, "Deliver/collect remote mail at this above interval"),
        checkBox(Setting::AdvancedFastLocalDelivery,
                 "Deliver local mail immediately upon reception")
            .afterGap(),
        checkBox(Setting::AdvancedFastRemoteDelivery,
                 "Deliver remote mail immediately upon reception"),
        checkBox(kSimpleSchedule, "Wa&it").afterGap(),
        numberField(kMinutesBetweenSessions, "",
                    "minutes after the last mail\nsession starts before initiating the next one.")
            .corrected(Correction::BelowOneIsDefault)
            .indented(1)
            .enabledWhile("SimpleSchedule"),
        checkBox(kMoreThan, "Alwa&ys send mail if there's"),
        numberField(kMessageCount, "", "or more messages waiting in the outbound queue.")
            .indented(1)
            .enabledWhile("MoreThan"),
        checkBox(kOlderThan, "Always s&end mail if a waiting message is more than"),
        numberField(kMinutesOld, "", "minutes old.").indented(1).enabledWhile("OlderThan"),
    };
    return table;
}

std::span<const Binding> antiVirusUpdateBindings() {
    static const Binding table[] = {
        slider(kRouterWnd, "", 1, 60, "AntiVirus update interval- %d min").pagedBy(5),
        checkBox(kUrgentUpdates, "Apply u&rgent updates as soon as they are announced"),
        checkBox(kSimpleSchedule, "Wa&it").afterGap(),
        numberField(kMinutesBetweenSessions, "",
                    "minutes after the last update\nsession starts before initiating the next one.")
            .corrected(Correction::BelowOneIsDefault)
            .indented(1)
            .enabledWhile("SimpleSchedule"),
    };
    return table;
}

bool sendReceiveRules(BindingRecord& record, std::vector<std::string>& triggers,
                      Prompter& prompter) {
    // A threshold below one quietly switches its check box off. For example, with "Always send" on
    // and a count of 0, the flag is stored off.
    if (record.flag(kMoreThan.name) && record.number(kMessageCount.name) < 1)
        record.setFlag(kMoreThan.name, false);
    if (record.flag(kOlderThan.name) && record.number(kMinutesOld.name) < 1)
        record.setFlag(kOlderThan.name, false);
    return scheduleRules(record, triggers, prompter);
}

bool scheduleRules(BindingRecord& record, std::vector<std::string>& triggers, Prompter& prompter) {
    // A bad trigger list is reported and blocks the page, whatever the other settings are.
    if (const std::string failure = triggerListFailure(triggers); !failure.empty()) {
        prompter.inform(failure);
        return false;
    }
    // The question is asked only when "Wait" is on and there are no trigger times; in every other
    // case the rules pass.
    if (!record.flag(kSimpleSchedule.name) || !triggers.empty()) return true;
    if (!prompter.ask(std::string(kDefaultTriggersQuestion))) return false;
    // The daily triggers replace the empty list, and validate then shows them in the box.
    triggers = dailyTriggers();
    prompter.inform(std::string(kDefaultTriggersNotice));
    return true;
}

MailScheduler::MailScheduler(const QString& title, Prompter& prompter, KeyStoreSource& keys,
                             ValueSource& source, std::span<const Binding> table,
                             ScheduleRules rules, int fileId, std::vector<PageAction> actions)
    : BoundPage(title, prompter, source, table, {}, nullptr, std::move(actions)),
      keys_(keys),
      rules_(rules),
      fileId_(fileId) {}

// The settings on the left, the interval's caption over its slider, which takes the column's
// width; the trigger area on the right; the page's buttons underneath.
void MailScheduler::layOut(const BoundControls& controls) {
    auto* settings = new QVBoxLayout;
    // The caption sits above the slider. The loop below skips the table's first entry, which must
    // therefore be that slider.
    settings->addWidget(controls.suffix(kRouterWnd.name));
    settings->addWidget(controls.field(kRouterWnd.name));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Binding& b : table().subspan(1)) {
        // A gap is ignored on the first row. Otherwise it takes a spacer row of its own, so a
        // binding with a gap that would land on row 2 goes to row 3 with the spacer at row 2.
        if (b.gapBefore && row > 0) grid->setRowMinimumHeight(row++, BoundControls::kGapHeight);
        controls.addRow(*grid, row++, b.field.name, b.indent);
    }
    settings->addLayout(grid);
    settings->addStretch();
    // setup and validate use triggers_, which exists only once layOut has run.
    triggers_ = new TriggerTimesBox(prompter(), this);
    auto* sides = new QHBoxLayout;
    sides->addLayout(settings);
    sides->addWidget(triggers_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(sides, 1);
    column->addStretch();
}

void MailScheduler::setup() {
    BoundPage::setup();
    // Stored values are turned into display form by triggerEntry, and loaded_ keeps that form so
    // that save can compare it with the box's entries.
    for (const std::string& stored :
         NumberedKeys{kScheduleSection, kTriggerPrefix, fileId_}.read(keys_.store()))
        loaded_.push_back(triggerEntry(stored));
    triggers_->setEntries(loaded_);
}

bool MailScheduler::validate() {
    if (!BoundPage::validate()) return false;
    // The rules get a copy of the list that they may replace. The copy is written back to the box,
    // and the controls show the record again because the rules can clear flags in it.
    std::vector<std::string> triggers = triggers_->entries();
    const bool valid = rules_(record(), triggers, prompter());
    triggers_->setEntries(triggers);
    controls().show(record());
    return valid;
}

// [Settings] first, then [Schedule] rewritten whole, each file written once at the commit.
std::string MailScheduler::save() {
    // The record goes to the source first, and both files are written only at commit.
    record().save(source());
    const std::vector<std::string> triggers = triggers_->entries();
    if (triggers != loaded_) {
        ProgressWindow progress(window());
        progress.setText("Saving the trigger times...");
        progress.show();
        keys_.writeKeys(fileId_, [&](KeyStore& store) {
            // The whole section is deleted and rewritten, so removed triggers leave no stale TimeN
            // keys. setString runs before "&& written", so every trigger is attempted even after
            // one fails.
            bool written = store.deleteSection(kScheduleSection, fileId_);
            for (std::size_t i = 0; i < triggers.size(); ++i) {
                written = store.setString(kScheduleSection,
                                          std::string(kTriggerPrefix) + std::to_string(i),
                                          storedTrigger(triggers[i]), fileId_) &&
                          written;
                // The list is non-empty inside the loop, so there is no division by zero. With
                // four triggers the bar shows 25, 50, 75 and 100.
                progress.setPercent(static_cast<int>((i + 1) * 100 / triggers.size()));
            }
            return written;
        });
    }
    std::string failure = source().commit();
    // loaded_ moves on only when the commit succeeds.
    if (failure.empty()) loaded_ = triggers;
    return failure;
}

bool openMailScheduler(EditorContext& context) {
    // Both sources treat these five names as flags, so each page can use whichever of them its
    // table holds.
    const std::vector<std::string_view> flags = {kSimpleSchedule.name, kMoreThan.name,
                                                 kOlderThan.name, kRemoteAtInterval.name,
                                                 kUrgentUpdates.name};
    KeyStoreSource mailKeys(context.store,
                            KeySection{std::string(kSettingsSection), fileid::kSchedule});
    DigitFlagSource mailSource(mailKeys, flags);
    KeyStoreSource antiVirusKeys(
        context.store, KeySection{std::string(kSettingsSection), fileid::kAntiVirusSchedule});
    DigitFlagSource antiVirusSource(antiVirusKeys, flags);

    // The dial-up sheet is offered only where the server has dial-up networking.
    const auto dialUpSetup = [&context] {
        PageAction setup = commandAction("RAS &setup", context.commands, cmd::RasDialup);
        // The RAS button is enabled only when the command itself is available and dial-up
        // networking is marked as installed.
        setup.enabled =
            setup.enabled && Settings(context.store).getBool(Setting::RASProfilesRASInstalled);
        return setup;
    };

    MyPropertySheet sheet(context.parent, QStringLiteral("Event Scheduling"));
    // "&&" displays a single literal '&' in a Qt label.
    sheet.addPage(std::make_unique<MailScheduler>(
        QStringLiteral("Send && Receive Mail"), context.prompter, mailKeys, mailSource,
        sendReceiveBindings(), sendReceiveRules, fileid::kSchedule,
        std::vector<PageAction>{dialUpSetup()}));
    // The antivirus page uses scheduleRules directly, so there is no threshold clearing, which
    // would not apply to it anyway.
    sheet.addPage(std::make_unique<MailScheduler>(
        QStringLiteral("AntiVirus Updates"), context.prompter, antiVirusKeys, antiVirusSource,
        antiVirusUpdateBindings(), scheduleRules, fileid::kAntiVirusSchedule,
        std::vector<PageAction>{dialUpSetup()}));
    return sheet.execute();
}

}  // namespace tv
