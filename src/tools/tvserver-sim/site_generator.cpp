/*
 * Creates the site directory and then passes one SiteWriter through the settings, table, list and
 * account writers, in that order. Once a write fails, every later write is skipped, so the text
 * returned is the first failure.
 */
#include "tools/tvserver-sim/site_generator.h"

#include <fstream>

#include "tools/tvserver-sim/site_parts.h"

namespace tv::sim {

void SiteWriter::write(std::string_view name, std::string_view text) {
    if (!error_.empty()) return;
    std::string content;
    // Reserves room for the added CRs, one per 16 bytes: 160 bytes of text reserve 170.
    content.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') content += '\r';
        content += c;
    }
    // A new site needs no atomic replacement, and syncing thousands of list files is slow.
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << content;
    // Only the first failure is kept, and write returns early from then on.
    if (!out.flush()) fail("cannot write " + (dir_ / name).string());
}

std::string generateSite(const std::filesystem::path& dir, const SiteShape& shape) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    SiteWriter site(dir);
    writeSettingsFiles(site);
    writeTableFiles(site);
    writeListFiles(site, shape);
    writeAccountFiles(site, shape);
    return site.error();
}

}  // namespace tv::sim
