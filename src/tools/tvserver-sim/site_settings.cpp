// The INI-format files of a generated site.
#include "common/scramble.h"
#include "tools/tvserver-sim/sample_site.h"
#include "tools/tvserver-sim/site_files.h"
#include "tools/tvserver-sim/site_parts.h"

namespace tv::sim {

namespace {

constexpr std::string_view kMainIniText = R"([Version]
Lang=en
Version=6.8.5

[Domain]
DomainName=example.test
HeloDomainName=mail.example.test
MachineName=MAIL1
DomainIP=192.0.2.10
SecondDomainIP=
OutboundSocketIP=
BindToIP=No
BindToBoundDomains=No
GatewayName=smtp.isp.example
SpoolAllMail=No
SpoolUndeliverableMail=No
RequeueUndeliverables=Yes
DNSServer=192.0.2.53
BackupDNSServer=198.51.100.53
StartSessions=Hidden
StartTervane=Default
UuHost=
UuAddress=
UuPort=25
TimerInterval=60
MsgCountInterval=5
MaxMessageHops=50
RefuseToRelayMail=Yes
RelayIfAUTHed=Yes
RelayGatewayMail=No
LookupInboundIP=No
LookupHELO=No
LookupMAIL=No
RefuseOnLookupError=Yes
CloseOnLookupError=No
CloseOnPTRError=No
LookupErrorSends5XX=Yes
InsertHeaderOnLookupError=Yes

[Transfer]
EnableSmtpServer=Yes
EnablePOP3Server=Yes
EnableImapServer=Yes
EnableMultifetchServer=Yes
EnableQuillwebServer=Yes
EnableLDAPServer=No
EnableDKAVServer=Yes
EnableHelmwebServer=Yes
LDAPServerInstalled=Yes
DKAVServerInstalled=Yes
HelmwebInstalled=Yes
GWEnablerInstalled=No

[Ports]
SMTPIn=25
SSL-SMTP=465
POPIn=110
SSL-POP=995
IMAPIn=143
SSL-IMAP=993
TVConfig=3002
ODMR=366
LDAP=389
POPOut=110
SMTPOut=25

[SSL]
EnableSSL=No
EnableSSLPorts=No

[Directories]
PublicFolders=C:\TERVANE\PublicFolders\
Gateways=C:\TERVANE\Gateways\
RemoteQ=C:\TERVANE\RemoteQ\
LocalQ=C:\TERVANE\LocalQ\
ConfigFileBackups=C:\TERVANE\Backups\

[Disk]
LowDiskThreshold=10000
AutoShutdownThreshold=1000
SendWarningTo=Postmaster

[Templates]
RootMailPath=C:\TERVANE\USERS\$DOMAIN$\$MAILBOX$\
MailboxName=$USERFIRSTINITIAL$$USERLASTNAME$
POPPassword=$USERFIRSTINITIAL$$USERLASTNAME$
AutoDecode=No
AllowAccess=Yes
AllowChangeViaEmail=Yes
KeepForwardedMail=Yes
HideFromEveryone=No
EncryptMail=No
CanModifyGAB=No
LocalOnly=No
ApplyQuotas=No
MaxMessageCount=0000
MaxDiskSpace=000000

[Special]
AlwaysAllowPOPFromIP=127.0.0.1
MaxRouterLines=5000
MaxRedirects=10
MaxAccountManagerEntries=5000
MaxSessionLines=500
MaxToolWndNodes=1000
MaxDNSLookupAttempts=3
MaxRCPTCount=100
ArchiveRecipient=Postmaster
DefaultAttExt=.EML
CharSet=US-ASCII
WelcomeMsgSubject=Welcome to the email system for domain $DOMAIN$
BulkMailHeader=Precedence: bulk
LookupWarningHeader=X-Lookup-Warning: %s lookup on %s does not match %s
POPLogonDelimiter=@
IMAPFolderDelimiter=/
MaxSMTPMessageSize=0
EmergencyCutoff=0
RAWConversionLimit=0
ConfigFilesToBackup=5
SortDomainList=Yes
SendBufferSize=0
POPCheckInterval=10
VerifyLocalAccounts=Yes
ValidateSender=Yes
RelayAliasedMail=No
AddrMatchPreemptsAlias=Yes
AliasesAllowedInLists=No
SecurePostmasterAlias=No
IPShieldHonorsAliases=No
ExemptLocalsFromIPShield=No
AuthNoPOPCheck=Yes
AuthAreLocal=Yes
UseTahomaFont=No

[AccountManager]
Match=match
Field=in the mailbox field
Domain=example.test

[MultiFetch]
Frequency=30
MaxCollectionsPerHour=4
MinutesBetweenChecks=15

[Dequeue]
Frequency=0
Host=
Port=25
DequeueString=

[SpamBlocker]
EnableSpamBlocker=Yes
WarnOnly=No
AutoFilter=No
CheckReceivedSMTP=No
ReceivedSMTPCount=0
ReceivedSMTPSkipCount=1
CheckReceivedDomainFetch=No
ReceivedDomainFetchCount=0
ReceivedDomainFetchSkipCount=1
SkipExemptIPs=Yes
AddToIPScreen=No
ExemptAUTH=No
ExemptRelayTrusts=Yes
EnableSpamCache=Yes
TimeToLive=15
AlwaysUseDefTTL=No
CacheMaxEntries=50

[Tarpit]
EnableTarpitting=Yes
TarpitThreshold=5
TarpitInterval=10
TarpitIPScreening=No
ScreeningThreshold=1
ScreeningInterval=60
TarpitExemptAuth=Yes
TarpitRelayers=No

[PriorityMail]
UsePriorityMail=Yes

[Retry]
RetryInterval=30
DaysToRetry=3
MinutesToQueue=15

[Timeouts]
Latency=60
FDAccept=60
LDAPGatewayLookup=30
ARecord=30
TimeToLive=60
ConfTimeToLive=7200
GWConfTimeToLive=1440
Connect=60
Protocol=300
MaximizeConnection=No
IMAP=30

[Sessions]
MaxInboundSMTP=20
MaxOutboundSMTP=20
MaxIMAP=20
MaxInboundPOP=20
MaxOutboundPOP=5
MaxSentPerThread=25

[Public Folders]
PublicFolderPrefix=Public Folders
SharedFolderPrefix=Shared Folders
DefaultAccessRights=lrswi

[GroupWare]
CreateFolders=No
AttachmentLinking=No
AttachmentLinkingPath=$ROOTDIR$\Attachments\$DOMAIN$-users\$MAILBOX$\

[RAS]
HostProfile=
MinutesActive=0
WaitForConnect=5
RedialAttempts=3
ErrorsTo=Postmaster

[RASProfiles]
RASInstalled=No

[Prepost]
LocalProcess=
LocalWait=No
RemoteProcess=
RemoteWait=No

[ConfigIP]
Section=

[LanDomain]
Section=
Domain0=

[LDAP]
CommandLine=

[Advanced]
UserDllType=
NTLogonName=
NTPassword=
NTDomain=
MaxPumpCount=10
MaxPumpDepth=3
LogonType=0
FastLocalDelivery=Yes
FastRemoteDelivery=No

[LogWindow]
DefFontFace=MS Sans Serif
DefFontHeight=10
DefFontWidth=4

[ListPrune]
RemoveParsed=No
SaveRemovals=Yes

[Submission Addresses]
announce@example.test=Announcements
support-archive@example.test=Support
)";

constexpr std::string_view kContentFilterText = R"([ContentFilter]
Enabled=Yes
QuarantineDirectory=C:\TERVANE\Quarantine\
MaxAttachmentSize=10240
BlockExecutables=Yes

[VirusScanner]
Enabled=Yes
ScanInbound=Yes
ScanOutbound=Yes
EngineVersion=4.12.0
EngineDate=2024-05-02
DBCount=812044
DBLastUpdate=2024-05-03 04:00
)";

