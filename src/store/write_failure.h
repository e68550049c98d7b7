#pragma once
// The one message for settings that could not be written, shown as a Program Error.
#include <span>
#include <string>
#include <string_view>

namespace tv {

// Names the files that could not be written; with none named (empty paths name nothing) it
// still says what happened.
std::string writeFailedText(std::span<const std::string> paths);
std::string writeFailedText(std::string_view path);

}  // namespace tv
