#pragma once
// The prompter of a benchmark that expects no message box: any message ends the run with its
// text, and a question is answered No.
#include <stdexcept>
#include <string>

#include "session/prompter.h"

namespace tv::bench {

class FailingPrompter : public Prompter {
  public:
    void inform(const std::string& text) override { throw std::runtime_error(text); }
    bool ask(const std::string&) override { return false; }
    void fail(const std::string& text) override { throw std::runtime_error(text); }
};

}  // namespace tv::bench
