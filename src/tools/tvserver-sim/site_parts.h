#pragma once
// The parts of a generated site. Each part writes its files through one SiteWriter, which keeps
// the first failure.
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/tvserver-sim/site_generator.h"

namespace tv::sim {

class SiteWriter {
  public:
    explicit SiteWriter(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Writes the text with every "\n" turned into CR LF, as the server's files are.
    void write(std::string_view name, std::string_view text);
    const std::filesystem::path& dir() const { return dir_; }
    const std::string& error() const { return error_; }
    void fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
    }

  private:
    std::filesystem::path dir_;
    std::string error_;
};

void writeSettingsFiles(SiteWriter& site);  // INI-format files
void writeTableFiles(SiteWriter& site);     // line tables with their comment headers
void writeListFiles(SiteWriter& site, const SiteShape& shape);
void writeAccountFiles(SiteWriter& site, const SiteShape& shape);

}  // namespace tv::sim
