/*
 * These tests cover the settings layer that sits on a file-backed key store. They check the
 * setting table, how values are read (booleans, leading decimals, plain text cut to a maximum
 * length, defaults when a key is absent), and how older directory keys and flagged plain secrets
 * are rewritten on read. They also check what normalizeAfterDownload writes. The fixture builds a
 * Settings on a test FileKeyStore. Each test seeds raw file text or keys through the store, then
 * compares what Settings returns with the text left in the store afterwards.
 */
#include "store/settings.h"

#include "common/scramble.h"
#include "common/strings.h"
#include "file_key_store.h"
#include "store/file_ids.h"
#include "support/replace_counter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

using tv::Setting;
using tv::SettingDef;
using tv::SettingKind;

// A sentinel default for raw reads, so a missing key can be told apart from a key stored with an
// empty value.
constexpr const char* kAbsent = "<absent>";

class SettingsTest : public testing::Test {
  protected:
    // The raw stored text of a key, or kAbsent.
    std::string stored(std::string_view section, std::string_view key, int fileId = 0) {
        // Reads straight from the store, not through Settings, so a test sees the text that any
        // rewrite, scrambling or normalisation actually left behind.
        return store.getString(section, key, kAbsent, 0, fileId);
    }
    // Uses the definition's own file id, so a setting kept in another file is read from that file
    // and not from file 0.
    std::string stored(const SettingDef& def) { return stored(def.section, def.key, def.fileId); }

    tv::test::FileKeyStore store;
    // Members are constructed in declaration order, so store already exists when Settings is built
    // on it; swapping these two lines would hand Settings an unconstructed store.
    tv::Settings settings{store};
};

// Both kinds hold secrets; the table, setter and normalisation tests treat them alike.
bool isScrambled(SettingKind kind) {
    return kind == SettingKind::Scrambled || kind == SettingKind::ScrambledFlagged;
}

TEST(SettingTable, EntriesAreCompleteAndUnique) {
    // Entries are keyed by lower-cased section, lower-cased key and file id. Two entries that
    // differ only in case collide, while the same name in two different files does not.
    std::set<std::tuple<std::string, std::string, int>> seen;
    for (const SettingDef& def : tv::settingTable()) {
        SCOPED_TRACE(std::string(def.section) + "/" + std::string(def.key));
        EXPECT_FALSE(def.section.empty());
        EXPECT_FALSE(def.key.empty());
        EXPECT_GT(def.maxLen, 0u);
        // VersionLang, for example, has the default "en" (2 characters), while the getter test
        // shows its limit is 4.
        EXPECT_LE(def.def.size(), def.maxLen) << "default would be cut";
        const bool needsExtra = def.kind == SettingKind::ScrambledFlagged ||
                                def.kind == SettingKind::LegacyDirectory ||
                                def.kind == SettingKind::LegacyMailRoot;
        // Only ScrambledFlagged and the two legacy kinds may name a companion key in extra: the
        // flag for the first, the older key for the others.
        EXPECT_EQ(!def.extra.empty(), needsExtra);
        if (isScrambled(def.kind)) {
            EXPECT_TRUE(def.def.empty()) << "a secret has no built-in value";
        }
        // The files compare names ignoring case.
        EXPECT_TRUE(seen.emplace(tv::toLower(def.section), tv::toLower(def.key), def.fileId).second)
            << "declared twice";
    }
}

TEST_F(SettingsTest, BooleansFollowTheFirstCharacter) {
    struct Case {
        const char* text;
        bool expected;
    };
    // RequeueUndeliverables defaults to Yes, so a stored empty value must not read as absent.
    for (const Case c :
         {Case{"true", true}, Case{"1", true}, Case{"yes", true}, Case{"Y", true},
          Case{"No", false}, Case{"0", false}, Case{"", false}, Case{"False", false}}) {
        // Each case replaces the whole of file 0, so nothing from an earlier case is left behind.
        store.writeFile(0, std::string("[Domain]\r\nRequeueUndeliverables=") + c.text + "\r\n");
        // The "" case reads false although the default is true: a key that is present but empty is
        // not treated as absent.
        EXPECT_EQ(settings.getBool(Setting::DomainRequeueUndeliverables), c.expected) << c.text;
    }
    // An empty file removes the key, so each getter falls back to its table default: true for one
    // setting, false for the other.
    store.writeFile(0, "");
    EXPECT_TRUE(settings.getBool(Setting::DomainRequeueUndeliverables));
    EXPECT_FALSE(settings.getBool(Setting::DomainBindToIP));
}

