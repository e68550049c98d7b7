// The line tables of a generated site: one entry per line after a block of '#' comments, and
// the small support files of the wildcard groups.
#include "tools/tvserver-sim/site_parts.h"

namespace tv::sim {

namespace {

// Both fields view string literals, so the whole table is built at compile time and the views
// never dangle.
struct Table {
    // A bare file name in the server's own casing. SiteWriter::write joins it onto the site
    // directory, so it must hold no path.
    std::string_view name;
    // Written with "\n" line ends, which write turns into CR LF. Each literal ends with a newline,
    // so every file ends with a complete line. Placeholders such as $DOMAIN$ and $MAILBOX$ are
    // stored literally.
    std::string_view text;
};

// Most entries start with a '#' header block. SpamCach.dat is data only, and MultiFetch.dat,
// Guardian.dat, GroupWareUsers.dat, Calendar.dat and DvUnless.dat hold only the header.
// TransXcpt.dat, DvUnless.dat and the three .txt message files are not among the administrator's
// named upload files. They still reach clients, because buildPacket zips every regular file of the
// site. No two entries share a name, so none overwrites another.
constexpr Table kTables[] = {
    {"Alias.dat", R"(# Alias Translation Table
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# Aliased Address = Real Address
# Examples:
#
# jdoe@company.mail = john.doe@company.mail
# postmaster@company.mail = admin@company.mail
# listserv@sales.company.mail = Tervane@sales.company.mail
#
# Note: Be sure to use complete email addresses!

postmaster@example.test = ada.abbott@example.test
webmaster@example.test = bruno.abbott@example.test
abuse@example.test = ada.abbott@example.test
info@sales.example.test = carla.abbott@example.test
*@old.example.test = ada.abbott@example.test
listserv@example.org = Tervane@example.org
)"},
    {"Translat.dat", R"(# Header Translation Table
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# Original Text = New Text
# Examples:
#
# @internal.company.mail = @company.mail
# original text = new text
#
# Don't use '=' chars in your text or there will be errors.

@mail1.example.test = @example.test
@corp.local = @example.test
)"},
    {"IPShield.dat", R"(# IP Shielding File
#
# Note: Lines beginning with # are comments
# This file lists domain names and IP address ranges.
# The '*' wildcard character can be used to assign a range of IP numbers
# to a domain name.
#
# Examples:
#
# company.mail, 192.168.0.*
# sales.company.mail, 192.168.1.*

example.test, 192.0.2.*
sales.example.test, 192.0.2.*
example.org, 198.51.100.*
)"},
    {"Relay.dat", R"(# Relay Table
#
# The domains listed here are exceptions to Tervane's No-Relay rules.
# The IP addresses here are trusted such that mail being delivered
# from them to Tervane via SMTP is always relayed regardless of who it
# is FROM or TO.
#
# Create entries of the form:
#
# DOMAIN.NAME or %IP.ADDRESS (wildcards such as %192.168.0.* are allowed)
#
# Examples:
#
# COMPANY.MAIL
# %192.168.0.*

PARTNER.EXAMPLE.COM
%192.0.2.*
%198.51.100.20
)"},
    {"Tarpit.dat", R"(# Tarpit Exemptions
#
# Note: Lines beginning with # are comments
# IP addresses listed here are never tarpitted or banned.
#
# Examples:
#
# 192.168.0.*

192.0.2.*
127.0.0.1
)"},
    {"SpamBlck.dat", R"(# Spam Blocker Hosts
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# blacklist.host.name, message ($IP$ is replaced by the listed address)
#

dnsbl.example.net, Mail from $IP$ refused: listed at dnsbl.example.net
rbl.example.org, $IP$ is listed as an open relay (rbl.example.org)
)"},
    {"SpamXcpt.dat", R"(# Spam Blocker Exceptions
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# IP address or email address (wildcards allowed)
#

192.0.2.*
newsletter@partner.example.com
)"},
    {"SpamCach.dat", R"(203.0.113.45 for [15] more minutes.
203.0.113.77 for [9999] more minutes.
)"},
    {"Priority.dat", R"(# Priority Mail Header Table
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# Header = Value
# Examples:
#
# X-MSMail-Priority = High
#

X-Priority = 1
X-MSMail-Priority = High
Subject = URGENT, (Sub-string match)
)"},
    {"Excption.dat", R"(# Exceptions To PM Settings
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# Header = Value
# Examples:
#
# From = marketing@company.mail
#

From = newsletter@partner.example.com
)"},
    {"IPCache.dat", R"(# IP Cache
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# domain = IP address
#

partner.example.com = 198.51.100.25
isp.example = 192.0.2.250
)"},
    {"NoCache.dat", R"(# No-Cache List
#
# Note: Lines beginning with # are comments
# Domains listed here are always looked up.
#

dyn.example.net
)"},
    {"DlUnless.dat", R"(# DomainFetch: deliver unless
#
# Note: Lines beginning with # are comments
#

*@example.test
)"},
    {"FwUnless.dat", R"(# DomainFetch: forward unless
#
# Note: Lines beginning with # are comments
#

*@partner.example.com
)"},
    {"DfetchXtra.dat", R"(# DomainFetch extra mailboxes
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# host, mailbox
#

pop.isp.example, sales
)"},
    {"Forward.dat", R"(# Forwarding Table
#
# Note: Lines beginning with # are comments
#

carla.abbott@sales.example.test = carla@partner.example.com
)"},
    {"Formats.dat", R"(# Storage Formats
#
# Note: Lines beginning with # are comments
#

RFC822
DIGEST
)"},
    {"MultiFetch.dat", R"(# MultiFetch Entries
#
# Note: Lines beginning with # are comments
#
)"},
    {"AutoResp.dat", R"(# Auto Responders
#
# Note: Lines beginning with # are comments
# Create entries of the form:
# address = response file
#

info@example.test = C:\TERVANE\Responders\info.rsp
)"},
    {"Guardian.dat", R"(# Guardian
#
# Note: Lines beginning with # are comments
#
)"},
    {"GroupWareUsers.dat", R"(# GroupWare Users
#
# Note: Lines beginning with # are comments
#
)"},
    {"Locations.dat", R"(# Locations
#
# Note: Lines beginning with # are comments
#

Head office, Main Street 1
Branch office, Harbour Road 12
)"},
    {"Calendar.dat", R"(# Calendar
#
# Note: Lines beginning with # are comments
#
)"},
    {"TransXcpt.dat", R"(# Exception Table
#
# Note: Lines beginning with # are comments
# Create entries of the form:
#
# Value
#
# Examples:
#
# someone@company.mail
# <20240101120000.ABCD@company.mail>
#

ceo@example.test
)"},
    {"DvUnless.dat", R"(# DomainFetch: deliver foreign mail unless
#
# Note: Lines beginning with # are comments
#
)"},
    // Message files of new accounts.
    {"Welcome.txt", R"(Welcome to the email system for domain $DOMAIN$, $USERNAME$.
Your mailbox is $MAILBOX$.
)"},
    {"Help.txt", R"(Send a message with the subject HELP to $MAILBOX$@$DOMAIN$ for this text.
)"},
    {"AcctInfo.txt", R"(Account: $MAILBOX$@$DOMAIN$
Mail directory: $MAILDIR$
)"},
    // Members of the wildcard groups.
    {"RFC822.mbf", R"(# Storage format: plain RFC 822 messages
FORMAT=RFC822
)"},
    {"DIGEST.mbf", R"(# Storage format: list digests
FORMAT=DIGEST
SEPARATOR=------------------------------
)"},
    {"Public.cat", R"(# Catalog: Public
price-list.pdf
company-profile.txt
)"},
    {"info.rsp", R"(Thank you for your message to $MAILBOX$@$DOMAIN$.
We will answer within one working day.
)"},
    {"standard.sup", R"(# Suppression file
*@spam.example.com
)"},
    {"CFAttach.dat", R"(# Content filter: attachment rules
*.exe, Quarantine
*.scr, Quarantine
)"},
    {"CFWords.dat", R"(# Content filter: subject words
lottery, Delete
)"},
};

}  // namespace

// Writes the entries in array order. After a failed write SiteWriter skips the rest, so only the
// files before the failure exist. Callers learn of it through site.error(), as generateSite does.
void writeTableFiles(SiteWriter& site) {
    for (const Table& table : kTables) site.write(table.name, table.text);
}

}  // namespace tv::sim
