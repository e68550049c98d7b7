#pragma once
// Files kept as they stood before a change that rewrites several of them, so that a step of the
// change that fails can put every one of them back: the change happens whole or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class FileSnapshot {
  public:
    // Keeps the file's bytes, or that there was no such file. False when it exists but cannot
    // be read (nothing is kept then).
    bool keep(const std::filesystem::path& file);
    // Keeps content already read from the file.
    void keep(const std::filesystem::path& file, std::string content);

    // Puts every kept file back as it was; a file that did not exist is removed again. Returns
    // an empty string when all of them are back, else what could not be put back.
    std::string restore() const;
    // What a change that failed reports: every kept file is put back, and the failure gains
    // what could not be.
    std::string restoreAfter(std::string failure) const;

  private:
    std::vector<std::pair<std::filesystem::path, std::optional<std::string>>> files_;
};

}  // namespace tv
