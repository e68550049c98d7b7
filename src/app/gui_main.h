#pragma once
// The window program: started without a sub-command, with the window's own options only.

namespace tv {

// True when the arguments are empty or only the window's options (--home, --connect-*,
// --no-splash).
bool isWindowInvocation(int argc, char** argv);

// Runs the window program; the process exit status.
int runWindow(int argc, char** argv);

}  // namespace tv
