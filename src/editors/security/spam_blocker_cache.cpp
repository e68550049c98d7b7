/*
 * Defines the "Spam Blocker Caching" page: cache options bound to settings, above a two-column
 * list of cached addresses kept in a line file. splitCacheLine and joinCacheLine turn each line
 * into an address and its minutes and back, in one fixed wording. addEntry refuses an addition
 * once the list holds as many entries as the page's maximum.
 */
#include "editors/security/spam_blocker_cache.h"

#include "common/ipv4.h"
#include "store/file_ids.h"

namespace tv {

namespace {

constexpr std::string_view kBefore = " for [";
constexpr std::string_view kAfter = "] more minutes.";
constexpr const char* kDefaultMinutes = "15";

}  // namespace

// The server keeps no comment header in this file.
const LineListFile kSpamCacheFile{fileid::kSpamCache, ""};

std::vector<std::string> splitCacheLine(std::string_view line) {
    const std::size_t before = line.find(kBefore);
    if (before == std::string_view::npos) return {std::string(line), std::string()};
    std::string_view minutes = line.substr(before + kBefore.size());
    minutes = minutes.substr(0, minutes.find(']'));
    return {std::string(line.substr(0, before)), std::string(minutes)};
}

std::string joinCacheLine(const std::vector<std::string>& fields) {
    // Only fields[0] and fields[1] are read, so the vector must hold at least two.
    return fields[0] + std::string(kBefore) + fields[1] + std::string(kAfter);
}

ListConfig spamCacheListConfig() {
    ListColumn address;
    address.title = "&IP address";
    address.kind = ColumnKind::Ip;
    address.emptyRefusal.clear();  // an empty address adds nothing, without a word
    address.rules = {{[](std::string_view text) { return parseIpv4(text).has_value(); },
                      std::string(kNotACacheAddress)}};
    ListColumn minutes;
    minutes.title = "&Time to live (in minutes)";
    minutes.kind = ColumnKind::Number;
    minutes.required = false;
    minutes.emptyValue = kDefaultMinutes;
    minutes.normalise = [](std::string_view text) {
        // A time below 1, as leadingNumber reads it, is stored as "15". For example, "0" or "-3"
        // become "15", while "20" is kept as typed.
        return leadingNumber(text) < 1 ? std::string(kDefaultMinutes) : std::string(text);
    };
    ListConfig config;
    config.columns = {std::move(address), std::move(minutes)};
    config.format = {splitCacheLine, joinCacheLine};
    config.group = "Currently cached entries";
    config.buttons.editLabel = "Ed&it";  // "Cl&ear" takes the E
    config.buttons.clear = "Cl&ear";
    config.buttons.clearQuestion = kClearCacheQuestion;
    return config;
}

std::span<const Binding> spamCacheBindings() {
    static const Binding table[] = {
        checkBox(Setting::SpamBlockerEnableSpamCache, "A&utomatically cache Spam Blocker results"),
        numberField(Setting::SpamBlockerTimeToLive, "Default time to live (in minutes)",
                    "(9999 = never expire)"),
        checkBox(Setting::SpamBlockerAlwaysUseDefTTL,
                 "Automatically cached entries use default time to live also"),
        numberField(Setting::SpamBlockerCacheMaxEntries, "Maximum cached entries"),
    };
    return table;
}

SpamBlockerCache::SpamBlockerCache(Prompter& prompter, KeyStore& store, ValueSource& options)
    : BoundListPage(QStringLiteral("Spam Blocker Caching"), prompter, spamCacheListConfig(),
                    lineFileSource(store, kSpamCacheFile), options, spamCacheBindings()) {}

void SpamBlockerCache::addEntry() {
    const auto held = static_cast<long long>(list().size());
    // With a maximum of 0 nothing can be added. With a maximum of 100 and 100 entries held, the
    // click does nothing and shows no message.
    if (held >= shownOptions().number("CacheMaxEntries")) return;
    BoundListPage::addEntry();
}

}  // namespace tv
