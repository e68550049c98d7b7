// The list database library on a large site (1,000 lists of 100 members and one generated list
// of 100,000): opening a list as the editor does, listing all lists, and removing an address
// from every list. Each is paired with a reference that only reads the same files whole, so the
// ratio shows what parsing adds to the file system's cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "store/tvlist_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLists = 1000;
constexpr int kMembers = 100;
constexpr int kBigMembers = 100000;
// kBigList is both the name handed to the library and, with ".grp" appended, the name of its file
// in the work directory.
constexpr const char* kBigList = "Everyone@example.test";

// Keys the list editor asks for when it opens a list, besides the named readers.
constexpr const char* kEditorKeys[] = {"Private",
                                       "HideFromAddressBook",
                                       "AllowExpn",
                                       "ListNameInSubject",
                                       "ThreadNumbersInSubject",
                                       "UseMemberNames",
                                       "UseListName",
                                       "MaxMessageSize",
                                       "ReplyAddress",
                                       "AuthSubscribe",
                                       "AuthAutoSubscribe",
                                       "Unsubscribe",
                                       "AuthUnsubscribe",
                                       "AuthAutoUnsubscribe",
                                       "CrackMessage",
                                       "RoutingLimit",
                                       "ForceUniqueID",
                                       "RemoteHost",
                                       "IgnoreRcptErrors",
                                       "WelcomeFile",
                                       "KillFile",
                                       "UseHeader",
                                       "UseFooter",
                                       "InformNonMember",
                                       "SendStatusMessages",
                                       "SendNotesTo",
                                       "MaxMembers",
                                       "EnableDigest",
                                       "ForceDigestUse",
                                       "HTMLDigests",
                                       "ArchiveDigest",
                                       "AM",
                                       "PM",
                                       "MaxMessageCount",
                                       "MaxLineCount",
                                       "PublicFolderName",
                                       "UsePublicFolder",
                                       "AutoPrune"};

std::string listFile(int members, const std::string& domain) {
    std::string text = "# Mailing List Definition Table\r\n#\r\n";
    for (const char* key : kEditorKeys) text += std::string("; ") + key + " = N\r\n";
    text += "\r\n";
    // Every list uses the same domain, so the addresses removed further down ("nobody@…",
    // "gone0@…") match no member line in any file.
    for (int i = 0; i < members; ++i)
        text += "member" + std::to_string(i) + "@" + domain + " Member Number " +
                std::to_string(i) + "\r\n";
    return text;
}

