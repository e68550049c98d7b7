#pragma once
// What a value source refused to store since its last commit, reported by that commit: one line
// per refusal, in the order they happened.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

class Refusals {
  public:
    void add(const std::string& line) { text_ += (text_.empty() ? "" : "\r\n") + line; }
    // A value of that field left unstored, and why.
    void refuse(std::string_view field, std::string_view why) {
        add(std::string(field) + " " + std::string(why) + ": the new value was not stored.");
    }
    void tooLong(std::string_view field, std::size_t maxLen) {
        refuse(field, "takes at most " + std::to_string(maxLen) + " characters");
    }
    void notANumber(std::string_view field, std::size_t maxDigits) {
        refuse(field, "takes a whole number of at most " + std::to_string(maxDigits) + " digits");
    }

    // Every refusal so far, and none after.
    std::string take() { return std::exchange(text_, {}); }

  private:
    std::string text_;
};

}  // namespace tv
