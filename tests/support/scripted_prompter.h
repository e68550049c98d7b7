#pragma once
// A Prompter for tests: records every message and plays queued answers to questions.
#include <deque>
#include <string>
#include <vector>

#include "session/prompter.h"

namespace tv::test {

class ScriptedPrompter : public Prompter {
  public:
    struct Shown {
        std::string caption;
        std::string text;
    };

    void inform(const std::string& text) override { shown.push_back({kCaptionInformation, text}); }
    void fail(const std::string& text) override { shown.push_back({kCaptionError, text}); }
    bool ask(const std::string& text) override {
        shown.push_back({kCaptionQuestion, text});
        if (answers.empty()) return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // The next of `choices`, -1 (closed) when none is queued.
    int choose(const std::string& text, const std::vector<std::string>& buttons) override {
        shown.push_back({kCaptionQuestion, text});
        offered = buttons;
        if (choices.empty()) return -1;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<int> choices;
    std::vector<std::string> offered;  // the buttons of the last choice
};

}  // namespace tv::test
