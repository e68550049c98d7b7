/*
 * Checks LineFilter, which shows the positions of the lines holding the typed text, ignoring case.
 * Every filter state is compared with a from-scratch search, so narrowing on typing and widening
 * on erasing must land on the same rows. line() maps a shown row to its line index, position()
 * maps back, and rescan() re-reads the lines after they change. An empty text turns the filter off
 * and shows every line.
 */
#include "shell/line_filter.h"

#include "common/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Line indices of all shown rows, in display order.
std::vector<std::size_t> shown(const LineFilter& filter) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < filter.size(); ++i) lines.push_back(filter.line(i));
    return lines;
}

// Every line that holds the text, searched from scratch.
std::vector<std::size_t> holding(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (searchNoCase(lines[i], text) != std::string::npos) found.push_back(i);
    return found;
}

TEST(LineFilter, TypingAndErasingShowWhatAFreshSearchWould) {
    // The empty last line shows while the filter is off but matches no text.
    const std::vector<std::string> lines = {"john@example.test", "*@Example.Net", "ADMIN@intra",
                                            "Exam@ple.test",     "x@y.test",      ""};
    LineFilter filter(lines);
    EXPECT_EQ(shown(filter), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    // Typing on, erasing, pasting something unrelated and clearing.
    for (const char* text :
         {"e", "ex", "exa", "EXAM", "exam@", "exa", "test", "@intra", "", "nothing", "t"}) {
        // Each text is set whole; the sequence narrows, widens, jumps to unrelated text and
        // clears, so stale rows from an earlier state would show up as a mismatch.
        filter.setText(text);
        if (*text == '\0') {
            EXPECT_FALSE(filter.active());
            EXPECT_EQ(filter.size(), lines.size());
        } else {
            EXPECT_EQ(shown(filter), holding(lines, text)) << text;
        }
    }
}

TEST(LineFilter, PositionsMapBackAndARescanSeesChangedLines) {
    std::vector<std::string> lines = {"alpha", "beta", "alphabet", "gamma"};
    LineFilter filter(lines);
    filter.setText("ALPHA");
    EXPECT_EQ(filter.position(2), std::optional<std::size_t>(1));
    EXPECT_EQ(filter.position(1), std::nullopt);
    EXPECT_EQ(filter.position(9), std::nullopt);

    lines.push_back("new alpha");
    lines[0] = "omega";
    filter.rescan();
    EXPECT_EQ(shown(filter), (std::vector<std::size_t>{2, 4}));

    filter.setText("");
    // With the filter off positions map to themselves; 5 is past the five lines.
    EXPECT_EQ(filter.position(4), std::optional<std::size_t>(4));
    EXPECT_EQ(filter.position(5), std::nullopt);
}

}  // namespace
}  // namespace tv
