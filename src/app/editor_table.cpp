/*
 * Lists, for each main-window command, the function that opens its editor, as one static table.
 * The shell gets this table as a span and enables only the commands that have a row. The table
 * lives for the whole run, so the span it returns never dangles.
 */
#include "app/editor_table.h"

#include "editors/accounts/account_defaults.h"
#include "editors/accounts/account_editor.h"
#include "editors/accounts/account_import_dialog.h"
#include "editors/accounts/account_list_editor.h"
#include "editors/accounts/auto_responders.h"
#include "editors/catalogs/catalog_editor.h"
#include "editors/collection/domain_fetch_sheet.h"
#include "editors/collection/mail_scheduler.h"
#include "editors/collection/ras_dialup.h"
#include "editors/collection/retry_editor.h"
#include "editors/domains/domain_list_editor.h"
#include "editors/domains/primary_domain_sheet.h"
#include "editors/folders/public_folder_editor.h"
#include "editors/gateways/gateway_editor.h"
#include "editors/lists/list_editor.h"
#include "editors/options/misc_options.h"
#include "editors/queues/queues_sheet.h"
#include "editors/rules/alias_editor.h"
#include "editors/rules/priority_mail_editor.h"
#include "editors/rules/translation_editor.h"
#include "editors/security/ip_cache_editor.h"
#include "editors/security/relay_editor.h"
#include "editors/security/screening_editors.h"
#include "editors/security/security_settings.h"
#include "editors/security/spam_blocker_editor.h"
#include "shell/command_table.h"

namespace tv {

std::span<const EditorRow> editorTable() {
    // 31 rows. Five of them (NewAccount, ImportAccounts, NewList, NewGateway and NewCatalog) set a
    // third field to true, and the rest leave it at EditorRow's default. Being constexpr, the
    // table is built at compile time with no order of startup to worry about.
    static constexpr EditorRow table[] = {
        {cmd::RetryQueue, openRetryEditor},
        {cmd::AddressAliases, openAliasEditor},
        {cmd::NewAccountDefaults, openAccountDefaults},
        {cmd::NewAccount, openNewAccount, true},
        {cmd::AccountManager, openAccountManager},
        {cmd::ImportAccounts, openAccountImport, true},
        {cmd::SecurityShield, openIPShield},
        {cmd::SecurityAuth, openSmtpAuthentication},
        {cmd::SecurityPopBeforeSmtp, openPopBeforeSmtp},
        {cmd::RelayControl, openRelayEditor},
        {cmd::PrimaryDomain, openPrimaryDomain},
        {cmd::SecurityScreening, openScreening},
        {cmd::SecondaryDomains, openDomainListEditor},
        {cmd::NewList, openNewList, true},
        {cmd::EditList, openEditList},
        {cmd::HeaderTranslation, openTranslationEditor},
        {cmd::PriorityMail, openPriorityMailEditor},
        {cmd::SpamBlocker, openSpamBlocker},
        {cmd::NewGateway, openNewGateway, true},
        {cmd::EditGateway, openEditGateway},
        {cmd::AutoGateways, openAutoGateways},
        {cmd::MiscOptions, openMiscOptions},
        {cmd::EventScheduling, openMailScheduler},
        {cmd::RasDialup, openRasDialup},
        {cmd::DomainFetch, openDomainFetch},
        {cmd::IpCache, openIpCache},
        {cmd::AutoResponders, openAutoResponders},
        {cmd::NewCatalog, openNewCatalog, true},
        {cmd::EditCatalog, openEditCatalog},
        {cmd::Queues, openQueues},
        {cmd::PublicFolders, openPublicFolders},
    };
    // The array converts to a span of all 31 rows, and its static storage keeps that span valid
    // after the call returns.
    return table;
}

}  // namespace tv
