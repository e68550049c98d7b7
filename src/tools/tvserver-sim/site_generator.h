#pragma once
// A realistic sample site for demos, tests and benchmarks: every file of the administrator's
// upload set with plausible content, secondary domains, gateways, aliases, security tables,
// mailing lists and accounts. The output depends only on the shape, so benchmark runs compare.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tv::sim {

struct SiteShape {
    std::size_t accounts = 20;
    std::size_t lists = 5;  // besides one Everyone list per domain that has accounts
};

// Writes the site into dir (created when missing; files of the same names are replaced).
// Returns an error text, empty on success.
std::string generateSite(const std::filesystem::path& dir, const SiteShape& shape);

}  // namespace tv::sim
