#pragma once
// The lines a list page shows while its filter box holds text: those that contain the text,
// ignoring case, in list order. Typing on narrows the rows already shown instead of
// searching the whole list again.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class LineFilter {
  public:
    explicit LineFilter(const std::vector<std::string>& lines) : lines_(lines) {}

    void setText(std::string text);
    // The lines changed: search them all again.
    void rescan();

    bool active() const { return !text_.empty(); }
    std::size_t size() const { return active() ? shown_.size() : lines_.size(); }
    // The line shown at a position, and the position of a line when it is shown.
    std::size_t line(std::size_t shown) const { return active() ? shown_[shown] : shown; }
    std::optional<std::size_t> position(std::size_t line) const;

  private:
    const std::vector<std::string>& lines_;
    std::string text_;
    std::vector<std::size_t> shown_;  // ascending; kept only while active
};

}  // namespace tv
