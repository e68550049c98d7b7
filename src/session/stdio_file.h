#pragma once
// An owned C stream: big block reads and writes without iostream overhead.
#include <cstdio>
#include <filesystem>
#include <memory>

namespace tv {

struct StdioCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioCloser>;

inline StdioFile openStdio(const std::filesystem::path& path, const char* mode) {
    return StdioFile(std::fopen(path.c_str(), mode));
}

// Closes the stream and reports whether everything written reached the file.
inline bool closeStdio(StdioFile& file) {
    return std::fclose(file.release()) == 0;
}

}  // namespace tv
