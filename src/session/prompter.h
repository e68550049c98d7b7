#pragma once
// Every message box of the program goes through this interface: the window implements it with
// modal boxes, the command line prints, tests script the answers.
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* kCaptionInformation = "Program Information";
inline constexpr const char* kCaptionQuestion = "Program Question";
inline constexpr const char* kCaptionError = "Program Error";

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void inform(const std::string& text) = 0;  // "Program Information"
    virtual bool ask(const std::string& text) = 0;     // "Program Question", true for Yes
    // As ask, with No as the default button: for a Yes that risks something.
    virtual bool askDefaultNo(const std::string& text) { return ask(text); }
    virtual void fail(const std::string& text) = 0;  // "Program Error"
    // "Program Question" with buttons of its own: the index of the one pressed, or -1 when the
    // box was closed. A prompter that cannot offer buttons answers as if it had been closed.
    virtual int choose(const std::string& /*text*/, const std::vector<std::string>& /*buttons*/) {
        return -1;
    }
};

}  // namespace tv
