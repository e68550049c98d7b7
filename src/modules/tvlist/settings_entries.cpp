// Entry points that read the settings of one list.
#include "modules/tvlist/list_defaults.h"
#include "modules/tvlist/list_directory.h"
#include "modules/tvlist/list_file.h"
#include "modules/tvuser/c_boundary.h"
#include "store/tvlist_api.h"

#include <cstdlib>
#include <string>

namespace tv::tvlist {

namespace {

using tvuser::copyOut;
using tvuser::optionalText;

// An existing list file whose header holds the key wins, even when the value is empty. A missing
// list file or a missing key falls back to the key's default. Each call opens and scans the file
// again.
std::string valueOf(const char* list, std::string_view key) {
    if (const auto file = findListFile(optionalText(list)); !file.empty())
        if (auto value = readProperty(file, key)) return std::move(*value);
    return std::string(defaultValue(key));
}

bool boolValue(const char* list, std::string_view key) {
    const std::string value = valueOf(list, key);
    // The result is true only when the first character is Y, y, T, t or 1. So "Yes", "true" and
    // "1" are true, while "No", "0" and an empty value are false.
    return !value.empty() && std::string_view("YyTt1").find(value.front()) != std::string::npos;
}

long longValue(const char* list, std::string_view key) {
    // Base 10 parsing accepts leading blanks and a sign, stops at the first non-digit, and gives 0
    // when there is no number. For example, "15 minutes" gives 15.
    return std::strtol(valueOf(list, key).c_str(), nullptr, 10);
}

int stringValue(const char* list, std::string_view key, char* buffer, int bufferSize) {
    copyOut({}, buffer, bufferSize);  // left terminated should reading fail
    return copyOut(valueOf(list, key), buffer, bufferSize);
}

// The box of each clock hour of the Digest page; hour % 12 indexes it.
std::string_view clockHourKey(int hour) {
    // Only hours that are multiples of 3 have a box. For example, 15 % 12 = 3 gives "Three", 21
    // gives "Nine", and 14 gives 2 and so no key.
    switch (hour % 12) {
        case 0:
            return "Twelve";
        case 3:
            return "Three";
        case 6:
            return "Six";
        case 9:
            return "Nine";
        default:
            return {};
    }
}

}  // namespace

}  // namespace tv::tvlist

using namespace tv::tvlist;
using tv::tvuser::guarded;
using tv::tvuser::optionalText;

extern "C" {

int TV_GetListBoolKey(const char* list, const char* key) {
    // The key named by the caller is looked up in the list header, with the same default fallback
    // as the fixed keys below.
    return guarded(0, [&] { return boolValue(list, optionalText(key)); });
}

long TV_GetListLongKey(const char* list, const char* key) {
    return guarded(0L, [&] { return longValue(list, optionalText(key)); });
}

int TV_GetListStringKey(const char* list, const char* key, char* buffer, int bufferSize) {
    return guarded(0, [&] { return stringValue(list, optionalText(key), buffer, bufferSize); });
}

int TV_ListInsertCaption(const char* list) {
    return guarded(0, [&] { return boolValue(list, "InsertCaption"); });
}

long TV_ListPrecedenceLevel(const char* list) {
    return guarded(0L, [&] { return longValue(list, "PrecedenceLevel"); });
}

int TV_ListAllowSubscribe(const char* list) {
    return guarded(0, [&] { return boolValue(list, "Subscribe"); });
}

int TV_ListNotificationAddress(const char* list, char* buffer, int bufferSize) {
    return guarded(0, [&] { return stringValue(list, "Notifications-To", buffer, bufferSize); });
}

int TV_ListSubscribeNote(const char* list) {
    return guarded(0, [&] { return boolValue(list, "SubscribeNote"); });
}

int TV_ListUnsubscribeNote(const char* list) {
    return guarded(0, [&] { return boolValue(list, "UnsubscribeNote"); });
}

int TV_ListMsgTooBigNote(const char* list) {
    return guarded(0, [&] { return boolValue(list, "MsgTooBigNote"); });
}

int TV_ListModerated(const char* list, char* moderator, int moderatorSize, char* password,
                     int passwordSize, int* passwordPost) {
    return guarded(0, [&] {
        // Both outputs are filled before the flag is read, and each one reads the list file again.
        // A null passwordPost is left alone.
        stringValue(list, "Moderator", moderator, moderatorSize);
        stringValue(list, "ListPassword", password, passwordSize);
        if (passwordPost) *passwordPost = boolValue(list, "PasswordPost");
        // The result is the Moderated flag alone; the buffers are filled whether or not the list
        // is moderated.
        return boolValue(list, "Moderated");
    });
}

int TV_ListDigestHour(const char* list, int hour) {
    return guarded(0, [&] {
        // An hour outside 0 to 23, or one with no box, reports false without reading the list
        // file.
        if (hour < 0 || hour > 23 || clockHourKey(hour).empty()) return false;
        return boolValue(list, clockHourKey(hour));
    });
}

int TV_ListArchiveCatalog(const char* list, char* buffer, int bufferSize) {
    return guarded(0, [&] { return stringValue(list, "ArchiveCatalog", buffer, bufferSize); });
}

int TV_ListDigestMBF(const char* list, char* buffer, int bufferSize) {
    return guarded(0, [&] { return stringValue(list, "DigestMbf", buffer, bufferSize); });
}

int TV_ListDefaultMode(const char* list, char* buffer, int bufferSize) {
    return guarded(0, [&] { return stringValue(list, "DefaultMode", buffer, bufferSize); });
}

}  // extern "C"
