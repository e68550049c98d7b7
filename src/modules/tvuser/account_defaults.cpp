/*
 * Fills a new account record with its default values. The record is zeroed first. Each entry of
 * kFlags then gets a yes/no setting from the Templates section of the main settings file, or that
 * entry's fallback. Two numeric limits are read from the same section. The web configuration bits
 * come from the default rights of a second settings file.
 */
#include "modules/tvuser/account_defaults.h"

#include <charconv>
#include <cstring>
#include <string>

#include "common/strings.h"
#include "modules/tvuser/account_web_rights.h"
#include "modules/tvuser/file_ids.h"
#include "platform/profile.h"
#include "store/file_ids.h"

namespace tv::tvuser {
namespace {

constexpr int kWebRightsFile = 15;
constexpr std::string_view kTemplates = "Templates";

// Ties a settings key and its fallback to a byte member of UserInfo through a member pointer, so
// one loop fills every flag.
struct FlagDefault {
    std::string_view key;
    bool value;
    std::uint8_t UserInfo::*field;
};

constexpr FlagDefault kFlags[] = {
    {"AutoDecode", false, &UserInfo::AutoDecode},
    {"AllowAccess", true, &UserInfo::AllowAccess},
    {"AllowChangeViaEmail", true, &UserInfo::AllowChangeViaEmail},
    {"KeepForwardedMail", true, &UserInfo::KeepForwardedMail},
    {"HideFromEveryone", false, &UserInfo::HideFromEveryone},
    {"EncryptMail", false, &UserInfo::EncryptMail},
    {"CanModifyGAB", false, &UserInfo::CanModifyGAB},
    {"ApplyQuotas", false, &UserInfo::ApplyQuotas},
};

// The leading digits of a template number ("0000" and the like), at most maxDigits of them.
std::uint32_t templateNumber(const std::filesystem::path& settings, std::string_view key,
                             std::string_view def, std::size_t maxDigits) {
    const std::string text = trim(profile::getString(settings, kTemplates, key, def, maxDigits));
    std::uint32_t value = 0;
    // from_chars stops at the first non-digit, so "12ab" gives 12; with no leading digit, or on
    // overflow, value stays 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void initRecord(UserInfo& record) {
    // Any field not set below stays zero.
    std::memset(&record, 0, sizeof record);
    const std::filesystem::path settings = filePath(fileid::kMain);
    for (const FlagDefault& flag : kFlags)
        record.*flag.field = ReadYesNo(settings, kTemplates, flag.key, flag.value) ? 1 : 0;
    record.MaxMessageCount = templateNumber(settings, "MaxMessageCount", "0000", 4);
    // The template holds KB of 1000 bytes; the record holds bytes.
    record.MaxDiskSpace = templateNumber(settings, "MaxDiskSpace", "000000", 6) * 1000u;
    // The default rights are converted to the record's bit form.
    record.WebConfigBits = webBitsOf(WebRightsFile(filePath(kWebRightsFile)).defaultRights());
}

}  // namespace tv::tvuser
