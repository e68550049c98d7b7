#include "shell/line_source.h"

namespace tv {

LineSource lineFileSource(KeyStore& store, LineListFile file) {
    return {
        [&store, file] { return file.read(store); },
        [&store, file](std::span<const std::string> lines) { return file.write(store, lines); }};
}

}  // namespace tv
