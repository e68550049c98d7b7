#pragma once
// "export" and "import hosts" on the command line: what the editors hold written to files that
// their imports read back (accounts, list members) or that people's tools read (comma-separated
// tables), and the host book carried from one home to another.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tv {

class KeyStore;
class ProgramLibraries;

// The usage lines of the two commands.
extern const char* const kTransferUsage;

struct TransferRequest {
    bool import = false;  // "import"; else "export"
    std::string what;     // "accounts", "members", "hosts", or a table's name
    std::string list;     // members: the list's address
    std::filesystem::path file;
    std::string domain;  // accounts: only this domain's; empty for every domain
    bool withPasswords = false;
};

// The request the words and options make; nothing after printing what is wrong with them.
std::optional<TransferRequest> transferRequest(bool import, std::span<const std::string> words,
                                               const std::optional<std::string>& domain,
                                               bool withPasswords);

// Whether the request reads the host book of the home rather than the work directory.
inline bool isHostBookTransfer(const TransferRequest& request) {
    return request.what == "hosts";
}

// Each prints what it wrote or what it could not, and returns the exit status: kExitFailed when
// a file could not be read or written, or when something was left out.
int transferHostBook(const TransferRequest& request, const std::filesystem::path& home);
int exportFromWorkDir(const TransferRequest& request, ProgramLibraries& libraries, KeyStore& store);

}  // namespace tv
