#pragma once
// The one routine that replaces macros (names between dollar signs) in a text with values of an
// account record, the server settings and a calendar event: the account templates and the
// message files use it.
#include "store/key_store.h"
#include "store/user_info.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tv {

// What the calendar macros are replaced by.
struct CalendarEvent {
    std::string startTime, endTime, text, meetingPlanner, meetingLocation;
    int startHour = 0, startMinute = 0, startYear = 0, startMonth = 0, startDay = 0;
    int endHour = 0, endMinute = 0, endYear = 0, endMonth = 0, endDay = 0;
};

class MacroExpander {
  public:
    // Values of the macros that need neither an account nor an event (file paths, the primary
    // domain and its address), read once: an expander serves one editor or one message file,
    // while the settings stand still.
    using Settled = std::unordered_map<std::string_view, std::string>;

    static constexpr std::size_t kTextMax = 500;
    // While $DOMAINIP$ is replaced the text may grow this far.
    static constexpr std::size_t kDomainIpTextMax = 5000;

    // `applicationDir` ends with a separator; $ROOTDIR$ is its parent.
    MacroExpander(KeyStore& store, std::string applicationDir);

    // Macros are taken in a fixed order; each is replaced while the text holds it spelt exactly,
    // at its first occurrence in any letter case. A replacement never grows the text past its
    // limit, and a value holding its own macro is not expanded again. Account macros need a
    // record, calendar macros an event. "$INCLUDE <file>" is removed; with an output, each line
    // of the file is expanded in turn and written there.
    std::string expand(std::string text, const UserInfo* record = nullptr,
                       const CalendarEvent* event = nullptr, std::ostream* output = nullptr);

    // The [Templates] texts a new account's fields are made from.
    struct AccountTemplates {
        std::string mailbox, password, mailDir;
    };
    AccountTemplates readTemplates();

    // A new account's mailbox, password and message directory from the [Templates] settings, in
    // that order, each cut to its field.
    void applyTemplates(UserInfo& record);
    // The same from templates read before: many accounts made from one reading.
    void applyTemplates(UserInfo& record, const AccountTemplates& templates);

  private:
    void include(std::string& text, const UserInfo* record, const CalendarEvent* event,
                 std::ostream* output);

    KeyStore& store_;
    std::string applicationDir_;
    int includeDepth_ = 0;
    Settled settled_;
};

}  // namespace tv
