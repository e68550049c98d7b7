// The packet codec as a command, for end-to-end comparisons with other base64 programs:
//   packet_tool encode SOURCE DEST   (appends the "ENCODE ONLY" form to DEST)
//   packet_tool decode SOURCE DEST   (DEST made unique as the session does; its path printed)
#include "session/packet_codec.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "encode") == 0)
        return tv::packet::encodeFile(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        std::filesystem::path output = argv[3];
        if (!tv::packet::decodeStream(in, tv::packet::kBoundary, output)) return 1;
        std::puts(output.c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: %s encode|decode SOURCE DEST\n", argv[0]);
    return 2;
}