TEST_F(SettingsTest, PlainGetterAppliesDefaultAndLength) {
    EXPECT_EQ(settings.get(Setting::VersionLang), "en");
    EXPECT_EQ(settings.get(Setting::DomainFetchDedupeHeader), "Message-ID");
    ASSERT_TRUE(settings.set(Setting::VersionLang, "english"));
    EXPECT_EQ(stored("Version", "Lang"), "english");
    // set stored all 7 characters of "english", but get cuts the value to maxLen: "english"
    // becomes "engl".
    EXPECT_EQ(settings.get(Setting::VersionLang), "engl");
    ASSERT_TRUE(settings.set(Setting::DomainFetchDedupeHeader, "X-Id"));
    // This setting belongs to file 41, and the write goes only there; file 0 stays without the
    // key.
    EXPECT_EQ(stored("DomainFetch", "DedupeHeader", 41), "X-Id");
    EXPECT_EQ(stored("DomainFetch", "DedupeHeader", 0), kAbsent);
}

TEST_F(SettingsTest, NumbersReadTheLeadingDecimal) {
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case c : {Case{"-1", -1}, Case{"30", 30}, Case{"+7", 7}, Case{"12ab", 12},
                         Case{"abc", 0}, Case{"", 0}, Case{"123456789", 123456789}}) {
        // Stored as text through the plain setter, so getInt parses exactly the characters given.
        ASSERT_TRUE(settings.set(Setting::PrepostLocalWait, c.text));
        EXPECT_EQ(settings.getInt(Setting::PrepostLocalWait), c.expected) << c.text;
    }
    // setInt stores the decimal text, as the next line checks.
    ASSERT_TRUE(settings.setInt(Setting::PortsSMTPIn, 2525));
    EXPECT_EQ(stored("Ports", "SMTPIn"), "2525");
    // The key was never written, so the table default of 7200 comes back.
    EXPECT_EQ(settings.getInt(Setting::TimeoutsConfTimeToLive), 7200);
}

struct LegacyCase {
    const char* name;
    const char* file;
    Setting setting;
    const char* expected;
};

TEST_F(SettingsTest, OlderDirectoryKeysMoveToTheCurrentKey) {
    // Here extra names the older key. A value read from it moves to the current key, with a
    // backslash added when it lacks one, and the current key wins when both exist. A mail root
    // gains "Users\$DOMAIN$\$MAILBOX$\". With an empty file, the default is returned.
    const LegacyCase cases[] = {
        {"older value gets its backslash", "[Directories]\r\nRootGatewayPath=D:\\GW\r\n",
         Setting::DirectoriesGateways, "D:\\GW\\"},
        {"older value keeps its backslash", "[Directories]\r\nRootRemoteQPath=D:\\RQ\\\r\n",
         Setting::DirectoriesRemoteQ, "D:\\RQ\\"},
        {"current value wins", "[Directories]\r\nLocalQ=E:\\LQ\\\r\nRootLocalQPath=D:\\Old\r\n",
         Setting::DirectoriesLocalQ, "E:\\LQ\\"},
        {"neither present", "", Setting::DirectoriesGateways, "C:\\TERVANE\\Gateways\\"},
        {"mail root grows the mailbox tree", "[Templates]\r\nRootMail=D:\\Mail\r\n",
         Setting::TemplatesRootMailPath, "D:\\Mail\\Users\\$DOMAIN$\\$MAILBOX$\\"},
        {"mail template default", "", Setting::TemplatesRootMailPath,
         "C:\\TERVANE\\USERS\\$DOMAIN$\\$MAILBOX$\\"},
    };
    for (const LegacyCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.writeFile(0, c.file);
        const SettingDef& def = tv::settingDef(c.setting);
        EXPECT_EQ(settings.get(c.setting), c.expected);
        // The older key is deleted in every case, even when the current key won and the older
        // value was dropped.
        EXPECT_EQ(stored(def.section, def.extra), kAbsent);
        const bool hadValue = std::string_view(c.file).size() > 0;
        // A value found in the file is written back under the current key; a default returned for
        // an empty file is not written.
        EXPECT_EQ(stored(def), hadValue ? c.expected : kAbsent);
    }
}

