#include "store/macro_expander.h"

#include "common/strings.h"
#include "store/domain_ip.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "store/user_info_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string_view>

namespace tv {

namespace {

// Bundles what the value functions read. record and event may be null; replace checks a macro's
// needs before calling its function.
struct Inputs {
    KeyStore& store;
    const std::string& applicationDir;
    const UserInfo* record;
    const CalendarEvent* event;
    MacroExpander::Settled& settled;
};

enum class Needs { Nothing, Record, Event };

// value holds a captureless lambda, which lets the tables be constexpr.
struct Macro {
    std::string_view name;
    Needs needs;
    std::string (*value)(const Inputs&);
};

// Pads to at least two digits but never cuts: 7 gives "07", 123 gives "123".
std::string twoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::string onOff(std::uint8_t flag) {
    // Only a flag of exactly 1 reads On; 0, 2 or any other value reads Off.
    return flag == 1 ? "On" : "Off";
}

std::string firstName(const UserInfo& r) {
    return trim(cutAtFirst(fieldText(r.FullName), ' '));
}

// Empty for a name without a blank, and for one that ends in a blank.
std::string lastName(const UserInfo& r) {
    const std::string name = fieldText(r.FullName);
    // rfind takes the last blank, so "Ann Mary Lee" gives "Lee".
    const std::size_t blank = name.rfind(' ');
    return blank == std::string::npos ? std::string() : trim(name.substr(blank + 1));
}

// The parent of the application directory, without a closing separator.
std::string rootDir(const std::string& applicationDir) {
    std::string dir = applicationDir;
    // One closing separator is dropped first, so "C:\App\Bin\" gives "C:\App".
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    const std::size_t separator = dir.find_last_of("\\/");
    // A directory with no separator left has no parent and gives empty text.
    return separator == std::string::npos ? std::string() : dir.substr(0, separator);
}

// In the order they are replaced; $INCLUDE comes between $ROOTDIR$ and $PRIMARYDOMAIN$.
constexpr Macro kBeforeInclude[] = {
    {"$HELPFILE$", Needs::Nothing,
     [](const Inputs& in) { return in.store.path(fileid::kHelpText); }},
    {"$WELCOMEFILE$", Needs::Nothing,
     [](const Inputs& in) { return in.store.path(fileid::kWelcomeText); }},
    {"$ACCTINFOFILE$", Needs::Nothing,
     [](const Inputs& in) { return in.store.path(fileid::kAccountInfoText); }},
    {"$ROOTDIR$", Needs::Nothing, [](const Inputs& in) { return rootDir(in.applicationDir); }},
};

// Replacement runs down this table over the whole text, so a value that contains a later macro's
// name gets that macro replaced too. $MAXDISKSPACE$ divides by 1000, turning 2500000 into "2500".
constexpr Macro kAfterInclude[] = {
    {"$PRIMARYDOMAIN$", Needs::Nothing,
     [](const Inputs& in) { return Settings(in.store).get(Setting::DomainDomainName); }},
    {"$PRIMARYIP$", Needs::Nothing,
     [](const Inputs& in) { return Settings(in.store).get(Setting::DomainDomainIP); }},
    {"$CALSTARTTIME$", Needs::Event, [](const Inputs& in) { return in.event->startTime; }},
    {"$CALENDTIME$", Needs::Event, [](const Inputs& in) { return in.event->endTime; }},
    {"$CALTEXT$", Needs::Event, [](const Inputs& in) { return in.event->text; }},
    {"$CALMEETINGPLANNER$", Needs::Event,
     [](const Inputs& in) { return in.event->meetingPlanner; }},
    {"$CALMEETINGLOCATION$", Needs::Event,
     [](const Inputs& in) { return in.event->meetingLocation; }},
    {"$CALSTARTHOUR$", Needs::Event,
     [](const Inputs& in) { return twoDigits(in.event->startHour); }},
    {"$CALSTARTMINUTE$", Needs::Event,
     [](const Inputs& in) { return twoDigits(in.event->startMinute); }},
    {"$CALSTARTYEAR$", Needs::Event,
     [](const Inputs& in) { return twoDigits(in.event->startYear); }},
    {"$CALSTARTMONTH$", Needs::Event,
     [](const Inputs& in) { return twoDigits(in.event->startMonth); }},
    {"$CALSTARTDAY$", Needs::Event, [](const Inputs& in) { return twoDigits(in.event->startDay); }},
    {"$CALENDHOUR$", Needs::Event, [](const Inputs& in) { return twoDigits(in.event->endHour); }},
    {"$CALENDMINUTE$", Needs::Event,
     [](const Inputs& in) { return twoDigits(in.event->endMinute); }},
    {"$CALENDYEAR$", Needs::Event, [](const Inputs& in) { return twoDigits(in.event->endYear); }},
    {"$CALENDMONTH$", Needs::Event, [](const Inputs& in) { return twoDigits(in.event->endMonth); }},
    {"$CALENDDAY$", Needs::Event, [](const Inputs& in) { return twoDigits(in.event->endDay); }},
    {"$USERNAME$", Needs::Record, [](const Inputs& in) { return fieldText(in.record->FullName); }},
    {"$USERFIRSTNAME$", Needs::Record, [](const Inputs& in) { return firstName(*in.record); }},
    {"$USERLASTNAME$", Needs::Record, [](const Inputs& in) { return lastName(*in.record); }},
    {"$USERFIRSTINITIAL$", Needs::Record,
     [](const Inputs& in) { return fieldText(in.record->FullName).substr(0, 1); }},
    {"$USERLASTINITIAL$", Needs::Record,
     [](const Inputs& in) { return lastName(*in.record).substr(0, 1); }},
    {"$DOMAIN$", Needs::Record, [](const Inputs& in) { return fieldText(in.record->Domain); }},
    {"$DOMAINIP$", Needs::Record,
     [](const Inputs& in) { return domainIp(in.store, fieldText(in.record->Domain)); }},
    {"$MAILBOX$", Needs::Record, [](const Inputs& in) { return fieldText(in.record->Mailbox); }},
    {"$MAILDIR$", Needs::Record, [](const Inputs& in) { return fieldText(in.record->MailDir); }},
    {"$FILEDIR$", Needs::Record,
     [](const Inputs& in) { return fieldText(in.record->MailDir) + "Files\\"; }},
    {"$POPPASSWORD$", Needs::Record,
     [](const Inputs& in) { return fieldText(in.record->Password); }},
    {"$FORWARDINGADDRESS$", Needs::Record,
     [](const Inputs& in) { return fieldText(in.record->ForwardingAddress); }},
    {"$MAXMESSAGECOUNT$", Needs::Record,
     [](const Inputs& in) { return std::to_string(in.record->MaxMessageCount); }},
    {"$MAXDISKSPACE$", Needs::Record,
     [](const Inputs& in) { return std::to_string(in.record->MaxDiskSpace / 1000); }},
    {"$AUTODECODE$", Needs::Record, [](const Inputs& in) { return onOff(in.record->AutoDecode); }},
    {"$FORWARD$", Needs::Record, [](const Inputs& in) { return onOff(in.record->IsForwarding); }},
    {"$KEEPFORWARDEDMAIL$", Needs::Record,
     [](const Inputs& in) { return onOff(in.record->KeepForwardedMail); }},
    {"$REMOTECONTROL$", Needs::Record,
     [](const Inputs& in) { return onOff(in.record->AllowChangeViaEmail); }},
    {"$ALLOWACCESS$", Needs::Record,
     [](const Inputs& in) { return onOff(in.record->AllowAccess); }},
    {"$HIDEACCOUNT$", Needs::Record,
     [](const Inputs& in) { return onOff(in.record->HideFromEveryone); }},
    {"$ENCRYPTMAIL$", Needs::Record,
     [](const Inputs& in) { return onOff(in.record->EncryptMail); }},
};

// The search that starts a replacement is exact; the one that places it ignores case. The
// search goes on after the value put in, so that a value holding its macro ends the loop.
void replace(std::string& text, const Macro& macro, const Inputs& in) {
    // Account and calendar macros without their record or event stay in the text as written.
    if ((macro.needs == Needs::Record && !in.record) || (macro.needs == Needs::Event && !in.event))
        return;
    // Without an exact-case occurrence the macro is skipped, even if another spelling of it is
    // present.
    if (text.find(macro.name) == std::string::npos) return;
    std::string computed;
    const std::string* settled = nullptr;
    if (macro.needs == Needs::Nothing) {
        // Computed on first use and cached under the macro's name, so the settings and paths are
        // read once per expander.
        auto found = in.settled.find(macro.name);
        if (found == in.settled.end())
            found = in.settled.emplace(macro.name, macro.value(in)).first;
        settled = &found->second;
    } else {
        computed = macro.value(in);
    }
    const std::string& value = settled ? *settled : computed;
    // Only $DOMAINIP$ may grow the text to 5000 characters; every other macro stops at 500.
    const std::size_t limit =
        macro.name == "$DOMAINIP$" ? MacroExpander::kDomainIpTextMax : MacroExpander::kTextMax;
    // Each round needs an exact match at or after from, but it replaces the first match in any
    // case. So in "$domain$ $DOMAIN$" the lowercase one goes first.
    for (std::size_t from = 0; text.find(macro.name, from) != std::string::npos;) {
        const std::size_t at = searchNoCase(text, macro.name, from);
        text.replace(at, macro.name.size(), value);
        // The cut may fall inside the value; from can then pass the end of the text, and the next
        // find ends the loop.
        if (text.size() > limit) text.resize(limit);
        from = at + value.size();
    }
}

// The file name runs from here to the next '>'.
constexpr std::string_view kInclude = "$INCLUDE <";
// Deep enough for any real nesting; a file that includes itself stops here.
constexpr int kIncludeDepthMax = 8;

}  // namespace

MacroExpander::MacroExpander(KeyStore& store, std::string applicationDir)
    : store_(store), applicationDir_(std::move(applicationDir)) {}

std::string MacroExpander::expand(std::string text, const UserInfo* record,
                                  const CalendarEvent* event, std::ostream* output) {
    // Cut before any replacement, so macros past character 500 are dropped, not replaced.
    if (text.size() > kTextMax) text.resize(kTextMax);
    const Inputs in{store_, applicationDir_, record, event, settled_};
    for (const Macro& macro : kBeforeInclude) replace(text, macro, in);
    // Includes run after the path macros, so a $ROOTDIR$ in an include's file name is already
    // replaced.
    include(text, record, event, output);
    for (const Macro& macro : kAfterInclude) replace(text, macro, in);
    return text;
}

void MacroExpander::include(std::string& text, const UserInfo* record, const CalendarEvent* event,
                            std::ostream* output) {
    // Each round removes one directive, so the loop ends when none is left, whether or not its
    // file was read.
    for (std::size_t at; (at = text.find(kInclude)) != std::string::npos;) {
        // An unclosed name runs to the end of the text.
        const std::size_t nameStart = at + kInclude.size();
        const std::size_t close = std::min(text.find('>', nameStart), text.size());
        const std::string name = text.substr(nameStart, close - nameStart);
        // Removes from the dollar sign through the '>', or to the end of the text when the name is
        // unclosed.
        text.erase(at, std::min(close + 1, text.size()) - at);
        // Without an output, or at nesting depth 8, the directive is only removed.
        if (!output || includeDepth_ >= kIncludeDepthMax) continue;
        // A file that cannot be opened yields no lines. A relative name resolves against the
        // process's working directory.
        std::ifstream file(name, std::ios::binary);
        ++includeDepth_;
        for (std::string line; std::getline(file, line);) {
            // getline drops the line end. It is put back on every line except a final one that has
            // none in the file.
            if (!file.eof()) line += '\n';
            // Long lines go through expand in kTextMax-sized pieces, since expand cuts its text to
            // that size.
            for (std::size_t piece = 0; piece < line.size(); piece += kTextMax)
                *output << expand(line.substr(piece, kTextMax), record, event, output);
        }
        --includeDepth_;
    }
}

MacroExpander::AccountTemplates MacroExpander::readTemplates() {
    // Each get reads its setting anew; pass the result to the second applyTemplates to make many
    // accounts from one reading.
    Settings settings(store_);
    return {settings.get(Setting::TemplatesMailboxName),
            settings.get(Setting::TemplatesPOPPassword),
            settings.get(Setting::TemplatesRootMailPath)};
}

void MacroExpander::applyTemplates(UserInfo& record) {
    applyTemplates(record, readTemplates());
}

void MacroExpander::applyTemplates(UserInfo& record, const AccountTemplates& templates) {
    // The mailbox is set first, so $MAILBOX$ in the password and directory templates sees the new
    // mailbox, and the directory template also sees the new password.
    setFieldText(record.Mailbox, expand(templates.mailbox, &record));
    setFieldText(record.Password, expand(templates.password, &record));
    setFieldText(record.MailDir, expand(templates.mailDir, &record));
}

}  // namespace tv
