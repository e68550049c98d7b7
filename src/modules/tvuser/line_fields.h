#pragma once
// A database line cut into its fields at the separators, in one pass over the line. The lines
// are long and their fields many and short, so the line is read eight bytes at a time.
#include <cstddef>
#include <string_view>

namespace tv::tvuser {

class LineFields {
  public:
    static constexpr std::size_t kMaxFields = 50;
    static constexpr char kSeparator = '|';

    // Cuts text into exactly `count` fields (at most kMaxFields); false when it holds another
    // number of them.
    bool split(std::string_view text, std::size_t count);

    std::string_view operator[](std::size_t i) const {
        return text_.substr(begin(i), ends_[i] - begin(i));
    }
    // Where field i ends in the text.
    std::size_t end(std::size_t i) const { return ends_[i]; }
    // No '%', '#' or control byte anywhere: every field is exactly as the file writes its bytes
    // when they need no escape.
    bool plain() const { return plain_; }

  private:
    std::size_t begin(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1] + 1; }

    std::string_view text_;
    std::size_t ends_[kMaxFields];  // written by split, as far as it gets
    bool plain_ = false;
};

}  // namespace tv::tvuser
