/*
 * Checks how a configuration file's kind is chosen from its name, the first bytes of its content
 * and its full size, and which names count as configuration at all.
 */
#include "session/config_file_kind.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The name decides first: the account list in any letter case, .ini files, and .dat files whose
// first non-comment line is a section header. A NUL byte or a size over kLargestComparedText turns
// any of these into Binary. A UTF-16 .ini with a byte order mark stays Ini despite its zero bytes.
// An empty file is Lines.
TEST(ConfigFileKind, ByNameThenByContent) {
    using enum ConfigFileKind;
    const std::string nul("ab\0cd", 5);
    const struct {
        const char* name;
        std::string head;
        // The size is passed apart from head, so a short head can stand for a file that is too
        // large to compare.
        std::uintmax_t size;
        ConfigFileKind kind;
    } cases[] = {
        {"userlist.DAT", "a@b|a|b\r\n", 9, Accounts},
        {"Tervane.ini", "[Domain]\r\nDomainName=x\r\n", 24, Ini},
        {"CFilter.INI", "; nothing yet\r\n", 15, Ini},
        {"Unicode.ini", std::string("\xFF\xFE[\0a\0]\0", 8), 8, Ini},
        {"Gateways.dat", "# gateways\r\n\r\n[gw.example]\r\nHost=x\r\n", 34, Ini},
        {"Alias.dat", "# aliases\r\npostmaster = admin\r\n", 31, Lines},
        {"sales.grp", "[not a header\r\n", 15, Lines},
        {"Empty.dat", "", 0, Lines},
        {"Logo.dat", nul, 5, Binary},
        {"Broken.ini", nul, 5, Binary},
        {"Huge.dat", "a\r\n", kLargestComparedText + 1, Binary},
        {"Huge.ini", "[a]\r\n", kLargestComparedText + 1, Binary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyConfigFile(c.name, c.head, c.size), c.kind) << c.name;
}

TEST(ConfigFileKind, TransferFilesAreNotConfiguration) {
    // Transfer and temporary files are excluded whatever their letter case, and so is an empty
    // name.
    for (const char* name : {"host.ini", "TVCONFIG.DIS", "DOWNLOAD.DIS", "Packet.zip",
                             "Packet3.zip", "TV1F.TMP", ".TVUNZIP", ""})
        EXPECT_FALSE(isConfigurationFile(name)) << name;
    for (const char* name : {"Tervane.ini", "UserList.dat", "sales.grp", "Public.cat"})
        EXPECT_TRUE(isConfigurationFile(name)) << name;
}

}  // namespace
}  // namespace tv
