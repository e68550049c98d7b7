// Entry point: the command line today; the window comes when the shell exists.
#include <cstdio>
#include <cstring>

#include "app/version.h"

namespace {

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tvconfig [--help] [--version]\n"
                 "\n"
                 "Remote configuration client of the Tervane mail server.\n"
                 "  --help      show this text\n"
                 "  --version   show the program version\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", tv::kProgramName, tv::kProgramVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(stdout);
            return 0;
        }
        std::fprintf(stderr, "tvconfig: unknown argument '%s'\n", argv[i]);
        printUsage(stderr);
        return 2;
    }
    std::printf("%s %s\n", tv::kProgramName, tv::kProgramVersion);
    printUsage(stdout);
    return 0;
}
