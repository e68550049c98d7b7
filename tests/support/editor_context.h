#pragma once
// An editor context for opening editors in tests without the main window: a key store of the
// test's choosing, libraries of an empty home that nobody loads, no pending directives and no
// drop-down choices unless the test gives some.
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "shell/choice_source.h"
#include "shell/editor_context.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tv::test {

class FixedChoices : public ChoiceSource {
  public:
    std::vector<std::string> choices(ChoiceList list) override {
        const auto found = lists.find(list);
        return found == lists.end() ? std::vector<std::string>() : found->second;
    }
    std::map<ChoiceList, std::vector<std::string>> lists;
};

class TestEditorContext {
  public:
    TestEditorContext(KeyStore& store, Prompter& prompter,
                      const std::filesystem::path& workDir = {})
        : workDir_(workDir), libraries_(workDir), context_{nullptr,  store,      prompter,
                                                           workDir_, libraries_, pending_,
                                                           choices,  {},         {}} {}

    EditorContext& operator*() { return context_; }
    EditorContext* operator->() { return &context_; }

    FixedChoices choices;

  private:
    std::filesystem::path workDir_;
    ProgramLibraries libraries_;
    PendingDirectives pending_;
    EditorContext context_;
};

}  // namespace tv::test
