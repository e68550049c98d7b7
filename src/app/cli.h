#pragma once
// The command line: download, update, server commands and settings without the window.
#include <string>

namespace tv {

// Exit statuses of the program, as --help lists them.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1,  // anything not listed below: files, libraries, nothing downloaded yet
    kExitUsage = 2,
    kExitLogonRefused = 3,
    kExitConflict = 3,  // update: the server changed what this copy changed too
    kExitNetworkFailure = 4,
    kExitServerRefused = 5,
};

// Runs the command line; the process exit status.
int runCommandLine(int argc, char** argv);

// Prints a problem with the arguments in one line and where the usage is; kExitUsage.
int usageError(const std::string& what);

}  // namespace tv
