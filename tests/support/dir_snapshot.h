#pragma once
// Every file of a directory with its content, to see that a refused change wrote nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

inline std::vector<std::pair<std::string, std::string>> snapshotDir(
    const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string content = "<dir>";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            content = text.str();
        }
        files.emplace_back(entry.path().filename().string(), std::move(content));
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tv::test
