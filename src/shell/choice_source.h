#pragma once
// What fills the drop-downs that offer parts of the configuration: the domains, the mailing
// lists, the accounts or the storage formats of the work directory.
#include "shell/binding.h"

#include <string>
#include <vector>

namespace tv {

class ChoiceSource {
  public:
    virtual ~ChoiceSource() = default;
    // The entries in the order the drop-down shows them.
    virtual std::vector<std::string> choices(ChoiceList list) = 0;
};

}  // namespace tv
