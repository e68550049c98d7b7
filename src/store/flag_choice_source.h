#pragma once
// A value source that shows several stored flags, of which at most one is set, as one choice
// (a radio group over keys of their own): the choice reads as the value of the first flag that
// is set, or as its default when none is, and writing a value sets that value's flag and clears
// the others. Every other field goes to the keeper as it is.
#include "store/value_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct FlagChoice {
    std::string_view value;
    FieldRef flag;
};

class FlagChoiceSource : public ValueSource {
  public:
    // `choice` is a Derived field; its default is the value of "no flag set".
    FlagChoiceSource(ValueSource& keeper, FieldRef choice, std::vector<FlagChoice> flags)
        : keeper_(keeper), choice_(choice), flags_(std::move(flags)) {}

    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override { return keeper_.commit(); }

  private:
    bool isChoice(const FieldRef& field) const;

    ValueSource& keeper_;
    FieldRef choice_;
    std::vector<FlagChoice> flags_;
};

}  // namespace tv
