/*
 * Checks how each profile edit rewrites the file: which bytes change, where new lines go, which
 * line ends they get, and when the file is left untouched. Each Op helper wraps one profile call
 * as a function of the path, so table rows can state the file before, the edit and the exact bytes
 * after. Other tests compare a numbered-run write with the same work done key by key, check that
 * edits that change nothing leave the file, its inode and its time alone, and cover failures and
 * file modes.
 */
#include "platform/profile.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::TempDirTest;
using test::utf16LeFile;
using Op = std::function<bool(const std::filesystem::path&)>;
using profile::Entries;

// Captures the pointers by value, so each string literal must outlive the Op, which string
// literals do.
Op write(const char* section, const char* key, const char* value) {
    return [=](const auto& f) { return profile::writeString(f, section, key, value); };
}
Op removeKey(const char* section, const char* key) {
    return [=](const auto& f) { return profile::deleteKey(f, section, key); };
}
// Unlike removeKey, this also drops the section once it holds no keys, as the rows further down
// show.
Op removeKeyAndEmptySection(const char* section, const char* key) {
    return [=](const auto& f) { return DeleteProfileKey(f, section, key); };
}
Op removeSection(const char* section) {
    return [=](const auto& f) { return profile::deleteSection(f, section); };
}
Op rename(const char* from, const char* to) {
    return [=](const auto& f) { return profile::renameSection(f, from, to); };
}
Op replace(const char* section, Entries entries) {
    return [=](const auto& f) { return profile::writeSection(f, section, entries); };
}
// Copies readSection output, including names without values, into another section in one write.
Op copySection(const char* from, const char* to) {
    return
        [=](const auto& f) { return profile::writeSection(f, to, profile::readSection(f, from)); };
}

struct EditCase {
    const char* name;
    // nullopt means no file exists before the edit.
    std::optional<std::string> before;  // nullopt: no file
    Op op;
    std::string after;
};

class ProfileWrite : public TempDirTest {};

