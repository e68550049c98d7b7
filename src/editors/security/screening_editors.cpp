/*
 * Builds the three TargetEntriesPage editors (address suppression, IP screening and host
 * screening) and the "Security Settings" sheet that holds them in that order. Suppression is
 * configured inline over the domains file, with two options that default to yes and no. The IP and
 * host pages both come from screening(), which varies only the key prefix, the default key, the
 * wording for the remote side, the hint and the entry check. Both screening pages keep their
 * entries in the IP screen file, against local IP targets.
 */
#include "editors/security/screening_editors.h"

#include "editors/security/screening_entries.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"

#include <memory>

namespace tv {

namespace {

// These are the values stored for an entry's two modes and for the two choices of the default
// option.
constexpr std::string_view kAllow = "Allow";
constexpr std::string_view kPrevent = "Prevent";

using EntryCheck = std::optional<std::string> (*)(std::string_view, Prompter&);

// IP and host screening differ only in their keys, what they call the remote side and how they
// check it.
TargetEntriesConfig screening(std::string_view prefix, std::string_view defaultKey,
                              const char* remote, const QString& optionsTitle, const char* hint,
                              EntryCheck entry) {
    // The remote wording fills every label. With "IP" the heading reads "Current IP screen
    // entries" and the entry label reads "Remote IP".
    const QString side = QString::fromLatin1(remote);
    // Host and IP entries share the kIPScreen file and the kAllIps targets and are kept apart only
    // by their prefix. The single option stores kAllow or kPrevent under defaultKey, depending on
    // which of its two labels is chosen.
    return {
        .name = QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())),
        .fileId = fileid::kIPScreen,
        .entryPrefix = prefix,
        .entryMax = kScreenEntryMax,
        .allTargets = kAllIps,
        .rootNode = QStringLiteral("IP Addresses"),
        .treeHeading = QStringLiteral("Current %1 screen entries").arg(side),
        .targetLabel = QStringLiteral("Local IP"),
        .entryLabel = QStringLiteral("Remote %1").arg(side),
        .hint = QString::fromLatin1(hint),
        .modes = {{QStringLiteral("&This remote %1 can connect").arg(side), kAllow},
                  {QStringLiteral("T&his remote %1 can not connect").arg(side), kPrevent}},
        .optionsTitle = optionsTitle,
        .options =
            {{.key = defaultKey,
              .label = QStringLiteral("&Undefined %1s can connect to this local IP").arg(side),
              .secondLabel =
                  QStringLiteral("U&ndefined %1s can not connect to this local IP").arg(side),
              .first = kAllow,
              .second = kPrevent}},
        .targets = screeningTargets,
        .entry = entry,
    };
}

}  // namespace

// Suppressed addresses have no modes: an entry only lists an address for a domain. The two options
// are plain yes/no settings with their own defaults.
SuppressEditor::SuppressEditor(Prompter& prompter, KeyStore& store)
    : TargetEntriesPage(
          QStringLiteral("Address Suppression"), prompter, store,
          {
              .name = QStringLiteral("Suppress"),
              .fileId = fileid::kDomains,
              .entryPrefix = "Suppress",
              .entryMax = kScreenEntryMax,
              .allTargets = kAllDomains,
              .rootNode = QStringLiteral("Domains"),
              .treeHeading = QStringLiteral("Currently suppressed addresses"),
              .targetLabel = QStringLiteral("Domain name"),
              .entryLabel = QStringLiteral("Email address"),
              .hint = QStringLiteral("Addresses may hold the wildcards '*' and '?', for example "
                                     "*@spam.example.com or sales?@example.net."),
              .modes = {},
              .optionsTitle = QStringLiteral("Options"),
              .options = {{.key = "RefuseDuringSMTP",
                           .label = QStringLiteral("R&efuse to accept mail during SMTP session"),
                           .byDefault = true},
                          {.key = "InformSuppressedAddresses",
                           .label = QStringLiteral("&Inform sender when their mail is rejected"),
                           .byDefault = false}},
              .targets = suppressionTargets,
              .entry = suppressedAddress,
          }) {}

// "IPScreen" entries are checked with screenedIp.
IPScreenEditor::IPScreenEditor(Prompter& prompter, KeyStore& store)
    : TargetEntriesPage(
          QStringLiteral("IP Screening"), prompter, store,
          screening(
              "IPScreen", "IPScreenDefault", "IP", QStringLiteral("Default For Undefined IPs"),
              "Wildcards of the form 192.168.0.* or 192.168.*.1 are acceptable.", screenedIp)) {}

// "HostScreen" entries are checked with screenedHost; the hint allows wildcards at either end of a
// name.
HostScreenEditor::HostScreenEditor(Prompter& prompter, KeyStore& store)
    : TargetEntriesPage(QStringLiteral("Host Screening"), prompter, store,
                        screening("HostScreen", "HostScreenDefault", "host",
                                  QStringLiteral("Default For Undefined Hosts"),
                                  "Host names may hold wildcards at either end, for example "
                                  "*.example.com or mail.example.*.",
                                  screenedHost)) {}

// All three pages use the same store; the sheet's result tells the caller whether it was accepted.
bool openScreening(EditorContext& context) {
    MyPropertySheet sheet(context.parent, QStringLiteral("Security Settings"));
    sheet.addPage(std::make_unique<SuppressEditor>(context.prompter, context.store));
    sheet.addPage(std::make_unique<IPScreenEditor>(context.prompter, context.store));
    sheet.addPage(std::make_unique<HostScreenEditor>(context.prompter, context.store));
    return sheet.execute();
}

}  // namespace tv
