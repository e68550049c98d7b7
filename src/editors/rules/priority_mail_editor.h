#pragma once
// "Priority Mail": the header/value pairs that make the server deliver a message at once, the
// switch of that check, and the pairs that exempt a message from it ("Exceptions To Priority
// Mail", written when that dialog closes with OK).
#include "shell/binding.h"
#include "shell/bound_list_page.h"
#include "shell/editor_context.h"
#include "shell/line_list_file.h"
#include "shell/list_config.h"
#include "shell/pair_list_page.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStore;

extern const LineListFile kPriorityFile;
extern const LineListFile kPriorityExceptionsFile;

// A line "header = value", with ", (Sub-string match)" when the value may match part of the
// header's value: the header, the value and "Yes" or "No".
std::vector<std::string> splitPriorityLine(std::string_view line);
std::string joinPriorityLine(const std::vector<std::string>& fields);

ListConfig priorityListConfig();
PairListConfig priorityExceptionConfig();
std::span<const Binding> priorityMailBindings();

class PriorityMailEditor : public BoundListPage {
    Q_OBJECT

  public:
    PriorityMailEditor(Prompter& prompter, KeyStore& store, ValueSource& options);
};

class ExceptionEditor : public PairListPage {
    Q_OBJECT

  public:
    ExceptionEditor(Prompter& prompter, KeyStore& store);
};

bool openPriorityMailEditor(EditorContext& context);

}  // namespace tv
