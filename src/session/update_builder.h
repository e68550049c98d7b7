#pragma once
// Writes the directive file of an upload and the list of files that go into its archive.
#include <filesystem>
#include <string>

#include "session/pending_directives.h"
#include "session/session_mode.h"

namespace tv {

class KeyStore;

struct UpdateRequest {
    SessionMode mode = SessionMode::Update;
    AccessLevel access = AccessLevel::None;
    const PendingDirectives* pending = nullptr;
    KeyStore* files = nullptr;            // resolves file ids to paths in the work directory
    std::filesystem::path programDir;     // holds TVSTATS.INI
    std::filesystem::path workDir;        // the wildcard groups are patterns of this directory
    std::filesystem::path directiveFile;  // TVCONFIG.DIS in the work directory
};

struct UpdateBuild {
    std::string fileList;  // full paths separated by '|', the directive file first
    bool written = false;  // the directive file was written completely
};

UpdateBuild buildUpdate(const UpdateRequest& request);

// The command line a session mode writes at this access level; empty when it writes none.
std::string modeDirective(SessionMode mode, AccessLevel access);

}  // namespace tv
