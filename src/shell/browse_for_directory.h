#pragma once
// The folder chooser of the pages that ask for a directory.
#include <optional>
#include <string>

class QWidget;

namespace tv {

// Opens "Select Directory" at `start`; the chosen directory, or empty when cancelled.
std::string browseForDirectory(QWidget* parent, const std::string& start = {});

// Widget tests: the next browseForDirectory returns this answer instead of opening the chooser
// (an empty string plays Cancel).
void setNextDirectoryAnswer(std::optional<std::string> answer);

}  // namespace tv
