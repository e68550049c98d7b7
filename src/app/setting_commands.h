#pragma once
// The server settings of the work directory from the command line ("get", "set",
// "list-settings"), read, checked and written through the settings table as the editors do.
#include <span>
#include <string>
#include <string_view>

namespace tv {

class KeyStore;

// One key of a work directory file, the file by its name.
struct SettingAddress {
    std::string file;  // empty: the main settings file
    std::string section;
    std::string key;
    bool raw = false;  // a key outside the settings table is taken as it is
};

// Each prints what it found or what it refused and returns the exit status: kExitUsage for a
// refused address or value, kExitFailed for a file that could not be written.
int listSettings(std::span<const std::string> words);
int getSetting(KeyStore& keys, const SettingAddress& at);
int setSetting(KeyStore& keys, const SettingAddress& at, std::string_view value);

}  // namespace tv