constexpr std::string_view kScheduleText = R"([Settings]
RouterWnd=5
SimpleSchedule=0
MinutesBetweenSessions=10
MoreThan=1
MessageCount=25
OlderThan=1
MinutesOld=15

[Schedule]
Time0=Monday at 07:30
Time1=Monday at 12:00
Time2=Wednesday at 07:30
Time3=Friday at 17:45
Time4=Saturday at 09:00
)";

constexpr std::string_view kAvScheduleText = R"([Settings]
RouterWnd=60
SimpleSchedule=0
MinutesBetweenSessions=10
MoreThan=0
MessageCount=0
OlderThan=0
MinutesOld=15

[Schedule]
Time0=Sunday at 03:00
Time1=Wednesday at 03:00
)";

constexpr std::string_view kStatisticsText = R"([Statistics]
MessagesReceived=184220
MessagesSent=97311
MessagesRelayed=1204
SpamBlocked=22871
VirusesFound=37
LastReset=2024-01-01 00:00
)";

constexpr std::string_view kQueueCountsText = R"([QueueCounts]
Remote=12
Local=3
Retry=7
Lan=0
Raw=1
Bad=2
)";

constexpr std::string_view kPublicFoldersText = R"([Announcements]
Description=Company announcements
Path=C:\TERVANE\PublicFolders\Announcements\
Owner=admin@example.test

[Support]
Description=Customer support archive
Path=C:\TERVANE\PublicFolders\Support\
Owner=helpdesk@example.test
)";

