// Loading the list database and system utilities libraries: every entry point resolved, and
// the codes and messages of a load that fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "../session/scratch_dir.h"
#include "store/ntutil_loader.h"
#include "store/tvlist_loader.h"

namespace fs = std::filesystem;

namespace {

// Directory holding the built libraries, taken from the build's TV_BIN_DIR; its "withheld"
// subdirectory holds the variants used by the missing-entry test.
const fs::path kBinDir = TV_BIN_DIR;

// Null entries of each table; all or none are expected.
int nullSlots(const tv::TvListApi& api) {
    // TV_COUNT_NULL is handed to the entry-point list macro, which expands it once per entry with
    // its return type, name and parameters. Each expansion adds 1 when that member of the table is
    // null. The macro stays defined for the second overload and is undefined after it.
    int count = 0;
#define TV_COUNT_NULL(ret, name, params) count += api.name == nullptr;
    TVLIST_ENTRY_POINTS(TV_COUNT_NULL)
    return count;
}
int nullSlots(const tv::NtUtilApi& api) {
    int count = 0;
    NTUTIL_ENTRY_POINTS(TV_COUNT_NULL)
#undef TV_COUNT_NULL
    return count;
}
// Counts the entries at compile time: the list macro expands to "0 +1 +1 ...", one +1 per entry
// point. When nullSlots equals this count, every slot of the table is null.
constexpr int kTvListEntries = 0
#define TV_COUNT(ret, name, params) +1
    TVLIST_ENTRY_POINTS(TV_COUNT);
constexpr int kNtUtilEntries = 0 NTUTIL_ENTRY_POINTS(TV_COUNT);
#undef TV_COUNT

TEST(ListAndNtUtilLoading, EveryEntryPointIsResolvedAndUnloadingClearsThem) {
    tv::test::ScratchDir home;
    tv::TvListLibrary list(home.path(), kBinDir);
    ASSERT_EQ(list.load(), 0) << list.lastError();
    EXPECT_EQ(nullSlots(list.api()), 0);
    // Unloading must null every slot, not just clear the loaded flag; the count after unload
    // checks this.
    list.unload();
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(nullSlots(list.api()), kTvListEntries);

    // This library is given only the binary directory, with no program home.
    tv::NtUtilLibrary ntutil(kBinDir);
    ASSERT_EQ(ntutil.load(), 0) << ntutil.lastError();
    EXPECT_EQ(nullSlots(ntutil.api()), 0);
    ntutil.unload();
    EXPECT_EQ(nullSlots(ntutil.api()), kNtUtilEntries);
}

// The list library reads the work directory of the home it is given at load.
TEST(ListAndNtUtilLoading, TheListLibraryIsGivenTheProgramHome) {
    tv::test::ScratchDir home;
    // The list file is named by the list address plus ".grp" inside the work directory. It holds
    // one property line and an empty line, so the list has no members.
    fs::create_directory(home.path() / TVLIST_WORK_DIR_NAME);
    home.write(fs::path(TVLIST_WORK_DIR_NAME) / "Staff@example.test.grp", "; Private = Y\r\n\r\n");
    tv::TvListLibrary list(home.path(), kBinDir);
    ASSERT_EQ(list.load(), 0) << list.lastError();
    // A count of 1 shows the library read the home passed to the constructor, not some other
    // directory.
    EXPECT_EQ(list.api().TV_ListGetCount(), 1);
    EXPECT_EQ(list.api().TV_ListExists("Staff@example.test"), 1);
}

// The withheld variants lack only their last entry point: the loader looks up every one.
TEST(ListAndNtUtilLoading, AModuleMissingAnEntryPointIsNotUsed) {
    tv::test::ScratchDir home;
    tv::TvListLibrary list(home.path(), kBinDir / "withheld");
    // The load stops with kModuleMissingEntry, and the message names the missing symbol. The null
    // count afterwards shows that slots resolved before the failure are cleared again.
    EXPECT_EQ(list.load(), tv::kModuleMissingEntry);
    EXPECT_NE(list.lastError().find("TV_ListRemoveFromAll"), std::string::npos) << list.lastError();
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(nullSlots(list.api()), kTvListEntries);

    tv::NtUtilLibrary ntutil(kBinDir / "withheld");
    EXPECT_EQ(ntutil.load(), tv::kModuleMissingEntry);
    EXPECT_NE(ntutil.lastError().find("NT_ServiceIsRunning"), std::string::npos)
        << ntutil.lastError();
    EXPECT_FALSE(ntutil.isLoaded());
    EXPECT_EQ(nullSlots(ntutil.api()), kNtUtilEntries);
}

TEST(ListAndNtUtilLoading, MissingAndDamagedFiles) {
    tv::test::ScratchDir dir;
    // The scratch directory holds no library files yet, so both loads report kModuleNotFound.
    tv::TvListLibrary list(dir.path(), dir.path());
    tv::NtUtilLibrary ntutil(dir.path());
    EXPECT_EQ(list.load(), tv::kModuleNotFound);
    EXPECT_EQ(ntutil.load(), tv::kModuleNotFound);

    // The same objects are loaded again after a failed load. A file with the expected name but
    // text content gives kModuleBadFormat, not kModuleNotFound.
    dir.write("TVList.so", "not a shared object");
    dir.write("NTUtil.so", "not a shared object");
    EXPECT_EQ(list.load(), tv::kModuleBadFormat);
    EXPECT_EQ(ntutil.load(), tv::kModuleBadFormat);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_FALSE(ntutil.isLoaded());
}

TEST(ListAndNtUtilLoading, FailureMessages) {
    // Both texts end lines with CR LF. The system utilities text embeds the error code it is
    // given, here 126 for kModuleNotFound.
    EXPECT_EQ(tv::tvListLoadFailureText(), "List database DLL could not be loaded\r\n\r\n");
    EXPECT_EQ(tv::ntUtilLoadFailureText(tv::kModuleNotFound),
              "NTUTIL.DLL could not be loaded, err: 126\r\n\r\nRemote configurations cannot be "
              "performed without this essential file functioning normally.  Please report this "
              "error number to Tervane technical support.");
}

}  // namespace