TEST_F(SettingsTest, FlaggedPlainSecretsAreScrambledInPlaceOnFirstRead) {
    for (const SettingDef& def : tv::settingTable()) {
        if (def.kind != SettingKind::ScrambledFlagged) continue;
        SCOPED_TRACE(def.key);
        // Each of these flag spellings counts as yes.
        for (const char* flag : {"Yes", "yes", "1"}) {
            ASSERT_TRUE(store.setString(def.section, def.key, "pl@in pass", def.fileId));
            ASSERT_TRUE(store.setString(def.section, def.extra, flag, def.fileId));
            // The first read returns the plain text, stores it scrambled and deletes the flag. The
            // second read must unscramble the stored text and not scramble it again.
            EXPECT_EQ(settings.get(def.id), "pl@in pass");
            EXPECT_EQ(stored(def), tv::scramble("pl@in pass"));
            EXPECT_EQ(stored(def.section, def.extra, def.fileId), kAbsent);
            EXPECT_EQ(settings.get(def.id), "pl@in pass") << "scrambled twice";
        }
        // Without a Yes flag the stored text is taken as scrambled.
        ASSERT_TRUE(store.setString(def.section, def.key, tv::scramble("kept"), def.fileId));
        // With the flag set to "No", the stored text is unscrambled on read and left unchanged in
        // the store.
        ASSERT_TRUE(store.setString(def.section, def.extra, "No", def.fileId));
        EXPECT_EQ(settings.get(def.id), "kept");
        EXPECT_EQ(stored(def), tv::scramble("kept"));
    }
}

TEST_F(SettingsTest, SecretSettersScrambleAndLeaveNoFlag) {
    for (const SettingDef& def : tv::settingTable()) {
        if (!isScrambled(def.kind)) continue;
        SCOPED_TRACE(def.key);
        if (!def.extra.empty()) {  // a flag left from a hand edit must not survive the write
            ASSERT_TRUE(store.setString(def.section, def.extra, "Yes", def.fileId));
        }
        // The round trip includes a comma inside the secret.
        ASSERT_TRUE(settings.set(def.id, "s3cret,x"));
        EXPECT_EQ(stored(def), tv::scramble("s3cret,x"));
        if (!def.extra.empty()) {
            EXPECT_EQ(stored(def.section, def.extra, def.fileId), kAbsent);
        }
        EXPECT_EQ(settings.get(def.id), "s3cret,x");
    }
    // The setters above wrote nothing under these two names in file 0.
    EXPECT_EQ(stored("AUTH", "EncryptDequeueLogon"), kAbsent);
    EXPECT_EQ(stored("POPBeforeSMTP", "EncryptName"), kAbsent);
}

TEST_F(SettingsTest, NormalisationRaisesMinimums) {
    constexpr Setting kRaised[] = {Setting::RASMinutesActive, Setting::RASWaitForConnect,
                                   Setting::SpecialMaxRCPTCount, Setting::SpecialSendBufferSize};
    struct Row {
        const char* stored[4];  // nullptr: key absent
        const char* expected[4];
    };
    // For example, the second row stores -3, 2, -1 and -5, and each value is raised to its
    // minimum: 0, 5, 100 and 0. Values above the minimums (third row) are kept. Unparsable or
    // empty text reads as 0 and is raised the same way. Absent keys instead receive the defaults
    // 1, 60, 100 and 0, so an absent RASMinutesActive becomes 1, not its minimum of 0.
    const Row rows[] = {
        {{"0", "5", "0", "0"}, {"0", "5", "100", "0"}},
        {{"-3", "2", "-1", "-5"}, {"0", "5", "100", "0"}},
        {{"7", "6", "50", "8192"}, {"7", "6", "50", "8192"}},
        {{"", "abc", "", ""}, {"0", "5", "100", "0"}},
        {{nullptr, nullptr, nullptr, nullptr}, {"1", "60", "100", "0"}},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < 4; ++i) {
            const SettingDef& def = tv::settingDef(kRaised[i]);
            // A null entry deletes the key, so that row tests an absent key rather than an empty
            // one.
            if (row.stored[i])
                ASSERT_TRUE(settings.set(kRaised[i], row.stored[i]));
            else
                ASSERT_TRUE(store.deleteKey(def.section, def.key, def.fileId));
        }
        // Raises and defaults are checked through the raw stored text, not through the getters.
        ASSERT_TRUE(settings.normalizeAfterDownload());
        for (int i = 0; i < 4; ++i) {
            const SettingDef& def = tv::settingDef(kRaised[i]);
            EXPECT_EQ(stored(def), row.expected[i])
                << def.key << " stored as " << (row.stored[i] ? row.stored[i] : "(absent)");
        }
    }
}

