/*
 * Builds the constant table through which the setting search sees the editor sheets. Each sheet
 * entry pairs the command that opens the sheet and the sheet's title with an array of page
 * outlines, and each page outline pairs a page title with a binding table declared in one of the
 * included editor headers. All the arrays are constexpr with static storage, so they are built at
 * compile time, and the spans handed out by settingOutlines stay valid for the whole run. Adding a
 * page means adding its outline here under the exact title the sheet shows, and listing a new
 * sheet in settingOutlines.
 */
#include "app/setting_outlines.h"

#include "editors/accounts/account_auto_resp.h"
#include "editors/accounts/account_defaults.h"
#include "editors/accounts/account_forwarding.h"
#include "editors/accounts/account_holder.h"
#include "editors/accounts/account_mailbox.h"
#include "editors/accounts/account_multifetch.h"
#include "editors/accounts/account_options.h"
#include "editors/accounts/account_quotas.h"
#include "editors/accounts/web_access_defaults.h"
#include "editors/collection/domain_fetch_pages.h"
#include "editors/collection/mail_scheduler.h"
#include "editors/collection/ras_dialup.h"
#include "editors/collection/retry_editor.h"
#include "editors/domains/primary_domain_pages.h"
#include "editors/folders/public_folder_editor.h"
#include "editors/gateways/gateway_pages.h"
#include "editors/lists/list_pages.h"
#include "editors/options/misc_option_pages.h"
#include "editors/queues/queues_sheet.h"
#include "editors/rules/alias_data.h"
#include "editors/rules/priority_mail_editor.h"
#include "editors/rules/translation_editor.h"
#include "editors/security/ip_shield_editor.h"
#include "editors/security/outbound_auth.h"
#include "editors/security/relay_editor.h"
#include "editors/security/security_settings.h"
#include "editors/security/spam_blocker_cache.h"
#include "editors/security/spam_blocker_editor.h"
#include "shell/command_table.h"

