#pragma once
// The sheets of the editor table as the setting search sees them: which command opens each, and
// its pages with their binding tables.
#include "shell/setting_index.h"

#include <span>

namespace tv {

std::span<const SheetOutline> settingOutlines();

}  // namespace tv
