#pragma once
// Every message box of the program goes through this interface: the window implements it with
// modal boxes, the command line prints, tests script the answers.
#include <string>

namespace tv {

inline constexpr const char* kCaptionInformation = "Program Information";
inline constexpr const char* kCaptionQuestion = "Program Question";
inline constexpr const char* kCaptionError = "Program Error";

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void inform(const std::string& text) = 0;  // "Program Information"
    virtual bool ask(const std::string& text) = 0;     // "Program Question", true for Yes
    virtual void fail(const std::string& text) = 0;    // "Program Error"
};

}  // namespace tv
