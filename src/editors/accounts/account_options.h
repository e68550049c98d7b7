#pragma once
// "Options": the account editor's page of the account's own switches, each a flag of the record.
#include "shell/binding.h"

#include <span>

namespace tv {

std::span<const Binding> optionsBindings();

}  // namespace tv
