/*
 * Resolves the user database library's entry points into a TvUserApi slot table built once in the
 * constructor, and loads either the base file or a variant named by the downloaded configuration
 * through one path. Each load goes through loadFile, which hands the slot table to the module
 * loader, copies the loader's error text and, only when the load succeeds, passes the program home
 * to the library. The type read from Tervane.ini is checked before it becomes part of a file name,
 * and a refused type unloads whatever was loaded.
 */
#include "store/tvuser_loader.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/profile.h"

namespace tv {
namespace {

constexpr std::size_t kMaxTypeChars = 15;
constexpr int kMessageChars = 255;

// The entry table of one TvUserApi, in declaration order.
std::vector<EntryPoint> entryTable(TvUserApi& api) {
    // Each entry pairs an entry point's name with the address of its slot in api, so the loader
    // fills the slots in place; the two macro lists expand to one push_back per entry point, core
    // ones first.
    std::vector<EntryPoint> table;
#define TV_TVUSER_ENTRY(ret, name, params) \
    table.push_back({#name, reinterpret_cast<void**>(&api.name)});
    TVUSER_CORE_ENTRY_POINTS(TV_TVUSER_ENTRY)
    TVUSER_ACCOUNT_ENTRY_POINTS(TV_TVUSER_ENTRY)
#undef TV_TVUSER_ENTRY
    return table;
}

// The type ends up in a file name that is loaded as code: only a plain name may pass.
bool isPlainName(std::string_view type) {
    return std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

// api_ is declared before entries_, so entryTable sees this object's own api_ and the stored slot
// addresses point into it.
TvUserLibrary::TvUserLibrary(std::filesystem::path programHome, std::filesystem::path moduleDir)
    : home_(std::move(programHome)), moduleDir_(std::move(moduleDir)), entries_(entryTable(api_)) {}

int TvUserLibrary::load() {
    return loadFile({});
}

int TvUserLibrary::loadForConfiguration() {
    const auto workDir = home_ / TVUSER_WORK_DIR_NAME;
    const std::string type = profile::getString(findNoCase(workDir, "Tervane.ini"), "Advanced",
                                                "UserDllType", {}, kMaxTypeChars);
    // An empty type passes, since all_of holds on an empty range, and loads "TVUser.so".
    if (!isPlainName(type)) {
        module_.unload();
        lastError_ = "UserDllType \"" + type + "\" is not a plain name";
        return kModuleNotFound;
    }
    return loadFile(type);
}

int TvUserLibrary::loadFile(std::string_view type) {
    const int result = module_.load(moduleDir_ / tvUserFileName(type), entries_);
    lastError_ = module_.lastError();
    // The home directory is only passed once every slot is set; on failure TV_SetHomeDir would be
    // null.
    if (result == 0) api_.TV_SetHomeDir(home_.c_str());
    return result;
}

std::string TvUserLibrary::messageText(int number) const {
    if (isLoaded()) {
        char buffer[kMessageChars + 1];
        // sizeof buffer is 256, room for 255 characters and the NUL; a result of zero or less
        // counts as no such message.
        if (api_.TV_GetMessageText(number, buffer, sizeof buffer) > 0) return buffer;
    }
    return "Unknown error";
}

std::string tvUserFileName(std::string_view type) {
    return "TVUser" + std::string(type) + ".so";
}

std::string libraryLoadFailureText(std::string_view libraryName, int error) {
    return std::string(libraryName) + " could not be loaded, err: " + std::to_string(error) +
           "\r\n\r\nRemote configurations cannot be performed without this essential file "
           "functioning normally.  Please report this error number to Tervane technical "
           "support.";
}

}  // namespace tv
