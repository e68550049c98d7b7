/*
 * Looks up the default text of a list key in a fixed table, matching names ignoring case.
 */
#include "modules/tvlist/list_defaults.h"

#include "common/strings.h"

#include <array>
#include <utility>

namespace tv::tvlist {

namespace {

// Keys whose default is neither N, 0 nor empty.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kDefaults{{
    {"AllowExpn", "Y"},
    {"ListNameInSubject", "Y"},
    {"UseMemberNames", "Y"},
    {"InsertCaption", "Y"},
    {"PrecedenceLevel", "80"},
    {"Subscribe", "Y"},
    {"Unsubscribe", "Y"},
    {"CrackMessage", "Y"},
    {"ForceUniqueId", "Y"},
    {"Notifications-To", "[trash]"},
    {"SendStatusMessages", "Y"},
    {"DigestMbf", "DIGEST"},
    {"DefaultMode", "Normal"},
}};

}  // namespace

std::string_view defaultValue(std::string_view key) {
    // A key such as "subscribe" matches "Subscribe" and gives "Y". Any key not in the table gives
    // an empty view.
    for (const auto& [name, value] : kDefaults)
        if (equalsNoCase(name, key)) return value;
    return {};
}

}  // namespace tv::tvlist
