#pragma once
// "Spam Blocker Caching": whether and how long the server keeps the results of its blacklist
// lookups, and the cached addresses, one per line with the minutes each has still to live.
#include "shell/binding.h"
#include "shell/bound_list_page.h"
#include "shell/line_list_file.h"
#include "shell/list_config.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStore;

extern const LineListFile kSpamCacheFile;

inline constexpr std::string_view kNotACacheAddress =
    "That is not a valid IP address.  Enter four numbers from 0 to 255 separated by dots."
    "\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kClearCacheQuestion =
    "Remove all cached entries now?\r\n\r\nAre you sure?";

// A line "address for [minutes] more minutes.": the address and the minutes.
std::vector<std::string> splitCacheLine(std::string_view line);
std::string joinCacheLine(const std::vector<std::string>& fields);

ListConfig spamCacheListConfig();
std::span<const Binding> spamCacheBindings();

class SpamBlockerCache : public BoundListPage {
    Q_OBJECT

  public:
    SpamBlockerCache(Prompter& prompter, KeyStore& store, ValueSource& options);

  protected:
    // A full cache, as "Maximum cached entries" reads now, takes no more.
    void addEntry() override;
};

}  // namespace tv
