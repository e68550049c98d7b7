#pragma once
// What an editor gets when the main window opens it, and the shape of every opener: the editor
// table (command id -> opener) is the one place that joins commands to editors.
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace tv {

class ChoiceSource;
class KeyStore;
class PendingDirectives;
class ProgramLibraries;
class Prompter;

struct EditorContext {
    QWidget* parent;
    KeyStore& store;
    Prompter& prompter;
    const std::filesystem::path& workDir;
    ProgramLibraries& libraries;
    PendingDirectives& pending;
    ChoiceSource& choices;  // fills the drop-downs that list domains, lists or accounts
    std::string selection;  // the selected "Tools" item (gateway, list or catalog name)
    // Runs a command of the main window as its menu does: false when it is not enabled. Empty
    // when the editor is opened without a main window.
    std::function<bool(int)> runCommand;
};

// Runs the editor; true when it closed with OK (the configuration has changed).
using EditorOpener = std::function<bool(EditorContext&)>;

struct EditorRow {
    int command;
    bool (*open)(EditorContext&);
    // The editor makes something new (an account): its OK adds to the configuration even
    // unchanged, so only its Cancel leaves every file as it was.
    bool creates = false;
};

}  // namespace tv
