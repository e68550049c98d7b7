#pragma once
// A temporary directory per test, with whole-file helpers and a fresh profile cache.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

namespace tv::profile {

// Entries as failures show them.
inline void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '{' << entry.name;
    if (entry.value) *out << '=' << *entry.value;
    *out << '}';
}

}  // namespace tv::profile

namespace tv::test {

// The bytes of a UTF-16LE file with its byte order mark.
inline std::string utf16LeFile(std::u16string_view text) {
    std::string bytes = "\xff\xfe";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = baseDir() + "profile_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        profile::clearCache();
    }
    void TearDown() override {
        profile::clearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    virtual std::string baseDir() const { return ::testing::TempDir(); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Writes in place (same inode), as an editor outside this program would.
    static void writeText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string readText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static struct stat statOf(const std::filesystem::path& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st;
    }
    static void setMtime(const std::filesystem::path& file, time_t sec, long nsec) {
        struct timespec times[2] = {{sec, nsec}, {sec, nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    }

    std::filesystem::path dir_;
};

}  // namespace tv::test