// A temporary home whose work directory holds 1,001 list files, with the list library bound to
// that home for as long as the object lives.
class Site {
  public:
    // All files are written before the library is loaded, so each file exists before the first
    // library call.
    Site() {
        const fs::path work = home_ / TVLIST_WORK_DIR_NAME;
        fs::create_directory(work);
        for (int i = 0; i < kLists; ++i)
            tv::replaceFileAtomically(work / ("list" + std::to_string(i) + "@example.test.grp"),
                                      listFile(kMembers, "example.test"));
        tv::replaceFileAtomically(work / (std::string(kBigList) + ".grp"),
                                  listFile(kBigMembers, "example.test"));
        // A failed load only prints the error; ready() then reports false, the library benchmarks
        // skip with an error, and the file-reading references still run.
        if (library_.load() != 0) std::fprintf(stderr, "%s\n", library_.lastError().c_str());
    }
    ~Site() {
        // The library is unloaded before its home is removed.
        library_.unload();
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    const tv::TvListApi& api() const { return library_.api(); }
    bool ready() const { return library_.isLoaded(); }
    fs::path file(const std::string& list) const {
        return home_ / TVLIST_WORK_DIR_NAME / (list + ".grp");
    }
    // Reuses one string for every file and adds up the sizes of those read; a file that cannot be
    // read adds nothing.
    std::size_t readAll() const {
        std::size_t bytes = 0;
        std::string content;
        for (const auto& entry : fs::directory_iterator(home_ / TVLIST_WORK_DIR_NAME))
            if (tv::readWholeFile(entry.path(), content)) bytes += content.size();
        return bytes;
    }

  private:
    // mkdtemp fills in the X's of pattern in place, so on success pattern names the created
    // directory.
    static fs::path makeHome() {
        std::string pattern = (fs::temp_directory_path() / "tvlist-bench-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }

    // home_ is declared before library_, so it is set when library_ is built from it.
    fs::path home_ = makeHome();
    tv::TvListLibrary library_{home_};
};

Site& site() {
    static Site s;
    return s;
}

// Every read the list editor makes when it opens a list, then its member walk.
void openList(const tv::TvListApi& api, const char* list) {
    // One 512-byte buffer takes every text answer; TV_ListModerated gets it for both of its text
    // outputs.
    char text[512];
    // Results are summed into one value handed to DoNotOptimize, so the reads are kept.
    int sum = 0;
    for (const char* key : kEditorKeys) sum += api.TV_GetListBoolKey(list, key);
    sum += api.TV_ListInsertCaption(list) + api.TV_ListAllowSubscribe(list) +
           api.TV_ListSubscribeNote(list) + api.TV_ListUnsubscribeNote(list) +
           api.TV_ListMsgTooBigNote(list) + static_cast<int>(api.TV_ListPrecedenceLevel(list));
    api.TV_ListNotificationAddress(list, text, sizeof text);
    api.TV_ListModerated(list, text, sizeof text, text, sizeof text, &sum);
    // Eight hours spread over the day, each asked separately as the editor does.
    for (int hour : {9, 21, 12, 0, 3, 15, 6, 18}) sum += api.TV_ListDigestHour(list, hour);
    api.TV_ListArchiveCatalog(list, text, sizeof text);
    api.TV_ListDigestMBF(list, text, sizeof text);
    api.TV_ListDefaultMode(list, text, sizeof text);
    TVListFindState state{};
    // A zero handle means no walk was opened, so neither the member reads nor the close happen.
    if (const int search = api.TV_FindFirstListMember(list, &state, 0)) {
        TVListMember member;
        // do-while, since the first member is read before the library is asked for the next one.
        do {
            api.TV_GetListMember(search, &state, &member);
        } while (api.TV_FindNextListMember(search, &state));
        api.TV_FindCloseListMember(search);
    }
    benchmark::DoNotOptimize(sum);
}

// SkipWithError returns void, so returning its call ends the benchmark before the timed loop.
void BM_OpenList(benchmark::State& state, const char* list) {
    if (!site().ready()) return state.SkipWithError("TVList.so could not be loaded");
    for (auto _ : state) openList(site().api(), list);
}
BENCHMARK_CAPTURE(BM_OpenList, small, "list500@example.test")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenList, big, kBigList)->Unit(benchmark::kMillisecond);

void BM_ReadListFile(benchmark::State& state, const char* list) {
    std::string content;
    // The reference for BM_OpenList: the same file read whole with no parsing.
    for (auto _ : state) benchmark::DoNotOptimize(tv::readWholeFile(site().file(list), content));
}
BENCHMARK_CAPTURE(BM_ReadListFile, small, "list500@example.test")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadListFile, big, kBigList)->Unit(benchmark::kMillisecond);

void BM_ListGetNames(benchmark::State& state) {
    if (!site().ready()) return state.SkipWithError("TVList.so could not be loaded");
    std::string buffer;
    for (auto _ : state) {
        // Room for the current count plus one names of TVLIST_NAME_SIZE each, asked again every
        // iteration; with 1,001 lists that is 1,002 slots.
        buffer.resize(static_cast<std::size_t>(site().api().TV_ListGetCount() + 1) *
                      TVLIST_NAME_SIZE);
        benchmark::DoNotOptimize(
            site().api().TV_ListGetNames(buffer.data(), static_cast<int>(buffer.size())));
    }
}
BENCHMARK(BM_ListGetNames)->Unit(benchmark::kMillisecond);

// Deleting a domain calls this once per account; an address no list holds changes nothing.
void BM_RemoveFromAll(benchmark::State& state) {
    if (!site().ready()) return state.SkipWithError("TVList.so could not be loaded");
    // The address is in no list, so every iteration finds the files unchanged and repeats the same
    // work.
    for (auto _ : state)
        benchmark::DoNotOptimize(site().api().TV_ListRemoveFromAll("nobody@example.test"));
}
BENCHMARK(BM_RemoveFromAll)->Unit(benchmark::kMillisecond);

// A mass deletion of 1,000 accounts: their addresses leave every list in one pass. None is a
// member, so each iteration finds the same lists.
void BM_RemoveManyFromAll(benchmark::State& state) {
    if (!site().ready()) return state.SkipWithError("TVList.so could not be loaded");
    // The strings are all built first and only then pointed at, since growing the vector can move
    // them and change their c_str().
    std::vector<std::string> addresses;
    for (int i = 0; i < 1000; ++i)
        addresses.push_back("gone" + std::to_string(i) + "@example.test");
    std::vector<const char*> names;
    for (const std::string& a : addresses) names.push_back(a.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            site().api().TV_ListRemoveManyFromAll(names.data(), static_cast<int>(names.size())));
    }
}
BENCHMARK(BM_RemoveManyFromAll)->Unit(benchmark::kMillisecond);

// The reference for BM_ListGetNames and the removals: every list file read whole once per
// iteration.
void BM_ReadAllListFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(site().readAll());
}
BENCHMARK(BM_ReadAllListFiles)->Unit(benchmark::kMillisecond);

}  // namespace

// No Qt objects are used here, so the library's own main is enough.
BENCHMARK_MAIN();
