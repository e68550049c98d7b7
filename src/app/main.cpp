// Entry point: the command line when a sub-command is given, else the window.
#include <cstdio>

#include "app/cli.h"

int main(int argc, char** argv) {
    if (tv::isCommandLine(argc)) return tv::runCommandLine(argc, argv);
    // The window arrives with the shell; until then the usage is the whole story.
    char help[] = "--help";
    char* args[] = {argv[0], help, nullptr};
    return tv::runCommandLine(2, args);
}
