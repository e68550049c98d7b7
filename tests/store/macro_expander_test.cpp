// The macro expander over a record, the settings of a small site and a calendar event.
#include "store/macro_expander.h"

#include "file_key_store.h"
#include "store/file_ids.h"
#include "store/user_info_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using tv::fieldText;
using tv::setFieldText;

class MacroExpanderTest : public testing::Test {
  protected:
    // The record starts zeroed, so fields a test does not set read as empty or 0. The main
    // settings give the primary domain and its IP; the domains file gives the IP of
    // sales.example.test.
    MacroExpanderTest() {
        std::memset(&record, 0, sizeof record);
        store.writeFile(tv::fileid::kMain,
                        "[Domain]\r\nDomainName=example.test\r\nDomainIP=192.0.2.10\r\n");
        store.writeFile(tv::fileid::kDomains, "[sales.example.test]\r\nIP=192.0.2.11\r\n");
    }

    std::string expand(const std::string& text) { return expander.expand(text, &record); }

    tv::test::FileKeyStore store;
    // $ROOTDIR$ comes from this directory with its last component dropped: "C:\TERVANE\TVConfig\"
    // gives "C:\TERVANE", as the Attachments case shows.
    tv::MacroExpander expander{store, "C:\\TERVANE\\TVConfig\\"};
    UserInfo record;
};

TEST_F(MacroExpanderTest, NamesFromTheFullNameAsTheDefaultTemplateUsesThem) {
    struct Case {
        const char* fullName;
        const char* mailbox;  // "$USERFIRSTINITIAL$$USERLASTNAME$"
        const char* parts;    // "$USERFIRSTNAME$|$USERLASTNAME$|$USERLASTINITIAL$"
    };
    // The first name is the text before the first blank and the last name the text after the last
    // blank. "Mary Ann Lee" gives Mary and Lee, while "Pat" has no blank and so no last name.
    const Case cases[] = {
        {"Pat Smith", "PSmith", "Pat|Smith|S"}, {"Pat", "P", "Pat||"},
        {"Pat Smith ", "P", "Pat||"},  // the text after the last blank is empty
        {"Mary Ann Lee", "MLee", "Mary|Lee|L"}, {"", "", "||"},
    };
    for (const Case& c : cases) {
        setFieldText(record.FullName, c.fullName);
        EXPECT_EQ(expand("$USERFIRSTINITIAL$$USERLASTNAME$"), c.mailbox) << c.fullName;
        EXPECT_EQ(expand("$USERFIRSTNAME$|$USERLASTNAME$|$USERLASTINITIAL$"), c.parts)
            << c.fullName;
    }
}

TEST_F(MacroExpanderTest, RecordSettingsAndFileMacros) {
    setFieldText(record.FullName, "Pat Smith");
    setFieldText(record.Mailbox, "psmith");
    setFieldText(record.Domain, "sales.example.test");
    setFieldText(record.MailDir, "C:\\MAIL\\psmith\\");
    setFieldText(record.Password, "pw");
    setFieldText(record.ForwardingAddress, "a@x.test,b@x.test");
    record.MaxMessageCount = 250;
    // Expands as 2500: the disk space is shown in thousands with the remainder dropped (2500999 /
    // 1000).
    record.MaxDiskSpace = 2500999;
    record.AutoDecode = 1;
    record.IsForwarding = 2;  // only 1 reads as on
    record.AllowAccess = 1;
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"$USERNAME$ <$MAILBOX$@$DOMAIN$>", "Pat Smith <psmith@sales.example.test>"},
        {"$MAILDIR$|$FILEDIR$", "C:\\MAIL\\psmith\\|C:\\MAIL\\psmith\\Files\\"},
        {"$POPPASSWORD$ $FORWARDINGADDRESS$", "pw a@x.test,b@x.test"},
        {"$MAXMESSAGECOUNT$ $MAXDISKSPACE$", "250 2500"},
        {"$AUTODECODE$ $FORWARD$ $ALLOWACCESS$ $ENCRYPTMAIL$", "On Off On Off"},
        {"$PRIMARYDOMAIN$ $PRIMARYIP$ $DOMAINIP$", "example.test 192.0.2.10 192.0.2.11"},
        {"$ROOTDIR$\\Attachments", "C:\\TERVANE\\Attachments"},
        {"$HELPFILE$", store.path(tv::fileid::kHelpText)},
        {"$WELCOMEFILE$", store.path(tv::fileid::kWelcomeText)},
        {"$ACCTINFOFILE$", store.path(tv::fileid::kAccountInfoText)},
    };
    for (const auto& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;

    // The primary domain's IP comes from the settings, an unknown domain has none.
    setFieldText(record.Domain, "EXAMPLE.test");
    // The primary domain matches without letter case, so its IP comes from the main settings.
    EXPECT_EQ(expand("[$DOMAINIP$]"), "[192.0.2.10]");
    setFieldText(record.Domain, "other.test");
    EXPECT_EQ(expand("[$DOMAINIP$]"), "[]");
}

