#pragma once
// The choosers of the pages that ask for a directory or a file.
#include <optional>
#include <string>

class QWidget;

namespace tv {

// Opens "Select Directory" at `start`; the chosen directory, or empty when cancelled.
std::string browseForDirectory(QWidget* parent, const std::string& start = {});

// Opens "Select File" at `start`; the chosen file, or empty when cancelled.
std::string browseForFile(QWidget* parent, const std::string& start = {});

// Widget tests: the next browseForDirectory or browseForFile returns this answer instead of opening
// the chooser (an empty string plays Cancel).
void setNextDirectoryAnswer(std::optional<std::string> answer);

}  // namespace tv
