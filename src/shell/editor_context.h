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

// The main window's commands, for editors that start others (a "&New" beside a drop-down).
class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    virtual bool isCommandEnabled(int command) const = 0;
    // Runs the command when it is enabled; false when it is not.
    virtual bool runCommand(int command) = 0;
};

struct EditorContext {
    QWidget* parent;
    KeyStore& store;
    Prompter& prompter;
    const std::filesystem::path& workDir;
    ProgramLibraries& libraries;
    PendingDirectives& pending;
    ChoiceSource& choices;  // fills the drop-downs that list domains, lists or accounts
    std::string selection;  // the selected "Tools" item (gateway, list or catalog name)
    // Told the domain of each account an editor added: the main window regenerates that
    // domain's Everyone list.
    std::function<void(const std::string& domain)> accountAdded = {};
    CommandRunner* commands = nullptr;  // none where an editor runs on its own (tests)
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
