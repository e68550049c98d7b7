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

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

}  // namespace tv::test
