#pragma once
// A large account database made quickly: one account stored through the user database library
// gives the line format, and the others are copies of its line with their own address, mailbox,
// domain, full name and message directory, written straight into the library's account file.
// The caller reloads the library afterwards.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "store/tvuser_loader.h"
#include "store/user_info_text.h"

namespace tv::bench {

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Adds `count` accounts, account i at addressOf(i), after the accounts the work directory's
// database already holds. The template account's domain must be one the library knows.
inline void generateAccounts(const TvUserApi& api, const std::filesystem::path& work, int count,
                             const std::function<std::string(int)>& addressOf,
                             const std::string& templateDomain = "example.test") {
    UserInfo r;
    api.TV_InitUserInfo(&r);
    setFieldText(r.Mailbox, "template");
    setFieldText(r.Domain, templateDomain);
    setFieldText(r.Email, "template@" + templateDomain);
    setFieldText(r.FullName, "Template User");
    setFieldText(r.Password, "secret12");
    setFieldText(r.MailDir, "C:\\TERVANE\\USERS\\" + templateDomain + "\\template\\");
    if (api.TV_AddUser(&r, 0) != 0) throw std::runtime_error("template account refused");
    const std::filesystem::path userList = work / "UserList.dat";
    std::string text;
    {
        std::ifstream in(userList, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t lineStart = text.find("\ntemplate@") + 1;
    const std::string before = text.substr(0, lineStart);
    std::string rest = text.substr(lineStart);
    for (int skip = 0; skip < 5; ++skip) rest = rest.substr(rest.find('|') + 1);

    text = before;
    text.reserve(before.size() + static_cast<std::size_t>(count) * (rest.size() + 120));
    for (int i = 0; i < count; ++i) {
        const std::string address = addressOf(i);
        const std::string mailbox = address.substr(0, address.find('@'));
        const std::string domain = address.substr(address.find('@') + 1);
        text += address + "|" + mailbox + "|" + domain + "|User Number " + std::to_string(i) +
                "|C:\\TERVANE\\USERS\\" + domain + "\\" + mailbox + "\\|" + rest;
    }
    writeText(userList, text);
}

}  // namespace tv::bench
