/*
 * Tests buildUpdate, which writes the directive file TVCONFIG.DIS for a session and returns the
 * list of files to pack with it. The build helper fills an UpdateRequest from the fixture's key
 * store and pending directives, requires the directive file to be written, and reads the file
 * back. The lines helper then splits that text on CR LF, so each test compares the directive lines
 * in order. Cases cover the administrator set, the supervisor set, one-line command sessions, and
 * directives that hold line breaks.
 */
#include "session/update_builder.h"

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "store/file_key_store.h"

namespace tv {
namespace {

class UpdateBuilderTest : public ::testing::Test {
  protected:
    // The directive file and the work directory are both the key store's directory. "/opt/tv" is
    // the program directory, which the file list draws some files from.
    std::string build(SessionMode mode, AccessLevel access, std::string* fileList = nullptr) {
        UpdateRequest request{mode,
                              access,
                              &pending_,
                              &files_,
                              "/opt/tv",
                              files_.dir(),
                              files_.dir() / "TVCONFIG.DIS"};
        UpdateBuild result = buildUpdate(request);
        EXPECT_TRUE(result.written);
        if (fileList) *fileList = result.fileList;
        std::string text;
        readWholeFile(request.directiveFile, text);
        return text;
    }
    // Expects every line, the last one included, to end in CR LF, which is how buildUpdate writes
    // them.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t from = 0; from < text.size();) {
            std::size_t end = text.find("\r\n", from);
            out.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return out;
    }
    test::FileKeyStore files_;
    PendingDirectives pending_;
};

TEST_F(UpdateBuilderTest, AdministratorUpdateSendsTheWholeSetAndOrdersDeletionsFirst) {
    pending_.append("+ADD USER new@example.test");
    pending_.append("+LIST WELCOME staff@example.test bob@example.test");
    pending_.append("+DELETE USER old@example.test");
    std::string fileList;
    auto out = lines(build(SessionMode::Update, AccessLevel::Administrator, &fileList));

    // The 35 +FILE lines take indexes 0 to 34 and the 6 +UPDATE patterns take 35 to 40. The last 4
    // lines start at 41.
    ASSERT_EQ(out.size(), 35u + 6u + 4u);
    EXPECT_EQ(out[0], "+FILE Tervane.ini");
    EXPECT_EQ(out[5], "+FILE TVSTATS.INI");
    EXPECT_EQ(out[33], "+FILE Relay.dat");
    EXPECT_EQ(out[34], "+FILE PubFolders.dat");
    EXPECT_EQ(out[35], "+UPDATE CF*.DAT");
    EXPECT_EQ(out[40], "+UPDATE *.SUP");
    // Deletions are written before +APPLY and every other pending directive after it, in the order
    // they were queued.
    EXPECT_EQ(std::vector<std::string>(out.begin() + 41, out.end()),
              (std::vector<std::string>{"+DELETE USER old@example.test", "+APPLY",
                                        "+ADD USER new@example.test",
                                        "+LIST WELCOME staff@example.test bob@example.test"}));

    const std::string dir = files_.dir().string();
    // The file list starts with the directive file and then Tervane.ini, both in the work
    // directory.
    EXPECT_EQ(fileList.rfind(dir + "/TVCONFIG.DIS|" + dir + "/Tervane.ini|", 0), 0u);
    // TVSTATS.INI is taken from the program directory, not the work directory.
    EXPECT_NE(fileList.find("|/opt/tv/TVSTATS.INI|"), std::string::npos);
    EXPECT_NE(fileList.find("/Relay.dat|" + dir + "/PubFolders.dat|"), std::string::npos);
    // There is 1 separator after the directive file and 1 after each of the 35 files. The 6
    // patterns add 5 more because the last one has no trailing '|', which makes 41 in all.
    EXPECT_EQ(countChar(fileList, '|'), 1u + 35u + 5u);
    EXPECT_TRUE(fileList.ends_with(dir + "/*.SUP"));
}

TEST_F(UpdateBuilderTest, SupervisorUpdateSendsItsOwnSet) {
    auto out = lines(build(SessionMode::Update, AccessLevel::Supervisor));
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "+FILE UserList.dat", "+FILE WebAcces.dat", "+FILE AutoResp.dat",
                  "+FILE Guardian.dat", "+FILE Alias.dat", "+FILE Forward.dat", "+FILE Formats.dat",
                  "+FILE MultiFetch.dat", "+UPDATE *.MBF", "+UPDATE *.RSP", "+APPLY"}));
}

