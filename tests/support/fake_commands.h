#pragma once
// The main window's commands as an editor sees them, for editors opened without the window:
// every command is enabled, each run is recorded and does what the test gives it to do.
#include "shell/editor_context.h"

#include <functional>
#include <vector>

namespace tv::test {

class FakeCommands : public CommandRunner {
  public:
    bool isCommandEnabled(int) const override { return true; }
    bool runCommand(int command) override {
        ran.push_back(command);
        return !run || run(command);
    }

    std::function<bool(int)> run;  // what a command does; nothing: it succeeds doing nothing
    std::vector<int> ran;
};

}  // namespace tv::test
