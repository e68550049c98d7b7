#pragma once
// "Event Scheduling": the page "Send && Receive Mail" (the mail processing interval, immediate
// delivery, simple scheduling and the weekly trigger times, kept in the schedule file with two
// switches of the main settings) and the page "AntiVirus Updates" (the same for the updates of
// the virus definitions, kept in a schedule file of its own with its urgent-update switch).
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/bound_page.h"
#include "shell/editor_context.h"
#include "store/field_ref.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStoreSource;
class TriggerTimesBox;

// The keys of section [Settings] of both schedule files. The switches are stored as "1" and "0".
inline constexpr FieldRef kRouterWnd{FieldSource::Section, 0, "RouterWnd", "1", 10};
inline constexpr FieldRef kSimpleSchedule{FieldSource::Section, 1, "SimpleSchedule", "0", 10};
inline constexpr FieldRef kMinutesBetweenSessions{FieldSource::Section, 2, "MinutesBetweenSessions",
                                                  "10", 5};
inline constexpr FieldRef kMoreThan{FieldSource::Section, 3, "MoreThan", "0", 10};
inline constexpr FieldRef kMessageCount{FieldSource::Section, 4, "MessageCount", "0", 5};
inline constexpr FieldRef kOlderThan{FieldSource::Section, 5, "OlderThan", "0", 10};
inline constexpr FieldRef kMinutesOld{FieldSource::Section, 6, "MinutesOld", "15", 5};
// Whether remote mail also goes out and is collected at the processing interval, beside the
// trigger times.
inline constexpr FieldRef kRemoteAtInterval{FieldSource::Section, 7, "RemoteAtInterval", "1", 10};
// Whether an update the maker marks urgent is fetched at once, whatever the schedule says.
inline constexpr FieldRef kUrgentUpdates{FieldSource::Section, 8, "UrgentUpdates", "1", 10};

inline constexpr std::string_view kDefaultTriggersQuestion =
    "To use the simple scheduling method you need to setup trigger times using the controls at "
    "right or allow Tervane to configure a default schedule for you.\r\n\r\nWould you like "
    "Tervane to setup a default series of trigger times now?";
inline constexpr std::string_view kDefaultTriggersNotice =
    "Tervane has entered a trigger time for each day of the week.  If you don't want simple "
    "scheduling to take effect on a particular day you can remove that day's entry from the "
    "listing.  Only days which have at least one trigger time configured will be eligible for "
    "simple scheduling.";

// In the order each page shows them, left of the trigger area, the interval slider first.
std::span<const Binding> sendReceiveBindings();
std::span<const Binding> antiVirusUpdateBindings();

// The checks on OK of a page and its trigger list, after the wait time's silent correction:
// "Send && Receive Mail" first clears a switch whose count or age reads below 1; both then
// refuse a list entry that is no trigger time or repeats one, and, with simple scheduling on and
// no trigger times, offer a trigger for every day (No keeps the page open).
using ScheduleRules = bool (*)(BindingRecord& record, std::vector<std::string>& triggers,
                               Prompter& prompter);
bool sendReceiveRules(BindingRecord& record, std::vector<std::string>& triggers,
                      Prompter& prompter);
bool scheduleRules(BindingRecord& record, std::vector<std::string>& triggers, Prompter& prompter);

// One page of the editor over one schedule file: the bound settings on the left, the trigger
// times on the right, read from and written to numbered keys of section [Schedule].
class MailScheduler : public BoundPage {
    Q_OBJECT

  public:
    // `keys` keeps section [Settings] of the schedule file `fileId`; `source` is the page's view
    // of it.
    MailScheduler(const QString& title, Prompter& prompter, KeyStoreSource& keys,
                  ValueSource& source, std::span<const Binding> table, ScheduleRules rules,
                  int fileId, std::vector<PageAction> actions);

  protected:
    void layOut(const BoundControls& controls) override;
    void setup() override;
    bool validate() override;
    std::string save() override;

  private:
    KeyStoreSource& keys_;
    ScheduleRules rules_;
    int fileId_;
    TriggerTimesBox* triggers_ = nullptr;
    std::vector<std::string> loaded_;  // the trigger entries as read or last saved
};

// Runs the sheet; true when it closed with OK or Apply stored settings.
bool openMailScheduler(EditorContext& context);

}  // namespace tv
