// The macro expander as the account templates and a welcome message use it, over the sample
// site through the user database library (target: at most 2 µs per macro). The counter
// "per_macro" is the time of one expansion divided by the macros it replaces.
//
// Run from the build's bin directory (TVUser.so is looked for beside it):
//   bin/macro_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "loaded_site.h"
#include "store/macro_expander.h"
#include "store/user_info_text.h"

namespace {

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
    tv::bench::LoadedSite site(TV_FIXTURES_DIR "/site");
    tv::MacroExpander expander(site.store(), "C:\\TERVANE\\TVConfig\\");
    const UserInfo record = account();
    for (auto _ : state) benchmark::DoNotOptimize(expander.expand(text, &record));
    state.counters["per_macro"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * macros,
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
