/*
 * Builds the TvListApi slot table from the TVLIST_ENTRY_POINTS list so the module loader fills
 * each function pointer by name. After a successful load, it hands the program home to the
 * library.
 */
#include "store/tvlist_loader.h"

namespace tv {
namespace {

// The entry table of one TvListApi, in declaration order.
std::vector<EntryPoint> entryTable(TvListApi& api) {
    std::vector<EntryPoint> table;
#define TV_TVLIST_ENTRY(ret, name, params) \
    table.push_back({#name, reinterpret_cast<void**>(&api.name)});
    TVLIST_ENTRY_POINTS(TV_TVLIST_ENTRY)
#undef TV_TVLIST_ENTRY
    return table;
}

}  // namespace

TvListLibrary::TvListLibrary(std::filesystem::path programHome, std::filesystem::path moduleDir)
    : home_(std::move(programHome)), moduleDir_(std::move(moduleDir)), entries_(entryTable(api_)) {}

int TvListLibrary::load() {
    const int result = module_.load(moduleDir_ / kFileName, entries_);
    // The home directory is passed only after a load returned 0, because the slots stay null
    // otherwise.
    if (result == 0) api_.TV_ListSetHomeDir(home_.c_str());
    return result;
}

std::string tvListLoadFailureText() {
    return "List database DLL could not be loaded\r\n\r\n";
}

}  // namespace tv
