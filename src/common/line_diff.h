#pragma once
// The shortest edit between two sequences of lines, as runs of removed and added lines.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tv {

// Lines [oldStart, oldStart + oldCount) of the old text became lines
// [newStart, newStart + newCount) of the new one (0-based; a count may be 0).
struct DiffHunk {
    std::size_t oldStart = 0;
    std::size_t oldCount = 0;
    std::size_t newStart = 0;
    std::size_t newCount = 0;
    bool operator==(const DiffHunk&) const = default;
};

// Hunks in order, none when the sequences are equal. Lines common to both ends are matched
// first; in between, an edit longer than maxEdit lines is given as one hunk that replaces the
// whole middle, so that two unrelated large files cost no more than reading them.
std::vector<DiffHunk> diffLines(std::span<const std::string_view> before,
                                std::span<const std::string_view> after,
                                std::size_t maxEdit = 1000);

// The lines of a text: LF, CR LF and a CR alone end a line; a last line without an end counts.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace tv
