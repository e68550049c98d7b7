#pragma once
// Where the list files are: the "*.grp" files of the work directory, each named after its list's
// address. Names are matched ignoring case, as on the server's own file system.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv::tvlist {

// Sets the program home; the work directory becomes <home>/TVCFGWRK. An empty home clears it.
void setHomeDir(const std::filesystem::path& home);

// The file of the list with that address; empty when there is none or when the address could
// reach outside the work directory (empty, or holding '/', '\\', a control character or "..").
std::filesystem::path findListFile(std::string_view address);

struct ListFile {
    std::string address;  // the file name without ".grp"
    std::filesystem::path path;
};

// Every list file, sorted by address ignoring case.
std::vector<ListFile> allListFiles();

}  // namespace tv::tvlist
