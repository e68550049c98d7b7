/*
 * Starts helper programs detached from this one, so they keep running on their own: a tool beside
 * the executable, or the user's editor on a file. Each launch goes through startDetached, which
 * hands QProcess a program and an argument vector.
 */
#include "shell/external_programs.h"

#include "platform/module_loader.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tv {

namespace {

bool startDetached(const QString& program, const QStringList& arguments) {
    // An empty program name is refused here before QProcess is asked to start anything.
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

}  // namespace

bool startInstalledProgram(const char* name, const QStringList& arguments) {
    const std::filesystem::path program = executableDir() / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) return false;
    return startDetached(QString::fromStdString(program.string()), arguments);
}

bool openInTextEditor(const std::filesystem::path& file) {
    const QString path = QString::fromStdString(file.string());
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (command.isEmpty()) continue;
        const QString program = command.takeFirst();
        // Only the first variable that splits into a non-empty command is tried: if its program
        // fails to start, neither $EDITOR nor the desktop opener is tried after it.
        return startDetached(program, command << path);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace tv
