#pragma once
// Where a list page's lines come from and go to: a data file, numbered keys, a record field.
#include "shell/line_list_file.h"
#include "store/key_store.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tv {

struct LineSource {
    std::function<std::vector<std::string>()> load;
    // Returns what went wrong, empty when the lines were stored.
    std::function<std::string(std::span<const std::string>)> save;
};

// A data file of the work directory with its editor's comment header. Lines saved as they were
// loaded are not written again.
LineSource lineFileSource(KeyStore& store, LineListFile file);

}  // namespace tv
