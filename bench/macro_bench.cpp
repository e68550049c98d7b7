// The macro expander as the account templates and a welcome message use it, over the sample
// site through the user database library (target: at most 2 µs per macro). The counter
// "per_macro" is the time of one expansion divided by the macros it replaces.
//
// Run from the build's bin directory (TVUser.so is looked for beside it):
//   bin/macro_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "store/macro_expander.h"
#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"
#include "store/user_info_text.h"

namespace fs = std::filesystem;

namespace {

// A program home whose work directory holds a copy of the sample site, with the library loaded.
class Site {
  public:
    Site() {
        std::string pattern = (fs::temp_directory_path() / "macro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        home_ = pattern;
        fs::copy(TV_FIXTURES_DIR "/site", home_ / TVUSER_WORK_DIR_NAME,
                 fs::copy_options::recursive);
        if (library_.load() != 0) throw std::runtime_error("TVUser.so: " + library_.lastError());
    }
    ~Site() {
        library_.unload();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    tv::KeyStore& store() { return store_; }

  private:
    fs::path home_;
    tv::TvUserLibrary library_{home_};
    tv::TvUserKeyStore store_{library_};
};

UserInfo account() {
    UserInfo record;
    std::memset(&record, 0, sizeof record);
    tv::setFieldText(record.FullName, "Pat Smith");
    tv::setFieldText(record.Domain, "example.test");
    tv::setFieldText(record.Mailbox, "psmith");
    tv::setFieldText(record.MailDir, "C:\\TERVANE\\USERS\\example.test\\psmith\\");
    record.AllowAccess = 1;
    return record;
}

void expand(benchmark::State& state, const std::string& text, int macros) {
    Site site;
    tv::MacroExpander expander(site.store(), "C:\\TERVANE\\TVConfig\\");
    const UserInfo record = account();
    for (auto _ : state) benchmark::DoNotOptimize(expander.expand(text, &record));
    state.counters["per_macro"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * macros,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MailboxTemplate(benchmark::State& state) {
    expand(state, "$USERFIRSTINITIAL$$USERLASTNAME$", 2);
}
BENCHMARK(BM_MailboxTemplate);

void BM_MailDirTemplate(benchmark::State& state) {
    expand(state, "C:\\TERVANE\\USERS\\$DOMAIN$\\$MAILBOX$\\", 2);
}
BENCHMARK(BM_MailDirTemplate);

void BM_WelcomeText(benchmark::State& state) {
    expand(state,
           "Welcome $USERFIRSTNAME$ to $PRIMARYDOMAIN$. Your address is $MAILBOX$@$DOMAIN$, your "
           "files are in $FILEDIR$; POP/IMAP access is $ALLOWACCESS$, quota $MAXMESSAGECOUNT$ "
           "messages and $MAXDISKSPACE$ KB. Questions: $HELPFILE$.",
           9);
}
BENCHMARK(BM_WelcomeText);

}  // namespace

BENCHMARK_MAIN();
