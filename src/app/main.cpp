// Entry point: the window when started without a sub-command, the command line otherwise.
#include "app/cli.h"
#include "app/gui_main.h"

int main(int argc, char** argv) {
    if (tv::isWindowInvocation(argc, argv)) return tv::runWindow(argc, argv);
    return tv::runCommandLine(argc, argv);
}
