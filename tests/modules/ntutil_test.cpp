// The system utilities library, driven through the program's loader: programs run from an
// argument vector without a shell, and what the library reports for logons and services.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <thread>
#include <vector>

#include "../session/scratch_dir.h"
#include "store/ntutil_loader.h"

namespace fs = std::filesystem;

namespace {

class NtUtil : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(library_.load(), 0) << library_.lastError(); }

    // A command with a logon that is accepted and not used.
    static NTUtilCommand command(const std::vector<const char*>& argv) {
        NTUtilCommand c{{"administrator", "secret", "EXAMPLE"}, argv.data()};
        return c;
    }

    int run(std::initializer_list<const char*> args) const {
        std::vector<const char*> argv(args);
        argv.push_back(nullptr);
        const NTUtilCommand c = command(argv);
        return library_.api().RunProcess(&c);
    }

    int start(std::initializer_list<const char*> args) const {
        std::vector<const char*> argv(args);
        argv.push_back(nullptr);
        const NTUtilCommand c = command(argv);
        return library_.api().StartProcess(&c);
    }

    tv::NtUtilLibrary library_{TV_BIN_DIR};
    tv::test::ScratchDir scratch_;
};

TEST_F(NtUtil, RunProcessSucceedsOnlyWhenTheProgramExitsWithZero) {
    EXPECT_EQ(run({"/bin/true"}), 1);
    EXPECT_EQ(run({"true"}), 1);  // found in PATH
    EXPECT_EQ(run({"/bin/false"}), 0);
    EXPECT_EQ(run({"/bin/sh", "-c", "exit 3"}), 0);
    EXPECT_EQ(run({"/bin/sh", "-c", "kill -9 $$"}), 0);
    EXPECT_EQ(run({(scratch_.path() / "no-such-program").c_str()}), 0);
    EXPECT_EQ(run({""}), 0);
    EXPECT_EQ(library_.api().RunProcess(nullptr), 0);
    const std::vector<const char*> empty{nullptr};
    const NTUtilCommand noProgram = command(empty);
    EXPECT_EQ(library_.api().RunProcess(&noProgram), 0);
}

// Each argument reaches the program as one word, exactly as given: nothing is expanded,
// split or redirected.
TEST_F(NtUtil, ArgumentsArePassedLiterally) {
    const std::string name = "a b;touch pwned|x&y $(id) `id` *?'q\"<in >out\\";
    const fs::path target = scratch_.path() / name;
    ASSERT_EQ(run({"touch", target.c_str()}), 1);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(scratch_.path()))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{name});
}

// The started program waits (at most half a minute) for a file that the test makes only after
// StartProcess has returned; a StartProcess that waited would find no "done".
TEST_F(NtUtil, StartProcessReturnsAtOnceAndLeavesNoChildBehind) {
    const fs::path go = scratch_.path() / "go";
    const fs::path done = scratch_.path() / "done";
    const char* script =
        "i=0; while [ ! -e \"$1\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done;"
        "[ -e \"$1\" ] && : > \"$2\"";
    ASSERT_EQ(start({"/bin/sh", "-c", script, "sh", go.c_str(), done.c_str()}), 1);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // not a child of this process
    EXPECT_EQ(errno, ECHILD);
    scratch_.write("go", "");
    for (int i = 0; i < 600 && !fs::exists(done); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(done));

    EXPECT_EQ(start({(scratch_.path() / "no-such-program").c_str()}), 0);
    EXPECT_EQ(library_.api().StartProcess(nullptr), 0);
}

TEST_F(NtUtil, LogonsAndServicesReportFailure) {
    const NTUtilLogon logon{"administrator", "secret", "EXAMPLE"};
    EXPECT_EQ(library_.api().LogonNetwork(&logon), 0);
    EXPECT_EQ(library_.api().LogoffNetwork(), 0);
    for (const char* service : {"TervaneSMTP", "sshd", ""}) {
        EXPECT_EQ(library_.api().NT_ServiceIsRunning(service), 0) << service;
        EXPECT_EQ(library_.api().NT_ServiceStart(service), 0) << service;
        EXPECT_EQ(library_.api().NT_ServiceStop(service), 0) << service;
    }
}

}  // namespace
