#pragma once
// A value source over the positions of one stored flag string ("YYNNNYNY..."): each bound flag
// is one letter of a setting that another source keeps. Positions that no binding names and
// letters past the last one are written back as they were read, and a position that already
// reads as written keeps its letter, so that only what the page changed differs.
#include "store/value_source.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Whether the flag at `position` is set (Y or y); a string too short to reach it says no.
bool holdsYes(std::string_view text, std::size_t position);

class FlagStringSource : public ValueSource {
  public:
    using PositionOf = std::function<std::size_t(const FieldRef& flag)>;

    // `string` is kept by `keeper`; an empty or missing string reads as its default.
    FlagStringSource(ValueSource& keeper, FieldRef string, PositionOf positionOf)
        : keeper_(keeper), string_(string), positionOf_(std::move(positionOf)) {}

    // "Yes" where the position holds Y or y, "No" otherwise, also past the string's end.
    std::string read(const FieldRef& flag) override;
    // A Y past the end first fills the gap with N.
    void write(const FieldRef& flag, std::string_view value) override;
    // Hands a changed string to the keeper and commits it.
    std::string commit() override;

  private:
    std::string& text();

    ValueSource& keeper_;
    FieldRef string_;
    PositionOf positionOf_;
    std::optional<std::string> text_;
    bool changed_ = false;
};

}  // namespace tv