TEST_F(UpdateBuilderTest, CommandSessionsWriteTheirLineByAccessLevel) {
    struct Case {
        SessionMode mode;
        AccessLevel access;
        std::vector<std::string> lines;
    } cases[] = {
        {SessionMode::ProcessQueues, AccessLevel::Supervisor, {"+PROCNOW", "+APPLY"}},
        {SessionMode::ProcessRetry, AccessLevel::Administrator, {"+PROCRETR", "+APPLY"}},
        {SessionMode::ProcessBad, AccessLevel::Administrator, {"+PROCBAD", "+APPLY"}},
        {SessionMode::UpdateAntivirus, AccessLevel::Supervisor, {"+UPDATEAV", "+APPLY"}},
        {SessionMode::ToggleSmtp, AccessLevel::Administrator, {"+TOGGLE_SMTPSERVER", "+APPLY"}},
        {SessionMode::ToggleSmtp, AccessLevel::Supervisor, {"+APPLY"}},
        {SessionMode::TogglePop, AccessLevel::Supervisor, {"+APPLY"}},
        {SessionMode::ToggleDomainFetch,
         AccessLevel::Administrator,
         {"+TOGGLE_DOMAINFETCHSERVER", "+APPLY"}},
        {SessionMode::ToggleMultiFetch,
         AccessLevel::Supervisor,
         {"+TOGGLE_MULTIFETCHSERVER", "+APPLY"}},
        {SessionMode::ToggleHelmweb,
         AccessLevel::Administrator,
         {"+TOGGLE_HELMWEBSERVER", "+APPLY"}},
        {SessionMode::ToggleQuillweb,
         AccessLevel::Administrator,
         {"+TOGGLE_QUILLWEBSERVER", "+APPLY"}},
        {SessionMode::ToggleImap, AccessLevel::Administrator, {"+TOGGLE_IMAPSERVER", "+APPLY"}},
        {SessionMode::ToggleLdap, AccessLevel::Administrator, {"+TOGGLE_LDAPSERVER", "+APPLY"}},
        {SessionMode::ToggleAntivirus,
         AccessLevel::Administrator,
         {"+TOGGLE_DKAVSERVER", "+APPLY"}},
        {SessionMode::Update, AccessLevel::None, {"+APPLY"}},
    };
    for (const auto& c : cases) {
        std::string fileList;
        EXPECT_EQ(lines(build(c.mode, c.access, &fileList)), c.lines) << static_cast<int>(c.mode);
        // A command session packs only the directive file.
        EXPECT_EQ(fileList, (files_.dir() / "TVCONFIG.DIS").string() + "|");
    }
}

TEST_F(UpdateBuilderTest, PendingDirectivesCannotSmuggleALine) {
    // CR and LF inside a directive are dropped, so an embedded line joins its neighbour instead of
    // becoming a directive of its own. The DELETE still sorts before +APPLY and the CHANGE after
    // it.
    pending_.append("+DELETE USERx@example.test\r\n+TOGGLE_SMTPSERVER");
    pending_.append("+CHANGE USER a|b\nc|d|e|f");
    auto out = lines(build(SessionMode::ProcessQueues, AccessLevel::Administrator));
    EXPECT_EQ(out,
              (std::vector<std::string>{"+PROCNOW", "+DELETE USERx@example.test+TOGGLE_SMTPSERVER",
                                        "+APPLY", "+CHANGE USER a|bc|d|e|f"}));
}

}  // namespace
}  // namespace tv
