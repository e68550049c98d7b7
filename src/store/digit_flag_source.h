#pragma once
// A value source for flags that their file keeps as "1" and "0" (the switches of a schedule
// file): they read as they stand, since "1" reads as set, and a flag is written as "1" or "0"
// instead of "Yes" or "No". Every other field goes to the keeper as it is.
#include "store/value_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class DigitFlagSource : public ValueSource {
  public:
    // `flags` names the fields kept as digits.
    DigitFlagSource(ValueSource& keeper, std::vector<std::string_view> flags)
        : keeper_(keeper), flags_(std::move(flags)) {}

    std::string read(const FieldRef& field) override { return keeper_.read(field); }
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override { return keeper_.commit(); }

  private:
    ValueSource& keeper_;
    std::vector<std::string_view> flags_;
};

}  // namespace tv
