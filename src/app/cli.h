#pragma once
// The command line: download, update and server commands without the window.

namespace tv {

// True when arguments are given: the command line handles them; none starts the window.
bool isCommandLine(int argc);

// Runs the command line; the process exit status.
int runCommandLine(int argc, char** argv);

}  // namespace tv
