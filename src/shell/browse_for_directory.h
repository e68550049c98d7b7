#pragma once
// The choosers of a directory or a file to read or write.
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace tv {

// Opens "Select Directory" at `start`; the chosen directory, or empty when cancelled.
std::string browseForDirectory(QWidget* parent, const std::string& start = {});

// Opens a chooser of a file to read, titled `title`, at `start`, offering the toolkit's
// `filters`; the chosen file, or empty when cancelled.
std::string browseForFile(QWidget* parent, const QString& title, const QString& start,
                          const QString& filters);

// Opens a chooser of a file to write, titled `title`; the chosen file, or empty when cancelled.
std::filesystem::path browseForSaveFile(QWidget* parent, const QString& title);
// The same for a local file to read, offering the filters ("Name (*.a *.b);;Other (*.c)").
std::filesystem::path browseForOpenFile(QWidget* parent, const QString& title,
                                        const QString& filters);

// Widget tests: the next chooser of this file returns this answer
// instead of opening the chooser (an empty string plays Cancel).
void setNextDirectoryAnswer(std::optional<std::string> answer);

}  // namespace tv
