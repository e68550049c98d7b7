#pragma once
// The buttons of a page's actions, in a row or each beside the control it names: a click takes
// the controls into the record, runs the action and shows the record again.
#include "session/prompter.h"
#include "shell/binding_record.h"
#include "shell/bound_controls.h"

#include <functional>
#include <span>

class QHBoxLayout;
class QWidget;

namespace tv {

class CommandRunner;

// A button that runs a command of the main window, the path its menu entry takes (the command
// marks the configuration changed itself); offered where a main window runs the editor and the
// command is enabled.
PageAction commandAction(std::string_view label, CommandRunner* commands, int command);

// The actions must outlive the buttons. `storedAtOnce` runs after an action that stored settings.
QHBoxLayout* pageActionRow(QWidget& page, std::span<const PageAction> actions,
                           const BoundControls& controls, BindingRecord& record, Prompter& prompter,
                           std::function<void()> storedAtOnce);

}  // namespace tv