// The server gets the default of each of its settings that is absent; what is present, however
// long or odd, stays as the server sent it, and the program's own state stays out.
TEST_F(SettingsTest, NormalisationWritesDefaultsOnlyForAbsentServerSettings) {
    // 300 characters: normalisation must store a present value in full and not cut it to a length
    // limit.
    const std::string longAddress(300, '7');
    // This file mixes a value too large for a 32-bit int (123456789012), an empty value, an older
    // directory key, and a Lang value longer than its read limit. Each must come through unchanged
    // or only rewritten, never replaced by a default.
    store.writeFile(
        tv::fileid::kMain,
        "[Ports]\r\nPOPIn=1110\r\n[Disk]\r\nLowDiskThreshold=123456789012\r\n"
        "[Domain]\r\nSpoolAllMail=\r\n[Special]\r\nAlwaysAllowPOPFromIP=" +
            longAddress +
            "\r\n[Directories]\r\nRootGatewayPath=D:\\GW\r\n[Version]\r\nLang=english\r\n");
    // A plain user name with its flag set, which normalisation leaves stored in scrambled form.
    store.writeFile(tv::fileid::kDomainFetch,
                    "[DomainFetch]\r\nUserName=collector\r\nEncryptName=Yes\r\n");
    ASSERT_TRUE(settings.normalizeAfterDownload());

    // Gateways shows the older key's value moved and given its backslash; UserName shows the
    // flagged plain secret scrambled.
    const std::map<Setting, std::string> present = {
        {Setting::PortsPOPIn, "1110"},
        {Setting::DiskLowDiskThreshold, "123456789012"},
        {Setting::DomainSpoolAllMail, ""},
        {Setting::SpecialAlwaysAllowPOPFromIP, longAddress},
        {Setting::DirectoriesGateways, "D:\\GW\\"},
        {Setting::VersionLang, "english"},
        {Setting::DomainFetchUserName, tv::scramble("collector")},
    };
    for (const SettingDef& def : tv::settingTable()) {
        SCOPED_TRACE(def.key);
        // The library fills in a LibraryDefault itself; normalising leaves it absent.
        const bool serverSetting = def.kind != SettingKind::Preference &&
                                   def.kind != SettingKind::LibraryDefault &&
                                   !isScrambled(def.kind);
        const auto kept = present.find(def.id);
        // A value that was present wins. Otherwise a server setting with a non-empty default gets
        // that default. Everything else must stay absent.
        const std::string expected = kept != present.end()               ? kept->second
                                     : serverSetting && !def.def.empty() ? std::string(def.def)
                                                                         : kAbsent;
        EXPECT_EQ(stored(def), expected);
    }
    // The older key and the flag are both deleted after their values are moved or applied.
    EXPECT_EQ(stored("Directories", "RootGatewayPath"), kAbsent);
    EXPECT_EQ(stored("DomainFetch", "EncryptName", tv::fileid::kDomainFetch), kAbsent);
    // The filter of the account manager and the language are the program's, not the server's.
    for (const char* key : {"Match", "Field", "Domain"})
        EXPECT_EQ(stored("AccountManager", key), kAbsent) << key;
}

// One batch for the whole normalisation: each settings file is replaced once, however many
// of its keys change.
TEST_F(SettingsTest, NormalisationWritesEachFileOnce) {
    store.writeFile(tv::fileid::kMain, "[Ports]\r\nPOPIn=1110\r\n");
    store.writeFile(tv::fileid::kDomainFetch, "[DomainFetch]\r\n");
    // Counts, per file name in the store's directory, how many times a file is replaced.
    tv::test::ReplaceCounter replaces(store.dir());
    ASSERT_TRUE(settings.normalizeAfterDownload());
    // Many defaults go into the main file, yet each of the two files is replaced exactly once.
    EXPECT_EQ(replaces.counts(),
              (std::map<std::string, int>{{"Tervane.ini", 1}, {"DomainFetch.ini", 1}}));
    EXPECT_EQ(stored("Ports", "POPIn"), "1110");
}

// A store whose commit cannot write one of the files.
class FailingCommitStore : public tv::test::FileKeyStore {
  public:
    // The real commit runs first; the DomainFetch path is then reported as failed whatever
    // actually happened.
    std::vector<std::string> commitBatch() override {
        std::vector<std::string> failed = FileKeyStore::commitBatch();
        failed.push_back(path(tv::fileid::kDomainFetch));
        return failed;
    }
};

TEST(SettingsNormalisation, AFileTheCommitCouldNotWriteMakesItFail) {
    FailingCommitStore store;
    tv::Settings settings(store);
    // A single failed file makes normalisation return false.
    EXPECT_FALSE(settings.normalizeAfterDownload());
    // The main file's commit still went through, so POPIn got its default even though the call
    // failed.
    EXPECT_EQ(store.getString("Ports", "POPIn", "", 0, tv::fileid::kMain), "110");
}

}  // namespace
