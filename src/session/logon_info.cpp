/*
 * Stores the program settings, the host book and the session file as INI files through the profile
 * helpers, and makes each file owner-only before its first write. Logons and passwords go through
 * scramble on the way in and unscramble on the way out. Notes are encoded so that their line
 * breaks fit in one INI value. The checks at the end validate the connect dialog's version and
 * port, and confirmConnect runs them before it remembers or forgets the host.
 */
#include "session/logon_info.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "common/atomic_file.h"
#include "common/scramble.h"
#include "common/strings.h"
#include "platform/profile.h"

namespace tv {
namespace {

constexpr const char* kLastSession = "LastSession";
constexpr const char* kOptions = "Options";
constexpr const char* kThisSession = "ThisSession";

bool privateWrite(const std::filesystem::path& file, const char* section, const char* key,
                  const std::string& value) {
    ensurePrivateFile(file);
    return profile::writeString(file, section, key, value);
}

// The dialog reads the version as the number its digits make once the dots are gone, as the
// C library would: leading digits only.
long versionNumber(const std::string& version) {
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    // For example, "4.1.2" becomes 412 and "3.9" becomes 39, while "4.x" gives 4 because strtol
    // stops at the first non-digit; an empty string gives 0.
    return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

void ensurePrivateFile(const std::filesystem::path& file) {
    // O_EXCL creates the file only when it is absent, with mode 0600 before the umask; an existing
    // file and its mode are left as they are.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) ::close(fd);
}

ProgramSettings::ProgramSettings(std::filesystem::path file) : file_(std::move(file)) {
    // Every construction deletes these keys from LastSession; this class reads back only
    // RemoteHost from that section.
    for (const char* key : {"LogonName", "LogonPassword", "Port"})
        profile::deleteKey(file_, kLastSession, key);
}

std::string ProgramSettings::remoteHost() const {
    return profile::getString(file_, kLastSession, "RemoteHost", "", 255);
}

void ProgramSettings::setRemoteHost(const std::string& host) {
    privateWrite(file_, kLastSession, "RemoteHost", host);
}

bool ProgramSettings::downloadWarning() const {
    std::string value = profile::getString(file_, kOptions, "DownloadWarning", "Yes", 15);
    // "Yes", "yes" and anything starting with "Y" turn the warning on; "y", "No" and an empty
    // value turn it off.
    return equalsNoCase(value, "Yes") || (!value.empty() && value[0] == 'Y');
}

void ProgramSettings::setDownloadWarning(bool on) {
    privateWrite(file_, kOptions, "DownloadWarning", on ? "Yes" : "No");
}

std::string ProgramSettings::scrambleKeyFile() const {
    return profile::getString(file_, kOptions, "ScrambleKeyFile", "", 4096);
}

bool ProgramSettings::installScrambleKey() const {
    std::string keyFile = scrambleKeyFile();
    if (keyFile.empty()) return false;
    std::string key;
    if (!readWholeFile(keyFile, key)) return false;
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.empty()) return false;
    setScrambleKey(std::move(key));
    return true;
}

int ProgramSettings::sessionTimeoutSeconds() const {
    const int seconds = profile::getInt(file_, kOptions, "SessionTimeout", kDefaultSessionTimeout);
    // Zero or a negative number also falls back to the default.
    return seconds < 1 ? kDefaultSessionTimeout : seconds;
}

std::string encodeNotes(const std::string& notes) {
    std::string out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Only a CR LF pair becomes "%e"; a lone CR or LF is copied unchanged.
        if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') {
            out += "%e";
            ++i;
        } else {
            out += notes[i];
        }
    }
    return out;
}

std::string decodeNotes(const std::string& stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Each "%e" becomes CR LF again, and a "%" not followed by "e" stays as it is.
        if (stored[i] == '%' && i + 1 < stored.size() && stored[i + 1] == 'e') {
            out += "\r\n";
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

bool ProgramSettings::checkServerChanges() const {
    return ReadYesNo(file_, kOptions, "CheckServerChanges", true);
}

void ProgramSettings::setCheckServerChanges(bool on) {
    privateWrite(file_, kOptions, "CheckServerChanges", on ? "Yes" : "No");
}

HistoryLimits ProgramSettings::historyLimits() const {
    const int count = profile::getInt(file_, kOptions, "HistoryCount", 0);
    const int kilobytes = profile::getInt(file_, kOptions, "HistoryMaxKB", 0);
    HistoryLimits limits;
    // A count below 1 or a size of 0 or less keeps the value HistoryLimits starts with. The
    // kilobytes are widened before multiplying, so 2048 gives 2097152 bytes without int overflow.
    if (count >= 1) limits.count = static_cast<std::size_t>(count);
    if (kilobytes > 0) limits.bytes = static_cast<std::uintmax_t>(kilobytes) * 1024;
    return limits;
}

std::vector<std::string> HostBook::hosts() const {
    std::vector<std::string> names;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 254) line.resize(254);
        // Section headers are recognised from the line alone. The CR is stripped and the line is
        // cut at 254 characters first, so a header with blanks after "]", or one longer than that,
        // is not listed.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            names.push_back(line.substr(1, line.size() - 2));
    }
    // The sort is stable and uses lower-cased names, so names that differ only in case keep their
    // file order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return toLower(a) < toLower(b);
    });
    return names;
}

