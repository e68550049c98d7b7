#pragma once
// The pages of "Miscellaneous Options": server switches that belong to no other editor. Every
// value lives in the main settings file; the list pruner's two keys are reached through their
// own file id.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "store/flag_choice_source.h"

#include <span>
#include <vector>

namespace tv {

// When MultiFetch mail is collected: one choice over the three flags of [MultiFetch].
inline constexpr FieldRef kMultiFetchCollection{FieldSource::Derived, 0, "Collection",
                                                "AlwaysCheck", 16};
std::vector<FlagChoice> multiFetchFlags();

// Each page's controls, in the order it shows them.
std::span<const Binding> miscOptionsBindings();  // "Misc"
std::span<const Binding> miscHeadersBindings();
std::span<const Binding> miscFixesBindings();
std::span<const Binding> miscServersBindings();
std::span<const Binding> miscDiskBindings();
std::span<const Binding> miscSystemBindings();
std::span<const Binding> miscMultiFetchBindings();
std::span<const Binding> miscGuiBindings();

// The list header must be a header with its value ("Name: value").
bool miscHeadersRules(BindingRecord& record, Prompter& prompter);
// The system alias is a bare mailbox, the attachment extension starts with '.', and an empty
// character set becomes "US-ASCII".
bool miscSystemRules(BindingRecord& record, Prompter& prompter);

}  // namespace tv
