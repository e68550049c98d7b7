/*
 * Builds what a simulated logon downloads. It makes a fresh TVCONFIG.DIS from the site's main INI
 * and public-folder file, then zips it together with every other regular site file and
 * text-encodes the archive in the scratch directory. downloadDirectives only reads the site.
 * buildPacket must write the directive file first, because it heads the zip list.
 */
#include "tools/tvserver-sim/site_packet.h"

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "session/packet_codec.h"
#include "session/packet_zip.h"
#include "tools/tvserver-sim/site_files.h"

namespace tv::sim {

namespace fs = std::filesystem;

namespace {

// Copies a section's entries under a "[section]" header with CR LF line ends. A missing section
// leaves just the header.
void appendSection(const fs::path& ini, std::string_view section, std::string& out) {
    out += "[" + std::string(section) + "]\r\n";
    for (const profile::Entry& entry : profile::readSection(ini, section))
        out += profile::entryLine(entry) + "\r\n";
}

}  // namespace

std::string downloadDirectives(const fs::path& site, AccessLevel level) {
    const fs::path mainIni = findNoCase(site, kMainIni);
    const std::string domain = profile::getString(mainIni, "Domain", "DomainName", {}, 127);
    std::string out;
    out += level == AccessLevel::Administrator ? "+ACCESS ADMINISTRATOR\r\n"
                                               : "+ACCESS SUPERVISOR\r\n";
    out += "+DOMAIN " + domain + "\r\n";
    out += "+DISPLAY Tervane configuration port of " + domain + " (simulated)\r\n";
    const fs::path folders = findNoCase(site, kPublicFoldersFile);
    // Each section of the public-folder file becomes one directive line. The description is
    // appended after a comma only when present.
    for (const std::string& name : profile::sectionNames(folders)) {
        const std::string description = profile::getString(folders, name, "Description");
        out += "+PUBLIC_FOLDER " + name;
        if (!description.empty()) out += ", " + description;
        out += "\r\n";
    }
    if (level == AccessLevel::Supervisor) {
        appendSection(mainIni, "Templates", out);
        appendSection(mainIni, "Domain", out);
    }
    return out;
}

std::string buildPacket(const fs::path& site, AccessLevel level, const fs::path& scratch,
                        bool corrupt, fs::path& text) {
    const fs::path directives = scratch / kDirectiveFile;
    if (std::string error = replaceFileAtomically(directives, downloadDirectives(site, level));
        !error.empty())
        return error;

    // The site's own TVCONFIG.DIS, if any, is left out: the one made for this logon replaces it.
    // So is the record of applied directives, which is the simulator's and no configuration, and
    // names the file list cannot express.
    std::string fileList = directives.string();
    // '|' separates the entries of the zip list, so names containing it or a wildcard character
    // cannot be listed and are skipped.
    for (const std::string& name : regularFiles(site)) {
        if (equalsNoCase(name, kDirectiveFile) || name == kDirectivesLog ||
            name.find_first_of("|*?") != std::string::npos)
            continue;
        fileList += "|" + (site / name).string();
    }
    const fs::path zip = scratch / "Packet.zip";
    // A file deleted meanwhile is simply left out.
    if (const int result = packet::zipFiles(fileList, zip);
        result != packet::kZipOk && result != packet::kZipOkWithWarnings)
        return "cannot zip the site, err: " + std::to_string(result);
    std::error_code ec;
    // Halving a 1000-byte archive to 500 leaves a packet whose zip is truncated, to exercise the
    // client's error path.
    if (corrupt) fs::resize_file(zip, fs::file_size(zip, ec) / 2, ec);
    text = scratch / "Packet.txt";
    fs::remove(text, ec);  // the encoder appends
    // The empty return signals success, and text now names the encoded packet.
    if (!packet::encodeFile(zip, text)) return "cannot encode " + zip.string();
    return {};
}

}  // namespace tv::sim
