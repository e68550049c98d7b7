#pragma once
// The sample site in a fresh program home, with the user database library loaded through the
// program's loader: what the account database tests start from.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "store/tvuser_loader.h"
#include "support/dir_snapshot.h"

namespace tv::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

template <std::size_t N>
void setText(char (&field)[N], const std::string& text) {
    ASSERT_LT(text.size(), N) << text;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

class AccountSite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "tvaccounts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        work_ = home_ / TVUSER_WORK_DIR_NAME;
        fs::create_directory(work_);
        for (const auto& entry : fs::directory_iterator(fs::path(TV_FIXTURES_DIR) / "site"))
            fs::copy_file(entry.path(), work_ / entry.path().filename());
        library_ = std::make_unique<TvUserLibrary>(home_, TV_BIN_DIR);
        ASSERT_EQ(library_->load(), 0) << library_->lastError();
    }

    void TearDown() override {
        library_.reset();  // unloading writes what waits, into the directory still there
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    const TvUserApi& api() const { return library_->api(); }
    fs::path file(const std::string& name) const { return work_ / name; }

    // Starts with no account at all.
    void emptyDatabase() {
        fs::remove(file("UserList.dat"));
        ASSERT_EQ(api().TV_ReloadUsers(), 1);
    }

    // A new account of the kind the account editor stores: template defaults, then identity.
    UserInfo newAccount(const std::string& mailbox, const std::string& domain,
                        const std::string& fullName) const {
        UserInfo r;
        api().TV_InitUserInfo(&r);
        setText(r.Mailbox, mailbox);
        setText(r.Domain, domain);
        setText(r.Email, mailbox + "@" + domain);
        setText(r.FullName, fullName);
        setText(r.Password, "secret");
        setText(r.MailDir, "C:\\TERVANE\\USERS\\" + domain + "\\" + mailbox + "\\");
        return r;
    }

    // The stored record of an account; fails the test when there is none.
    UserInfo recordOf(const std::string& address) const {
        UserInfo r{};
        const int h = api().TV_GetByEmail(address.c_str());
        EXPECT_GE(h, 0) << address;
        EXPECT_EQ(api().TV_GetUserInfo(h, &r), 1) << address;
        api().TV_GetFree(h);
        return r;
    }

    // Every address in enumeration order.
    std::vector<std::string> addresses() const {
        std::vector<std::string> all;
        int account = -1;
        const int search = api().TV_FindFirst(&account);
        if (search == 0) return all;
        do {
            char email[sizeof(UserInfo::Email)];
            api().TV_GetEmail(account, email, sizeof email);
            all.emplace_back(email);
        } while (api().TV_FindNext(search, &account));
        api().TV_FindClose(search);
        return all;
    }

    std::string message(int number) const { return library_->messageText(number); }

    fs::path home_;
    fs::path work_;
    std::unique_ptr<TvUserLibrary> library_;
};

}  // namespace tv::test
