#pragma once
// One case of a list editor's rules: what adding typed fields to a list does to its lines and
// which message it shows.
#include "shell/editable_list.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

// `message` empty: nothing may be shown.
inline void expectAdding(const ListConfig& config, const std::vector<std::string>& before,
                         const std::vector<std::string>& typed,
                         const std::vector<std::string>& after, std::string_view message) {
    ScriptedPrompter prompter;
    EditableList list(config, before);
    const EditableList::Outcome outcome = list.add(typed, prompter).outcome;
    EXPECT_EQ(list.lines(), after);
    if (message.empty()) {
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
        return;
    }
    EXPECT_EQ(outcome, EditableList::Outcome::Refused);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text, message);
}

}  // namespace tv::test
