/*
 * Builds a fresh program home for each test: it copies every file of the fixture site into a new
 * work directory under a scratch home, then loads the user and list libraries, and a failed load
 * stops the test with the library's last error. The members are then wired into one EditorContext
 * that the editor tests open lists through. The context shares the fixture's key store, prompter,
 * pending directives and library choices, so a test can inspect what the editor showed and queued.
 */
#pragma once
// A program home whose work directory holds the sample site, with the user and list libraries
// loaded: what the list editor's tests open lists of.
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/scratch_dir.h"
#include "shell/editor_context.h"
#include "shell/library_choices.h"
#include "store/tvuser_key_store.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tv::test {

class ListSite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(work_);
        // Each fixture file is copied as it stands; because work_ is a new directory on every run,
        // copy_file never meets an existing target.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(TV_FIXTURES_DIR) / "site"))
            std::filesystem::copy_file(entry.path(), work_ / entry.path().filename());
        ASSERT_EQ(libraries_.user().load(), 0) << libraries_.user().lastError();
        ASSERT_EQ(libraries_.list().load(), 0) << libraries_.list().lastError();
    }

    const TvListApi& lists() { return libraries_.list().api(); }
    std::filesystem::path fileOf(const std::string& list) const { return work_ / (list + ".grp"); }

    ScratchDir home_;
    // Members are initialised in declaration order, so home_ must stay declared above work_,
    // libraries_ above keys_, and all of these above context_, which uses them.
    std::filesystem::path work_ = home_.path() / TVUSER_WORK_DIR_NAME;
    ProgramLibraries libraries_{home_.path(), TV_BIN_DIR};
    TvUserKeyStore keys_{libraries_.user()};
    LibraryChoices choices_{libraries_, keys_};
    PendingDirectives pending_;
    ScriptedPrompter prompter_;
    // The context holds the shared objects named here, so anything the editor prompts or queues
    // lands in prompter_ and pending_ for the test to check.
    EditorContext context_{nullptr, keys_, prompter_, work_, libraries_, pending_, choices_, {}};
};

}  // namespace tv::test
