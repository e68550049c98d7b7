/*
 * Maps one Derived choice onto several flag fields of the keeper, checked and written in the order
 * the flags were given.
 */
#include "store/flag_choice_source.h"

#include "platform/profile.h"

namespace tv {

bool FlagChoiceSource::isChoice(const FieldRef& field) const {
    return field.source == FieldSource::Derived && field.name == choice_.name;
}

std::string FlagChoiceSource::read(const FieldRef& field) {
    if (!isChoice(field)) return keeper_.read(field);
    // When more than one flag is set, the first one in list order decides the choice.
    for (const FlagChoice& c : flags_)
        if (isYes(keeper_.read(c.flag))) return std::string(c.value);
    return std::string(choice_.def);
}

void FlagChoiceSource::write(const FieldRef& field, std::string_view value) {
    if (!isChoice(field)) {
        keeper_.write(field, value);
        return;
    }
    // Every flag is written, and only the one whose value matches is set. A value matching none
    // clears them all, and the choice then reads as its default.
    for (const FlagChoice& c : flags_) keeper_.write(c.flag, c.value == value ? "Yes" : "No");
}

}  // namespace tv
