/*
 * ScratchDir makes a unique directory with mkdtemp under gtest's TempDir, writes and reads files
 * relative to it, and cannot be copied, so exactly one object removes the tree. randomBytes fills
 * test data from the caller's generator, so the sequence is repeatable for a given seed.
 */
#pragma once
// A fresh temporary directory for one test, removed with its contents afterwards.
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace tv::test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "tv_scratch_XXXXXX";
        // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty and the test gets a
        // non-fatal failure.
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing, including when path_ is
        // empty.
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Subfolders in name must already exist; write errors are not reported, and the full path is
    // returned.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view content) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }

    static std::string read(const std::filesystem::path& file) {
        std::string content;
        // A failed read is recorded as a test failure, and whatever content holds is returned.
        EXPECT_TRUE(readWholeFile(file, content)) << file;
        return content;
    }

  private:
    std::filesystem::path path_;
};

inline std::string randomBytes(std::size_t size, std::mt19937& rng) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

}  // namespace tv::test
