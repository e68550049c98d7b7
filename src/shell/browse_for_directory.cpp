/*
 * Offers the toolkit's dialogs for choosing a directory, a file to read or a file to write, and
 * returns the chosen name. Each chooser first takes a pending answer set by setNextDirectoryAnswer
 * and returns it without opening a dialog. That answer is consumed by whichever chooser runs next,
 * so one answer serves one call. Directory and read-file names come back as CP1252 text, while
 * save and open paths use the system's file-name encoding.
 */
#include "shell/browse_for_directory.h"

#include "shell/qt_text.h"

#include <QFile>
#include <QFileDialog>

#include <utility>

namespace tv {

namespace {

// One slot shared by all four choosers; the function-local static is created on first use.
std::optional<std::string>& nextAnswer() {
    static std::optional<std::string> answer;
    return answer;
}

}  // namespace

std::string browseForDirectory(QWidget* parent, const std::string& start) {
    // std::exchange empties the slot while reading it, so a set answer is returned once and the
    // next call opens the dialog again.
    if (std::optional<std::string> answer = std::exchange(nextAnswer(), std::nullopt))
        return *answer;
    return toCp1252(QFileDialog::getExistingDirectory(parent, QStringLiteral("Select Directory"),
                                                      toQString(start)));
}

std::string browseForFile(QWidget* parent, const QString& title, const QString& start,
                          const QString& filters) {
    if (std::optional<std::string> answer = std::exchange(nextAnswer(), std::nullopt))
        return *answer;
    return toCp1252(QFileDialog::getOpenFileName(parent, title, start, filters));
}

std::filesystem::path browseForSaveFile(QWidget* parent, const QString& title) {
    if (std::optional<std::string> answer = std::exchange(nextAnswer(), std::nullopt))
        return *answer;
    // A local file: its name keeps the system's encoding.
    return QFile::encodeName(QFileDialog::getSaveFileName(parent, title)).toStdString();
}

std::filesystem::path browseForOpenFile(QWidget* parent, const QString& title,
                                        const QString& filters) {
    if (std::optional<std::string> answer = std::exchange(nextAnswer(), std::nullopt))
        return *answer;
    return QFile::encodeName(QFileDialog::getOpenFileName(parent, title, {}, filters))
        .toStdString();
}

// Passing nullopt withdraws a pending answer.
void setNextDirectoryAnswer(std::optional<std::string> answer) {
    nextAnswer() = std::move(answer);
}

}  // namespace tv