constexpr std::string_view kGatewaysText = R"([partner.example.com]
Present=Yes
Messages=C:\TERVANE\Gateways\partner.example.com\
AutoExtract=No
AutoSpool=Yes
MBF=RFC822
ForwardToHost=Yes
ForwardHost=mx.partner.example.com
ForwardToAddress=No
ForwardAddress=
ForwardAs=
ForwardPort=25
KeepLocalCopy=No
EnableETRN=No
UseSpecificHost=Yes
ETRNHost=
TreatAsForeign=Yes
UseAnyHost=No
ETRNPort=25
HonorIps=Yes
IgnoreIps=No
UseAUTH=No
EnableATRN=No
AUTHAlwaysValid=Yes
ApplyQuotas=No
MaxMessageCount=0
MaxDiskSpace=0
SendWarning=No

[legacy.example.net]
Present=Yes
Messages=C:\TERVANE\Gateways\legacy.example.net\
AutoExtract=Yes
AutoSpool=No
MBF=RFC822
ForwardToHost=No
ForwardToAddress=No
ForwardPort=25
KeepLocalCopy=Yes
EnableETRN=Yes
UseSpecificHost=No
TreatAsForeign=Yes
UseAnyHost=Yes
ETRNPort=25
HonorIps=Yes
IgnoreIps=No
Ip0=198.51.100.20
Ip1=198.51.100.21
UseAUTH=Yes
EnableATRN=Yes
AUTHAlwaysValid=Yes
ApplyQuotas=Yes
MaxMessageCount=5000
MaxDiskSpace=500000
SendWarning=Yes
SendWarningTo=postmaster@legacy.example.net
SendWarningFrom=postmaster@example.test
)";

constexpr std::string_view kIpScreenText = R"([All IPs]
IPScreen0=203.0.113.*,Prevent
IPScreen1=198.51.100.66,Prevent
HostScreen0=*.dialup.example.com,Prevent

[192.0.2.10]
IPScreenDefault=Allow
HostScreenDefault=Allow
IPScreen0=192.0.2.*,Allow
HostScreen0=*.example.test,Allow

[192.0.2.12]
IPScreenDefault=Prevent
HostScreenDefault=Allow
IPScreen0=192.0.2.*,Allow
)";

std::string domainFetchText() {
    // Logon name and password are kept scrambled, as the client writes them.
    return "[DomainFetch]\n"
           "UseDomainFetch=No\n"
           "HostName=pop.isp.example\n"
           "UserName=" +
           scramble("example-test") +
           "\n"
           "Password=" +
           scramble("fetch-secret") +
           "\n"
           "MaxMessageSize=0\n"
           "DedupeHeader=Message-ID\n"
           "SkipCount=0\n"
           "SavePath=C:\\TERVANE\\DomainFetch\\\n"
           "TriggeringAddress=\n"
           "ReplacementDomain=example.test\n"
           "StripThisText=\n"
           "MaxDedupeDepth=500\n"
           "MaxUIDLCount=0\n"
           "\n"
           "[MailRouting]\n"
           "DefaultRecipient=postmaster@example.test\n"
           "RouteUnknownToDefault=Yes\n"
           "\n"
           "[ParseHeaders]\n"
           "Section=\n"
           "Hdr0=To\n"
           "Hdr1=Cc\n"
           "Hdr2=X-Envelope-To\n"
           "Hdr3=Delivered-To\n";
}

// One section per secondary domain, then the address suppression targets.
std::string domainsText() {
    std::string text;
    const auto all = sample::domains();
    for (std::size_t i = 1; i < all.size(); ++i) {
        text += "[" + std::string(all[i].name) + "]\n";
        text += "IP=" + std::string(all[i].ip) + "\n";
        text += i == 1 ? "Bind=Yes\n" : "Bind=No\n";
        text += "MaxInactive=" + std::string(i == 2 ? "180" : "0") + "\n";
        text += "MaxMessageAge=" + std::string(i == 2 ? "90" : "0") + "\n";
        text += "MaxDeletedIMAPMessageAge=30\nRecurseIMAP=No\n\n";
    }
    text += "[All Domains]\nSuppress0=*@spam.example.com\nSuppress1=bulk-*@*.example.net\n\n";
    text += "[" + std::string(sample::kPrimaryDomain) +
            "]\n"
            "Suppress0=former.employee@example.com\nRefuseDuringSMTP=Yes\n"
            "InformSuppressedAddresses=No\n";
    return text;
}

}  // namespace

void writeSettingsFiles(SiteWriter& site) {
    site.write(kMainIni, kMainIniText);
    site.write(kDomainFetchIni, domainFetchText());
    site.write("CFilter.ini", kContentFilterText);
    site.write("Schedule.dat", kScheduleText);
    site.write("AvSchedule.dat", kAvScheduleText);
    site.write("TVSTATS.INI", kStatisticsText);
    site.write("WebAcces.dat", "[_Default_]\nAccess=YYNNNYNYNNNNNNYNY\n");
    site.write("Domains.dat", domainsText());
    site.write("Gateways.dat", kGatewaysText);
    site.write("IPScreen.dat", kIpScreenText);
    site.write(kPublicFoldersFile, kPublicFoldersText);
    site.write("QueueCounts.ini", kQueueCountsText);
}

}  // namespace tv::sim
