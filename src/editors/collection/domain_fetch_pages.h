#pragma once
// The pages of "DomainFetch Mail Collection" that are binding tables: Account, Parsing,
// Processing, Foreign Mail, Name Matching and Security. Everything lives in [DomainFetch] of the
// DomainFetch settings; the Parsing page's header list is the field kParseHeaders of a
// ParseHeadersSource, and the two radio groups are each one choice over several stored flags.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/line_list_file.h"
#include "store/field_ref.h"
#include "store/flag_choice_source.h"

#include <span>
#include <string_view>
#include <vector>

namespace tv {

// The Account page's switch of the whole engine, which the other pages follow.
inline constexpr std::string_view kEngineSwitch = "UseDomainFetch";

inline constexpr std::string_view kCommaInLogon =
    "You can't use commas in the logon or password value.";

// What happens to a message that would put its account over quota.
inline constexpr FieldRef kOverQuota{FieldSource::Derived, 0, "OverQuota", "ForwardOverQuota", 32};
// What happens to collected mail for addresses that are not local.
inline constexpr FieldRef kForeignMail{FieldSource::Derived, 0, "ForeignMail", "DeleteRemoteMail",
                                       32};
std::vector<FlagChoice> overQuotaFlags();
std::vector<FlagChoice> foreignMailFlags();

// The lists of addresses the Foreign Mail page's buttons edit.
extern const LineListFile kSummaryExclusionsFile;  // left out of the postmaster's summary
extern const LineListFile kUndeliveredUnlessFile;  // delivered although not local
extern const LineListFile kDeliveredUnlessFile;    // not delivered although remote

std::span<const Binding> domainFetchAccountBindings();
std::span<const Binding> domainFetchParsingBindings();
std::span<const Binding> domainFetchProcessingBindings();
std::span<const Binding> domainFetchForeignMailBindings();
std::span<const Binding> domainFetchNameMatchBindings();
std::span<const Binding> domainFetchSecurityBindings();

// A logon name or password holding ',' is refused.
bool domainFetchAccountRules(BindingRecord& record, Prompter& prompter);
// Silent: a header named without its ':' gets one.
bool domainFetchParsingRules(BindingRecord& record, Prompter& prompter);
// The Parsing page's "D&efault": the header list back to the server's defaults.
bool restoreDefaultHeaders(BindingRecord& record, Prompter& prompter);

}  // namespace tv