TEST_F(ProfileWrite, EditsKeepEveryUntouchedByte) {
    // From these rows: a changed line is rewritten as "name=value", keeping the file's spelling of
    // the name and its line end. A new key goes after the last entry of the first matching
    // section, before trailing comments and blank lines. New lines always end in CR LF, even in LF
    // or CR-only files. Line breaks in names and values are dropped. Writing to "" adds a "[]"
    // section rather than using the lines before the first header.
    const EditCase cases[] = {
        {"changed value keeps the line end and the other lines",
         "; head\r\n[A]\r\n  Key = old  \r\nx=1\r\n\r\n", write("a", "KEY", "new"),
         "; head\r\n[A]\r\nKey=new\r\nx=1\r\n\r\n"},
        {"LF file stays LF where untouched", "[A]\nk=1\n", write("A", "k", "2"), "[A]\nk=2\n"},
        {"new key after the last entry, before trailing comments",
         "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n", write("A", "z", "3"),
         "[A]\r\nx=1\r\nz=3\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
        {"new line ends with CR LF in an LF file", "[A]\nx=1\n", write("A", "z", "3"),
         "[A]\nx=1\nz=3\r\n"},
        {"new key into an empty section", "[A]\r\n[B]\r\n", write("A", "k", "v"),
         "[A]\r\nk=v\r\n[B]\r\n"},
        {"new key after a last line without line end", "[A]\r\nx=1", write("A", "z", "3"),
         "[A]\r\nx=1\r\nz=3\r\n"},
        {"new section at the end", "[A]\r\nx=1\r\n", write("B", "k", "v"),
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section after a last line without line end", "[A]\r\nx=1", write("B", "k", "v"),
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"the first section of a name takes the key", "[A]\r\nx=1\r\n[a]\r\nk=old\r\n",
         write("A", "k", "new"), "[A]\r\nx=1\r\nk=new\r\n[a]\r\nk=old\r\n"},
        {"the first entry of a name is changed", "[A]\r\nk=1\r\nK=2\r\n", write("A", "k", "3"),
         "[A]\r\nk=3\r\nK=2\r\n"},
        {"a name without value gets one", "[A]\r\nflag\r\n", write("A", "FLAG", "1"),
         "[A]\r\nflag=1\r\n"},
        {"entries before any header are in no section", "top=1\r\n", write("", "top", "2"),
         "top=1\r\n[]\r\ntop=2\r\n"},
        {"line breaks in names and values cannot add lines", "[A]\r\n",
         write("A", "k\r\n", "a\r\n[B]\nx=y"), "[A]\r\nk=a[B]x=y\r\n"},
        {"a missing file is created", std::nullopt, write("A", "k", "v"), "[A]\r\nk=v\r\n"},
        {"empty value", "[A]\r\nk=v\r\n", write("A", "k", ""), "[A]\r\nk=\r\n"},
        {"YesNo", "[A]\r\n",
         [](const auto& f) {
             // Both writes must succeed, and the second adds after the first.
             return WriteYesNo(f, "A", "on", true) && WriteYesNo(f, "A", "off", false);
         },
         "[A]\r\non=Yes\r\noff=No\r\n"},

        {"key removed with its line end", "[A]\r\nx=1\r\nk=2\r\n; c\r\n", removeKey("A", "K"),
         "[A]\r\nx=1\r\n; c\r\n"},
        {"only the first of duplicate keys is removed", "[A]\r\nk=1\r\nk=2\r\n",
         removeKey("A", "k"), "[A]\r\nk=2\r\n"},
        {"removing the last key keeps the header", "[A]\r\nk=1\r\n", removeKey("A", "k"),
         "[A]\r\n"},
        {"removing a key without line end", "[A]\r\nx=1\r\nk=2", removeKey("A", "k"),
         "[A]\r\nx=1\r\n"},

        {"DeleteProfileKey of the last key removes the section",
         "[A]\r\nx=1\r\n[B]\r\nk=1\r\n; c\r\n\r\n[C]\r\ny=1\r\n",
         removeKeyAndEmptySection("b", "k"), "[A]\r\nx=1\r\n[C]\r\ny=1\r\n"},
        {"DeleteProfileKey of one key of several keeps the section", "[B]\r\nk=1\r\nj=2\r\n",
         removeKeyAndEmptySection("B", "k"), "[B]\r\nj=2\r\n"},
        {"DeleteProfileKey keeps a section holding a name without value", "[B]\r\nk=1\r\nflag\r\n",
         removeKeyAndEmptySection("B", "k"), "[B]\r\nflag\r\n"},

        {"section removed up to the next header, the second of that name stays",
         "[X]\r\n[A]\r\nx=1\r\n; c\r\n\r\n[B]\r\ny=2\r\n[A]\r\nz=3\r\n", removeSection("a"),
         "[X]\r\n[B]\r\ny=2\r\n[A]\r\nz=3\r\n"},
        {"last section removed", "[A]\r\nx=1\r\n[B]\r\ny=2", removeSection("B"), "[A]\r\nx=1\r\n"},

        {"rename keeps entries, position and line ends", "[Z]\n[ Old ]\r\nx=1\n",
         rename("old", "New"), "[Z]\n[New]\r\nx=1\n"},
        {"rename to another letter case", "[gw]\r\nx=1\r\n", rename("gw", "GW"), "[GW]\r\nx=1\r\n"},

        {"section body replaced, the blank line before the next section kept",
         "[A]\r\nx=1\r\n; c\r\n\r\n[B]\r\n", replace("A", {{"k", "v"}, {"m", "n"}}),
         "[A]\r\nk=v\r\nm=n\r\n\r\n[B]\r\n"},
        {"empty list leaves the bare header", "[A]\r\nx=1\r\n[B]\r\n", replace("A", {}),
         "[A]\r\n[B]\r\n"},
        {"missing section appended", "[A]\r\n", replace("S", {{"k", "v"}}),
         "[A]\r\n[S]\r\nk=v\r\n"},
        {"missing section with an empty list", std::nullopt, replace("S", {}), "[S]\r\n"},
        {"header without line end", "[A]", replace("A", {{"k", "v"}}), "[A]\r\nk=v\r\n"},
        {"a name without value is written as it stands, an empty one not at all", "[A]\r\n",
         replace("A", {{"k", "v"}, {" flag ", std::nullopt}, {"", std::nullopt}, {"", ""}}),
         "[A]\r\nk=v\r\nflag\r\n=\r\n"},
        {"a section copied keeps its lines without '='",
         "[T]\r\nk=v\r\n  flag  \r\n; c\r\nq=\"x\"\r\n[D]\r\nold=1\r\n", copySection("T", "D"),
         "[T]\r\nk=v\r\n  flag  \r\n; c\r\nq=\"x\"\r\n[D]\r\nk=v\r\nflag\r\nq=\"x\"\r\n"},

        {"CR-only: changed value keeps the other lines and their line ends", "[A]\rk=1\rx=2\r",
         write("A", "k", "9"), "[A]\rk=9\rx=2\r"},
        {"CR-only: new key after the last entry", "[A]\rk=1\r[B]\rx=2\r", write("A", "z", "3"),
         "[A]\rk=1\rz=3\r\n[B]\rx=2\r"},
        {"CR-only: new section at the end", "[A]\rk=1\r", write("B", "k", "v"),
         "[A]\rk=1\r[B]\r\nk=v\r\n"},
        {"CR-only: key removed with its line end", "[A]\rk=1\rx=2\r", removeKey("A", "k"),
         "[A]\rx=2\r"},
        {"CR-only: section removed", "[A]\rk=1\r[B]\rx=2\r", removeSection("A"), "[B]\rx=2\r"},
        {"CR-only: section body replaced", "[A]\rk=1\r\r[B]\r", replace("A", {{"n", "2"}}),
         "[A]\rn=2\r\n\r[B]\r"},
        {"CR LF, CR and LF in one file", "[A]\r\nk=1\rx=2\n", write("A", "x", "3"),
         "[A]\r\nk=1\rx=3\n"},

        {"\"[]\" takes writes to the section \"\"", "[A]\r\n[]\r\nk=1\r\n", write("", "k", "2"),
         "[A]\r\n[]\r\nk=2\r\n"},

        {"UTF-16LE: changed value, untouched lines byte for byte",
         utf16LeFile(u"; \u4e2d\r\n[A]\r\nk=old\r\nwide=\U0001F600\u4e2d\r\n"),
         write("A", "k", "caf\xe9 \x80"),
         utf16LeFile(u"; \u4e2d\r\n[A]\r\nk=caf\u00e9 \u20ac\r\nwide=\U0001F600\u4e2d\r\n")},
        {"UTF-16LE: new key", utf16LeFile(u"[A]\r\nx=\u4e2d\r\n[B]\r\n"), write("A", "z", "3"),
         utf16LeFile(u"[A]\r\nx=\u4e2d\r\nz=3\r\n[B]\r\n")},
        {"UTF-16LE: new section after a last line without line end",
         utf16LeFile(u"[A]\r\nx=\u4e2d"), write("B", "k", "v"),
         utf16LeFile(u"[A]\r\nx=\u4e2d\r\n[B]\r\nk=v\r\n")},
        {"UTF-16LE: nothing but the byte order mark", utf16LeFile(u""), write("A", "k", "v"),
         utf16LeFile(u"[A]\r\nk=v\r\n")},
        {"UTF-16LE: key removed", utf16LeFile(u"[A]\r\nk=1\r\nx=\u4e2d\r\n"), removeKey("A", "k"),
         utf16LeFile(u"[A]\r\nx=\u4e2d\r\n")},
        {"UTF-16LE: DeleteProfileKey of the last key removes the section",
         utf16LeFile(u"[A]\r\nx=\u4e2d\r\n[B]\r\nk=1\r\n"), removeKeyAndEmptySection("B", "k"),
         utf16LeFile(u"[A]\r\nx=\u4e2d\r\n")},
        {"UTF-16LE: section renamed", utf16LeFile(u"[A]\r\nx=\u4e2d\r\n"), rename("A", "N"),
         utf16LeFile(u"[N]\r\nx=\u4e2d\r\n")},
        {"UTF-16LE: section body replaced", utf16LeFile(u"[A]\r\nx=1\r\n\r\n[B]\r\ny=\u4e2d\r\n"),
         replace("A", {{"k", "\x80"}, {"flag", std::nullopt}}),
         utf16LeFile(u"[A]\r\nk=\u20ac\r\nflag\r\n\r\n[B]\r\ny=\u4e2d\r\n")},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = path("edit.ini");
        // Removed before each case so a nullopt "before" really means no file.
        std::filesystem::remove(file);
        profile::clearCache();
        if (c.before) writeText(file, *c.before);
        EXPECT_TRUE(c.op(file));
        EXPECT_EQ(readText(file), c.after);
        // Cleared again so that the next case, reusing the path, starts from a fresh parse.
        profile::clearCache();  // the cache must agree with a fresh parse
    }
}

// A numbered run replaced in one write leaves the bytes that deleting each key from 0 upward
// while it exists and then writing each value leaves.
TEST_F(ProfileWrite, ANumberedRunIsReplacedAsKeyByKeyWritesWould) {
    // These files put the run out of order, place other keys inside it, use near-miss names,
    // leading zeros, padding and case variants, use LF and UTF-16LE, leave it out or have no file
    // contents at all.
    const std::string files[] = {
        "[S]\r\nKeep=1\r\nIp0=a\r\nIp1=\r\nIp2=c\r\n; note\r\n\r\n[T]\r\nIp0=t\r\n",
        "[S]\r\nIp0=a\r\nDefault=Allow\r\nip1=b\r\nIp3=d\r\n",
        "[S]\r\nIp1=b\r\nIp0=a\r\nflag\r\n",
        "[S]\r\nIp0=a\r\nx=1",
        "[S]\r\nIP0 = a\r\nIp01=b\r\nIp1x=c\r\nip1=e\r\nIp-1=f\r\nIp00=g\r\nIp=h\r\n",
        "[S]\r\nIp0=a\r\nIp4294967296=e\r\n",
        "[S]\nIp0=a\nx=1\n",
        "[T]\r\nx=1\r\n",
        "",
        utf16LeFile(u"[S]\r\nIp0=\u00e9\r\nx=1\r\n"),
    };
    // The empty string inside a list must be skipped, so {"x", "", "z", "w"} becomes Ip0=x, Ip1=z,
    // Ip2=w.
    const std::vector<std::string> valueLists[] = {{}, {"x"}, {"x", "", "z", "w"}};
    for (const std::string& file : files) {
        for (const std::vector<std::string>& values : valueLists) {
            SCOPED_TRACE(file + " <- " + std::to_string(values.size()) + " values");
            const auto keyByKey = path("key-by-key.ini"), atOnce = path("at-once.ini");
            writeText(keyByKey, file);
            writeText(atOnce, file);
            profile::clearCache();
            std::vector<std::string> read;  // as key-by-key reads see the run
            for (std::string value;;) {
                // The reads stop at the first missing or empty value. In the first file Ip1 is
                // empty, so only "a" is read.
                value = profile::getString(keyByKey, "S", "Ip" + std::to_string(read.size()));
                if (value.empty()) break;
                read.push_back(value);
            }
            // readNumbered on the untouched copy must match the run that the key-by-key reads saw.
            EXPECT_EQ(profile::readNumbered(atOnce, "S", "Ip", 0, 0), read);
            // The default "\n" can never be a value read from a line, because line breaks end
            // lines, so it tells a missing key from an empty one and every existing key from Ip0
            // upward is deleted.
            for (int i = 0;
                 profile::getString(keyByKey, "S", "Ip" + std::to_string(i), "\n") != "\n"; ++i)
                ASSERT_TRUE(profile::deleteKey(keyByKey, "S", "Ip" + std::to_string(i)));
            int number = 0;
            for (const std::string& value : values)
                if (!value.empty()) {
                    ASSERT_TRUE(profile::writeString(keyByKey, "S", "Ip" + std::to_string(number++),
                                                     value));
                }
            ASSERT_TRUE(profile::writeNumbered(atOnce, "S", "Ip", values));
            // Both files started with the same bytes, so the one write must leave exactly the
            // bytes the many edits left.
            EXPECT_EQ(readText(atOnce), readText(keyByKey));
        }
    }
}

TEST_F(ProfileWrite, NoChangeLeavesTheFileUntouched) {
    // The padded " k = v " line means a rewrite would be visible as reformatting.
    const std::pair<const char*, std::string> texts[] = {
        {"Windows-1252", "[A]\r\n k = v \r\n; c\r\n[B]\r\nx=1\r\n"},
        {"UTF-16LE", utf16LeFile(u"[A]\r\n k = v \r\n; \u4e2d\r\n[B]\r\nx=1\r\n")},
    };
    // Each of these ops must report success yet have nothing to change: equal values compare after
    // trimming, and the names match regardless of case.
    const std::pair<const char*, Op> cases[] = {
        {"same value", write("a", "K", "v")},
        {"missing key", removeKey("A", "nope")},
        {"missing section", removeKey("Nope", "k")},
        {"missing section removed", removeSection("Nope")},
        {"rename to the same name", rename("b", "B")},
        {"rename of a missing section", rename("Nope", "C")},
        {"same section body", replace("B", {{"x", "1"}})},
    };
    for (const auto& [encoding, text] : texts) {
        for (const auto& [name, op] : cases) {
            SCOPED_TRACE(std::string(encoding) + ": " + name);
            const std::filesystem::path file = path("same.ini");
            writeText(file, text);
            // An old, fixed time means any rewrite would move the modification time forward.
            setMtime(file, 1000000000, 0);
            const struct stat before = statOf(file);
            EXPECT_TRUE(op(file));
            const struct stat after = statOf(file);
            EXPECT_EQ(readText(file), text);
            // An unchanged inode shows the file was not replaced. Together with the unchanged time
            // and bytes, it shows no rewrite happened.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        }
    }

    // Deletes and renames on a file that does not exist succeed without creating it.
    const std::filesystem::path missing = path("missing.ini");
    EXPECT_TRUE(profile::deleteKey(missing, "A", "k"));
    EXPECT_TRUE(DeleteProfileKey(missing, "A", "k"));
    EXPECT_TRUE(profile::deleteSection(missing, "A"));
    EXPECT_TRUE(profile::renameSection(missing, "A", "B"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ProfileWrite, WrittenValuesReadBack) {
    const std::filesystem::path file = path("round.ini");
    // The quotes are stored as written but stripped on read, giving "quoted".
    ASSERT_TRUE(profile::writeString(file, "S", "k", "'quoted'"));
    ASSERT_TRUE(profile::writeString(file, "S", "n", "0x20"));
    ASSERT_TRUE(WriteProfileString(file, "S", "plain", "x"));
    EXPECT_EQ(profile::getString(file, "s", "K"), "quoted");
    // "0x20" is read as hex: 2*16 + 0 = 32.
    EXPECT_EQ(profile::getInt(file, "S", "n", 0), 32);
    EXPECT_EQ(ReadProfileString(file, "S", "plain", "", 255), "x");
    ASSERT_TRUE(WriteYesNo(file, "S", "b", true));
    EXPECT_TRUE(ReadYesNo(file, "S", "b", false));
    ASSERT_TRUE(DeleteProfileSection(file, "S"));
    EXPECT_FALSE(profile::sectionExists(file, "S"));
}

TEST_F(ProfileWrite, FailuresAreReportedAndHarmNothing) {
    // A directory cannot be read as a profile, so it must not be replaced by one.
    EXPECT_FALSE(profile::writeString(dir_, "A", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
    EXPECT_FALSE(profile::deleteSection(dir_, "A"));

    // The parent directory does not exist, so the file cannot be created. Writes fail, and reads
    // fall back to the default.
    const std::filesystem::path nowhere = path("no/such/dir.ini");
    EXPECT_FALSE(profile::writeString(nowhere, "A", "k", "v"));
    EXPECT_FALSE(profile::writeSection(nowhere, "A", {{"k", "v"}}));
    EXPECT_EQ(profile::getString(nowhere, "A", "k", "d"), "d");
}

TEST_F(ProfileWrite, NewFilesArePrivateAndExistingOnesKeepTheirMode) {
    const std::filesystem::path created = path("created.ini");
    ASSERT_TRUE(profile::writeString(created, "A", "k", "v"));
    // Only the permission bits are compared: a created file is readable and writable by its owner
    // alone.
    EXPECT_EQ(statOf(created).st_mode & 0777, 0600u);

    const std::filesystem::path existing = path("existing.ini");
    writeText(existing, "[A]\r\n");
    // Set explicitly so the expected mode does not depend on the umask that writeText's file got.
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    ASSERT_TRUE(profile::writeString(existing, "A", "k", "v"));
    // Rewriting an existing file keeps its mode rather than the 0600 used for new files.
    EXPECT_EQ(statOf(existing).st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace tv