namespace tv {

namespace {

// Each sheet's pages that hold bindings, by the titles the sheet gives them. The editor table's
// test opens every sheet and checks it against its outline.
constexpr PageOutline kRetry[] = {{"Retry Configuration", retryBindings}};

// Only pages that hold bindings appear, so a sheet may have more pages than its outline; here
// eleven page titles each map to their own binding table.
constexpr PageOutline kPrimaryDomain[] = {
    {"Domain/ISP", domainIspBindings},
    {"Ports", portsBindings},
    {"DNS", dnsBindings},
    {"Timers", timersBindings},
    {"Sessions", sessionsBindings},
    {"Pre-processing", preProcessingBindings},
    {"Archival", archivalBindings},
    {"Unknown Mail", unknownMailBindings},
    {"Dequeue", dequeueBindings},
    {"Pruning", pruningBindings},
    {"POP Check", popCheckBindings},
};

constexpr PageOutline kMiscOptions[] = {
    {"Misc", miscOptionsBindings},
    {"Headers", miscHeadersBindings},
    {"Fixes", miscFixesBindings},
    {"Servers", miscServersBindings},
    {"Disk", miscDiskBindings},
    {"System", miscSystemBindings},
    {"MultiFetch", miscMultiFetchBindings},
    {"GUI", miscGuiBindings},
};

// The page titles are compared as written, so a page the sheet renames must be renamed here too.
constexpr PageOutline kDomainFetch[] = {
    {"Account", domainFetchAccountBindings},
    {"Parsing", domainFetchParsingBindings},
    {"Processing", domainFetchProcessingBindings},
    {"Foreign Mail", domainFetchForeignMailBindings},
    {"Name Matching", domainFetchNameMatchBindings},
    {"Security", domainFetchSecurityBindings},
};

constexpr PageOutline kRasDialup[] = {
    {"Dialup Settings", rasSettingsBindings},
    {"ISP Logon Settings", rasLogonBindings},
    {"Post Connection", rasProcessBindings},
    {"LAN Domains", lanDomainBindings},
};

// The doubled ampersand is part of the title string as the sheet gives it, and must stay doubled
// for the titles to match.
constexpr PageOutline kEventScheduling[] = {
    {"Send && Receive Mail", sendReceiveBindings},
    {"AntiVirus Updates", antiVirusUpdateBindings},
};

// Opened by cmd::SecurityShield under the title "Security Settings" in the sheet table below; its
// second page keeps its own binding table for authentication.
constexpr PageOutline kSecurity[] = {
    {"IP Shielding", ipShieldBindings},
    {"SMTP Authentication", authenticationBindings},
    {"POP Before SMTP", popBeforeSmtpBindings},
};

constexpr PageOutline kRelay[] = {
    {"Relay Settings", relayControlBindings},
    {"Tarpit Settings", tarpitBindings},
    {"Reverse Lookup", reverseLookupBindings},
};

constexpr PageOutline kSpamBlocker[] = {
    {"Spam Blocker Engine", spamEngineBindings},
    {"Spam Blocker Caching", spamCacheBindings},
};

constexpr PageOutline kAccountDefaults[] = {
    {"Account Defaults", accountDefaultsBindings},
    {"Web Access Defaults", webAccessDefaultsBindings},
};

constexpr PageOutline kQueues[] = {
    {"Queues", queueBindings},
    {"Logging", loggingBindings},
};

// Single-page sheets still need an array, because a sheet entry takes its pages as a span.
constexpr PageOutline kPublicFolders[] = {{"Settings", publicFolderSettingsBindings}};
constexpr PageOutline kAutoGateways[] = {{"Automatic Gateways", autoGatewayBindings}};
constexpr PageOutline kTranslation[] = {{"Header Translation", translationOptionBindings}};
constexpr PageOutline kPriorityMail[] = {{"Priority Mail", priorityMailBindings}};
constexpr PageOutline kAliases[] = {{"Alias Editor", aliasOptionBindings}};

// The "Web" page reuses webAccessDefaultsBindings, the same table as the second page of
// kAccountDefaults, so a change to that table shows up on both sheets.
constexpr PageOutline kAccount[] = {
    {"Account", accountBindings},       {"Mailbox", mailboxBindings},
    {"Forwarding", forwardingBindings}, {"Options", optionsBindings},
    {"Quotas", quotasBindings},         {"Web", webAccessDefaultsBindings},
    {"Auto Resp", autoRespBindings},    {"MultiFetch", multiFetchBindings},
};

// A page title need not echo its binding table's name: "Security" here is served by
// listModerationBindings.
constexpr PageOutline kList[] = {
    {"Options", listOptionsBindings},
    {"Routing", listRoutingBindings},
    {"Subscriptions", listSubscribeBindings},
    {"Support Files", listSupportFileBindings},
    {"Notifications", listNotificationBindings},
    {"Security", listModerationBindings},
    {"Public Folder", listPublicFolderBindings},
    {"Digest", listDigestBindings},
};

constexpr PageOutline kGateway[] = {
    {"Domain Settings", gatewaySpecificsBindings},
    {"ESMTP ETRN", gatewayEtrnBindings},
    {"ATRN / AUTH", gatewayAuthBindings},
    {"Mail Forwarding", gatewayForwardingBindings},
    {"Quotas", gatewayQuotasBindings},
};

}  // namespace

// Callers get the sheets in the order they are listed below, nineteen in all.
std::span<const SheetOutline> settingOutlines() {
    // A function-local static constexpr array is built at compile time, so each call returns the
    // same storage.
    static constexpr SheetOutline sheets[] = {
        {cmd::PrimaryDomain, "Primary Domain Configuration", kPrimaryDomain},
        {cmd::MiscOptions, "Miscellaneous Options", kMiscOptions},
        {cmd::SecurityShield, "Security Settings", kSecurity},
        {cmd::RelayControl, "Relay Settings", kRelay},
        {cmd::SpamBlocker, "Spam Blocker", kSpamBlocker},
        {cmd::DomainFetch, "DomainFetch Mail Collection", kDomainFetch},
        {cmd::EventScheduling, "Event Scheduling", kEventScheduling},
        {cmd::RasDialup, "RAS Dialup Settings", kRasDialup},
        {cmd::RetryQueue, "Retry Configuration", kRetry},
        {cmd::NewAccountDefaults, "New Account Defaults", kAccountDefaults},
        {cmd::AutoGateways, "Automatic Gateway Creation", kAutoGateways},
        {cmd::HeaderTranslation, "Header Translation", kTranslation},
        {cmd::PriorityMail, "Priority Mail", kPriorityMail},
        {cmd::AddressAliases, "Alias Editor", kAliases},
        {cmd::Queues, "Queues", kQueues},
        {cmd::PublicFolders, "Public Folders", kPublicFolders},
        // Values of one account, list or gateway: the editor of a new account, and those of the
        // list or gateway selected in the "Tools" tree.
        {cmd::NewAccount, "Account Editor", kAccount},
        {cmd::EditList, "Mailing List Editor", kList},
        {cmd::EditGateway, "Gateway Editor", kGateway},
    };
    // The array converts to a span over all nineteen entries without copying them.
    return sheets;
}

}  // namespace tv
