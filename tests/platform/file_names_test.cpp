/*
 * findNoCase looks a name up in a directory without regard to ASCII letter case: an exact match
 * wins, otherwise the smallest of several matches, and a name or directory that is not there comes
 * back joined to the directory as asked.
 */
#include "platform/file_names.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::TempDirTest;

class FileNames : public TempDirTest {};

TEST_F(FileNames, FindsNamesIgnoringCase) {
    for (const char* name :
         {"Tervane.ini", "TERVANE.INI", "tervane.INI", "UserList.dat", "\xC4.grp"}) {
        writeText(path(name), "");
    }
    // TerVane.Ini matches three files; TERVANE.INI is the smallest since upper-case letters sort
    // before lower-case.
    const std::pair<const char*, const char*> cases[] = {
        {"Tervane.ini", "Tervane.ini"},  // exact match first
        {"TERVANE.INI", "TERVANE.INI"},
        {"TerVane.Ini", "TERVANE.INI"},  // of several, the smallest name
        {"userlist.DAT", "UserList.dat"},
        {"\xE4.grp", "\xE4.grp"},  // only ASCII letters fold
        {"Missing.ini", "Missing.ini"},
    };
    for (const auto& [asked, found] : cases) {
        EXPECT_EQ(findNoCase(dir_, asked), dir_ / found) << asked;
    }
}

TEST_F(FileNames, MissingDirectoryGivesTheNameAsAsked) {
    EXPECT_EQ(findNoCase(path("nowhere"), "A.ini"), path("nowhere") / "A.ini");
}

}  // namespace
}  // namespace tv
