#pragma once
// Data files that hold one value per line after a fixed block of '#' comment lines. Readers
// skip empty lines and lines beginning with '#', so hand-written comments do not survive a
// save; writers rewrite the whole file.
#include "store/key_store.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The values in file order, without their line breaks (CR LF or LF); none when the file is
// missing.
std::vector<std::string> readLineList(const std::filesystem::path& file);

// The header verbatim, then each value followed by CR LF, replacing the file atomically.
// Returns an empty string on success, else what went wrong.
std::string writeLineList(const std::filesystem::path& file, std::string_view header,
                          std::span<const std::string> values);

// One such file of the work directory, named by its file id, with the header its editor writes.
struct LineListFile {
    int fileId;
    std::string_view header;

    std::vector<std::string> read(KeyStore& store) const;
    std::string write(KeyStore& store, std::span<const std::string> values) const;
};

}  // namespace tv
