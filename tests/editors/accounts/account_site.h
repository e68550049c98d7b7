/*
 * Before each test, the files of the fixture site are copied into the work directory of a fresh
 * scratch home, and the user and list libraries are loaded from it; setup fails with the library's
 * own error text when a load does not return 0. Accounts are then read through the user library's
 * API, and each handle found by address is freed once used. The members below are built in
 * declaration order, each from those above it, and end in the EditorContext that the editor is
 * opened with, so the editor and the test share one key store, prompter, work directory, set of
 * libraries and pending directives.
 */
#pragma once
// The sample site in a fresh program home with the user and list libraries loaded: what the
// account editor's tests open accounts of.
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/scratch_dir.h"
#include "shell/editor_context.h"
#include "shell/library_choices.h"
#include "store/tvuser_key_store.h"
#include "store/user_info_text.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tv::test {

class AccountEditorSite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(work_);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(TV_FIXTURES_DIR) / "site"))
            std::filesystem::copy_file(entry.path(), work_ / entry.path().filename());
        // A failed load stops the test here, because every helper below goes through these
        // libraries.
        ASSERT_EQ(libraries_.user().load(), 0) << libraries_.user().lastError();
        ASSERT_EQ(libraries_.list().load(), 0) << libraries_.list().lastError();
    }

    const TvUserApi& api() { return libraries_.user().api(); }
    std::string message(int number) { return libraries_.user().messageText(number); }

    // The stored record of an account; fails the test when there is none.
    UserInfo recordOf(const std::string& address) {
        // Value-initialised, so a lookup that fails leaves an all-zero record rather than leftover
        // bytes, on top of the reported failure.
        UserInfo record{};
        const int account = api().TV_GetByEmail(address.c_str());
        EXPECT_GE(account, 0) << address;
        EXPECT_EQ(api().TV_GetUserInfo(account, &record), 1) << address;
        api().TV_GetFree(account);
        return record;
    }
    bool exists(const std::string& address) {
        const int account = api().TV_GetByEmail(address.c_str());
        // A lookup that finds nothing returns -1, and no handle is freed then; any other result is
        // a handle that must be given back.
        if (account == -1) return false;
        api().TV_GetFree(account);
        return true;
    }

    ScratchDir home_;
    // Declared after home_ because it is built from home_'s path, and members are initialised in
    // declaration order.
    std::filesystem::path work_ = home_.path() / TVUSER_WORK_DIR_NAME;
    ProgramLibraries libraries_{home_.path(), TV_BIN_DIR};
    TvUserKeyStore keys_{libraries_.user()};
    LibraryChoices choices_{libraries_, keys_};
    PendingDirectives pending_;
    ScriptedPrompter prompter_;
    // Declared last since it holds the members above; the first argument and the two trailing ones
    // are left empty.
    EditorContext context_{nullptr,  keys_,    prompter_, work_, libraries_,
                           pending_, choices_, {},        {}};
};

}  // namespace tv::test
