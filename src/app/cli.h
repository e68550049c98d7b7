#pragma once
// The command line: download, update and server commands without the window.

namespace tv {

// Runs the command line; the process exit status.
int runCommandLine(int argc, char** argv);

}  // namespace tv
