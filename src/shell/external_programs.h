#pragma once
// Programs the editors start and leave running: a tool installed next to this program, and the
// user's text editor. Both get an argument vector; no shell ever reads what they are given.
#include <QStringList>

#include <filesystem>

namespace tv {

// The message shown when such a program could not be started.
inline constexpr const char* kProgramNotRun =
    "External program could not be executed.  This could be because of invalid account "
    "information specified in the System Service | Network Resource Access dialog.";

// Starts the program `name` of this program's directory; false when it is not installed there
// or could not be started.
bool startInstalledProgram(const char* name, const QStringList& arguments);

// Opens the file in $VISUAL, else $EDITOR (each a command that may carry options of its own),
// else in the desktop's opener; false when none could be started.
bool openInTextEditor(const std::filesystem::path& file);

}  // namespace tv