TEST_F(MacroExpanderTest, SpellingLimitsAndValuesHoldingMacros) {
    setFieldText(record.Mailbox, "pat");
    // Only an exact spelling starts a replacement, which then takes the first one in any case.
    EXPECT_EQ(expand("$mailbox$"), "$mailbox$");
    EXPECT_EQ(expand("$mailbox$ $MAILBOX$"), "pat pat");
    // A value that holds its own macro is put in once.
    setFieldText(record.FullName, "$USERNAME$");
    EXPECT_EQ(expand("$USERNAME$ and $USERNAME$"), "$USERNAME$ and $USERNAME$");
    // A value that holds a later macro is expanded by it.
    setFieldText(record.FullName, "$MAILBOX$");
    EXPECT_EQ(expand("$USERNAME$"), "pat");
    // The text never grows past 500 characters.
    setFieldText(record.ForwardingAddress, std::string(256, 'f'));
    // 300 x's plus 256 f's would make 556 characters. The result is cut to 500, so only 200 f's
    // survive and the trailing | is lost.
    EXPECT_EQ(expand(std::string(300, 'x') + "$FORWARDINGADDRESS$|"),
              std::string(300, 'x') + std::string(200, 'f'));
    // Without a record or an event their macros stay.
    EXPECT_EQ(expander.expand("$MAILBOX$ $CALTEXT$ $PRIMARYDOMAIN$"),
              "$MAILBOX$ $CALTEXT$ example.test");
}

TEST_F(MacroExpanderTest, CalendarMacrosNeedAnEvent) {
    tv::CalendarEvent event;
    event.text = "Review";
    event.meetingLocation = "Room 4";
    event.startHour = 9;
    event.startMinute = 5;
    event.startYear = 2026;
    event.endDay = 31;
    // The event is passed with no record. Hour and minute are padded to two digits, so 9 and 5
    // read "09:05", while the year and day are plain numbers.
    EXPECT_EQ(expander.expand("$CALTEXT$ in $CALMEETINGLOCATION$ at $CALSTARTHOUR$:"
                              "$CALSTARTMINUTE$ $CALSTARTYEAR$ until $CALENDDAY$",
                              nullptr, &event),
              "Review in Room 4 at 09:05 2026 until 31");
}

TEST_F(MacroExpanderTest, IncludeWritesTheExpandedFileToTheOutput) {
    setFieldText(record.Mailbox, "pat");
    const std::string part = (store.dir() / "part.txt").string();
    std::ofstream(part, std::ios::binary) << "Hello $MAILBOX$\r\nBye\r\n";
    // The directive is $INCLUDE followed by a path in angle brackets. The file's expanded text
    // goes to the output stream and the directive is removed from the returned text, leaving "A B
    // pat".
    const std::string directive = "$INCLUDE <" + part + ">";

    std::ostringstream output;
    EXPECT_EQ(expander.expand("A " + directive + "B $MAILBOX$", &record, nullptr, &output),
              "A B pat");
    EXPECT_EQ(output.str(), "Hello pat\r\nBye\r\n");
    // Without an output stream the directive still disappears from the returned text.
    EXPECT_EQ(expand(directive + "rest"), "rest");

    // A file that includes itself ends.
    std::ofstream(part, std::ios::binary) << "x$INCLUDE <" << part << ">\n";
    std::ostringstream looped;
    // The file includes itself. Expansion still ends, leaving a finite run of "x" and newlines
    // that is not empty.
    expander.expand(directive, &record, nullptr, &looped);
    EXPECT_EQ(looped.str().find_first_not_of("x\n"), std::string::npos);
    EXPECT_FALSE(looped.str().empty());
}

TEST_F(MacroExpanderTest, TemplatesFillTheirFieldsInOrderAndTouchNothingElse) {
    store.writeFile(tv::fileid::kMain,
                    "[Templates]\r\nMailboxName=$USERFIRSTINITIAL$$USERLASTNAME$\r\n"
                    "POPPassword=$MAILBOX$-1\r\n"
                    "RootMailPath=D:\\$DOMAIN$\\$MAILBOX$\\" +
                        std::string(80, 'd') + "\r\n");
    // Filling the record with 0xA5 makes any write outside the three template fields show up in
    // the byte comparison below.
    std::memset(&record, 0xA5, sizeof record);
    setFieldText(record.FullName, "Pat Smith");
    setFieldText(record.Domain, "example.test");
    UserInfo before = record;
    // Templates apply in file order: MailboxName is filled first, so POPPassword's $MAILBOX$
    // expands to PSmith.
    expander.applyTemplates(record);
    EXPECT_EQ(fieldText(record.Mailbox), "PSmith");
    EXPECT_EQ(fieldText(record.Password), "PSmith-1");  // sees the new mailbox
    const std::string dir = "D:\\example.test\\PSmith\\" + std::string(80, 'd');
    // The mail path is longer than the field and is cut to the field's size less one, leaving room
    // for the terminating zero.
    EXPECT_EQ(fieldText(record.MailDir), dir.substr(0, sizeof record.MailDir - 1));
    // Every byte outside the three fields is as it was.
    std::memcpy(before.Mailbox, record.Mailbox, sizeof record.Mailbox);
    std::memcpy(before.Password, record.Password, sizeof record.Password);
    std::memcpy(before.MailDir, record.MailDir, sizeof record.MailDir);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

}  // namespace
