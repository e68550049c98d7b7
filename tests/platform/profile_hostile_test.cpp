// Random and malformed files must neither crash the profile functions nor break the promise
// that a written value reads back.
#include "platform/profile.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::TempDirTest;

// Fragments that make headers, entries, comments and odd line ends likely.
const std::vector<std::string> kTokens = {
    "[",    "]",   "=",    ";", "\r",  "\n",      "\r\n", std::string(1, '\0'),
    "\x1a", " ",   "\t",   "a", "A",   "k",       "K",    "\"",
    "'",    "#",   "\xff", "x", "[a]", "[A]\r\n", "k=",   "\n[a]\n",
    "\nk",  "\n;",
};

std::string randomText(std::mt19937& rng) {
    std::string text;
    switch (rng() % 4) {
        case 0: {  // raw bytes
            std::size_t size = rng() % 4000;
            for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(rng() & 0xFF);
            break;
        }
        case 1: {  // a huge line among fragments
            for (auto i = rng() % 20; i > 0; --i) text += kTokens[rng() % kTokens.size()];
            text += "k=" + std::string(200000 + rng() % 1000, static_cast<char>('a' + rng() % 26));
            [[fallthrough]];
        }
        default:
            for (auto i = rng() % 400; i > 0; --i) text += kTokens[rng() % kTokens.size()];
            break;
    }
    // Now and then the same as a UTF-16LE file, with stray surrogates among its characters.
    if (rng() % 4 == 0) {
        std::u16string units;
        for (char c : text) {
            units += rng() % 50 == 0 ? static_cast<char16_t>(0xD800 + rng() % 0x800)
                                     : static_cast<char16_t>(static_cast<unsigned char>(c));
        }
        text = test::utf16LeFile(units);
    }
    return text;
}

class ProfileHostile : public TempDirTest {
  protected:
    // Every write is flushed to disk, which costs milliseconds on a real disk; a memory file
    // system keeps thousands of them quick.
    std::string baseDir() const override {
        return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : TempDirTest::baseDir();
    }
};

TEST_F(ProfileHostile, RandomFilesAreReadAndWrittenSafely) {
    std::mt19937 rng(20240611);
    const std::filesystem::path file = path("hostile.ini");
    const char* sections[] = {"a", "A", " a ", "", "[a", "\xff"};
    const char* keys[] = {"k", "K", "", "x", "\"", "k\r"};

    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        const std::string text = randomText(rng);
        writeText(file, text);
        profile::clearCache();

        for (const char* s : sections) {
            for (const char* k : keys) {
                std::string value = profile::getString(file, s, k, "d", rng() % 3 * 10);
                EXPECT_LE(value.size(), text.size() + 1);
                profile::getInt(file, s, k, 0);
                ReadYesNo(file, s, k, true);
            }
            profile::keyNames(file, s);
            profile::readSection(file, s);
            profile::sectionExists(file, s);
        }
        const std::size_t sectionCount = profile::sectionNames(file).size();
        const bool hadSection = profile::sectionExists(file, "a");

        ASSERT_TRUE(profile::writeString(file, "a", "k", "v1"));
        EXPECT_EQ(profile::getString(file, "A", "K"), "v1");
        profile::clearCache();
        EXPECT_EQ(profile::getString(file, "A", "K"), "v1");

        const profile::Entries entries = {{"k", "w"}, {"j", "z"}};
        ASSERT_TRUE(profile::writeSection(file, "a", entries));
        EXPECT_EQ(profile::readSection(file, "a"), entries);

        ASSERT_TRUE(DeleteProfileKey(file, "a", "k"));
        EXPECT_EQ(profile::keyNames(file, "a"), std::vector<std::string>{"j"});
        ASSERT_TRUE(profile::renameSection(file, "a", "renamed"));
        EXPECT_EQ(profile::getString(file, "renamed", "j"), "z");
        ASSERT_TRUE(profile::deleteSection(file, "renamed"));
        EXPECT_EQ(profile::sectionNames(file).size(), sectionCount - (hadSection ? 1 : 0));
    }
}

}  // namespace
}  // namespace tv