HostEntry HostBook::entry(const std::string& host) const {
    HostEntry e;
    e.logon = unscramble(profile::getString(file_, host, "Logon", "", 255));
    e.password = unscramble(profile::getString(file_, host, "Pass", "", 255));
    e.port = profile::getString(file_, host, "Port", kDefaultPort, 9);
    e.version = profile::getString(file_, host, "Version", kServerVersion, 9);
    e.notes = decodeNotes(profile::getString(file_, host, "Notes", "", 254));
    return e;
}

void HostBook::remember(const std::string& host, const HostEntry& e) {
    ensurePrivateFile(file_);
    profile::writeString(file_, host, "Logon", scramble(e.logon));
    profile::writeString(file_, host, "Pass", scramble(e.password));
    profile::writeString(file_, host, "Port", e.port);
    profile::writeString(file_, host, "Version", e.version);
    profile::writeString(file_, host, "Notes", encodeNotes(e.notes));
}

void HostBook::forget(const std::string& host) {
    profile::deleteSection(file_, host);
}

void HostBook::forgetPassword(const std::string& host) {
    // The section is checked first, so forgetting the password of an unknown host does not create
    // a section for it.
    if (profile::sectionExists(file_, host)) profile::writeString(file_, host, "Pass", "");
}

namespace session_file {

std::filesystem::path path(const std::filesystem::path& workDir) {
    return workDir / "HOST.INI";
}

bool write(const std::filesystem::path& workDir, const SessionInfo& info) {
    const auto file = path(workDir);
    ensurePrivateFile(file);
    // One write for the whole section: each write of the file is synced to disk.
    return profile::writeSection(file, kThisSession,
                                 {{"Host", info.host},
                                  {"Logon", scramble(info.logon)},
                                  {"Password", scramble(info.password)},
                                  {"Version", info.version},
                                  {"Port", info.port},
                                  {"Access", std::to_string(static_cast<int>(info.access))}});
}

std::optional<SessionInfo> read(const std::filesystem::path& workDir) {
    const auto file = path(workDir);
    std::error_code ec;
    // Without HOST.INI there is no session; a file whose keys are missing still yields an info
    // made of the defaults.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    SessionInfo info;
    info.host = profile::getString(file, kThisSession, "Host", "", 255);
    info.logon = unscramble(profile::getString(file, kThisSession, "Logon", "", 255));
    info.password = unscramble(profile::getString(file, kThisSession, "Password", "", 255));
    info.port = profile::getString(file, kThisSession, "Port", kDefaultPort, 9);
    info.version = profile::getString(file, kThisSession, "Version", kServerVersion, 9);
    int access = profile::getInt(file, kThisSession, "Access", 3);
    // A missing Access key reads as 3, which, like any value other than 1 or 2, maps to
    // AccessLevel::None.
    info.access = access == 1 || access == 2 ? static_cast<AccessLevel>(access) : AccessLevel::None;
    return info;
}

}  // namespace session_file

ConnectOutcome checkVersion(const std::string& version) {
    if (versionNumber(version) < 400)
        return {ConnectOutcome::StayOpen, "Minimum version must be 4.0.0."};
    // Only the first characters are compared. A version whose leading character sorts below
    // kServerVersion's cancels the dialog instead of keeping it open.
    if (version[0] < kServerVersion[0])
        return {ConnectOutcome::Cancelled,
                std::string("This version of TVConfig can only connect to Tervane v") +
                    kServerVersion + " or higher."};
    return {ConnectOutcome::Accepted, {}};
}

// The socket takes 16 bits: a larger number would quietly connect to another port.
ConnectOutcome checkPort(const std::string& port) {
    long number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The whole text must parse: "8080x" stops before the x and "" does not parse, so both are
    // refused, and "65536" fails the range. The empty case never reaches port[0] because the &&
    // stops earlier.
    const bool whole = error == std::errc() && end == port.data() + port.size() && port[0] != '-';
    if (!whole || number < 1 || number > 65535) return {ConnectOutcome::StayOpen, kPortRefused};
    return {ConnectOutcome::Accepted, {}};
}

ConnectOutcome confirmConnect(const ConnectForm& form, ProgramSettings& settings, HostBook& book) {
    // An empty host returns a default outcome and changes nothing.
    if (form.host.empty()) return {};
    // The remembered host is cleared before the checks, so it stays cleared even when the dialog
    // is kept open.
    if (!form.remember) settings.setRemoteHost("");
    ConnectOutcome verdict = checkVersion(form.entry.version);
    if (verdict.verdict == ConnectOutcome::StayOpen) return verdict;
    if (ConnectOutcome port = checkPort(form.entry.port); port.verdict == ConnectOutcome::StayOpen)
        return port;

    if (form.remember) {
        settings.setRemoteHost(form.host);
        book.remember(form.host, form.entry);
    } else {
        book.forget(form.host);
    }
    // This is the version's verdict, Accepted or Cancelled; either way the host has already been
    // remembered or forgotten.
    return verdict;
}

}  // namespace tv
