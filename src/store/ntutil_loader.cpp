/*
 * Builds the table of symbol names and function-pointer slots that the module loader fills when
 * NTUtil.so is loaded, plus the failure text the program shows.
 */
#include "store/ntutil_loader.h"

#include "store/tvuser_loader.h"

namespace tv {
namespace {

// The entry table of one NtUtilApi, in declaration order.
std::vector<EntryPoint> entryTable(NtUtilApi& api) {
    std::vector<EntryPoint> table;
#define TV_NTUTIL_ENTRY(ret, name, params) \
    table.push_back({#name, reinterpret_cast<void**>(&api.name)});
    NTUTIL_ENTRY_POINTS(TV_NTUTIL_ENTRY)
#undef TV_NTUTIL_ENTRY
    return table;
}

}  // namespace

// api_ is declared before entries_, so it exists when its slot addresses are taken; the table
// points into this object.
NtUtilLibrary::NtUtilLibrary(std::filesystem::path moduleDir)
    : moduleDir_(std::move(moduleDir)), entries_(entryTable(api_)) {}

std::string ntUtilLoadFailureText(int error) {
    return libraryLoadFailureText("NTUTIL.DLL", error);
}

}  // namespace tv
