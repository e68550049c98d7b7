#include "shell/line_source.h"

#include <algorithm>
#include <memory>

namespace tv {

// The lines as last read or written: a save that would write them again leaves the file, and
// any comment in it, as it is.
LineSource lineFileSource(KeyStore& store, LineListFile file) {
    auto stored = std::make_shared<std::vector<std::string>>();
    return {[&store, file, stored] {
                *stored = file.read(store);
                return *stored;
            },
            [&store, file, stored](std::span<const std::string> lines) {
                if (std::equal(lines.begin(), lines.end(), stored->begin(), stored->end()))
                    return std::string();
                std::string error = file.write(store, lines);
                if (error.empty()) stored->assign(lines.begin(), lines.end());
                return error;
            }};
}

}  // namespace tv
