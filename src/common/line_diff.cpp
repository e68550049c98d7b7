/*
 * Computes line hunks. diffLines strips the lines the two texts share at the start and at the end.
 * It hands the middle to middleHunks, which runs the greedy forward search round by round and
 * stores every round's reaches. It then walks from the end back to the start to recover each
 * removed or added line, and merges the adjacent ones into hunks shifted by the stripped head.
 * splitLines gives the views the diff compares, so the original text must outlive them.
 */
#include "common/line_diff.h"

#include <algorithm>

namespace tv {
namespace {

using Lines = std::span<const std::string_view>;

// Myers' greedy search. Round d keeps its furthest reach on each diagonal k in [-d, d], so that
// the path can be walked back from the end.
std::vector<DiffHunk> middleHunks(Lines a, Lines b, std::size_t offset, std::size_t maxEdit) {
    using Index = std::ptrdiff_t;
    const auto n = static_cast<Index>(a.size());
    const auto m = static_cast<Index>(b.size());
    // No path needs more than n + m edits, so the rounds stop there even when maxEdit is larger.
    const Index limit = std::min<Index>(n + m, static_cast<Index>(maxEdit));
    std::vector<std::vector<Index>> rounds;  // rounds[d][k + d]
    auto reach = [&](Index d, Index k) {
        return rounds[static_cast<std::size_t>(d)][static_cast<std::size_t>(k + d)];
    };
    // Whether the path into diagonal k in round d comes down (an added line) from k + 1.
    auto fromAbove = [&](Index d, Index k) {
        // On the edge diagonals there is only one neighbour. Elsewhere the neighbour that reached
        // further wins, and a tie goes to k - 1, a removed line.
        return k == -d || (k != d && reach(d - 1, k - 1) < reach(d - 1, k + 1));
    };
    Index found = -1;
    for (Index d = 0; d <= limit && found < 0; ++d) {
        rounds.emplace_back(static_cast<std::size_t>(2 * d + 1));
        for (Index k = -d; k <= d; k += 2) {
            // Coming down keeps x and adds a line of b; coming from k - 1 moves x one on, removing
            // a line of a.
            Index x = d == 0 ? 0 : fromAbove(d, k) ? reach(d - 1, k + 1) : reach(d - 1, k - 1) + 1;
            Index y = x - k;
            while (x < n && y < m &&
                   a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)])
                ++x, ++y;
            rounds.back()[static_cast<std::size_t>(k + d)] = x;
            // The search stops at the first round that reaches both ends, so found is the least
            // number of edits.
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    // Past the limit, the whole middle is replaced: with 3 old and 5 new lines after a head of 2,
    // this gives {2, 3, 2, 5}.
    if (found < 0) return {DiffHunk{offset, a.size(), offset, b.size()}};

    // Back from the end: each round is one removed or added line, after a run of equal ones.
    struct Step {
        Index x, y;
        bool removed;
    };
    std::vector<Step> steps;
    Index x = n, y = m;
    for (Index d = found; d > 0; --d) {
        const Index k = x - y;
        const bool down = fromAbove(d, k);
        const Index prevK = down ? k + 1 : k - 1;
        // x and y become the end of the previous round's run of equal lines, which is where this
        // round's edit starts.
        x = reach(d - 1, prevK);
        y = x - prevK;
        steps.push_back({x, y, !down});
    }
    std::reverse(steps.begin(), steps.end());

    std::vector<DiffHunk> hunks;
    for (const Step& s : steps) {
        const auto ox = static_cast<std::size_t>(s.x) + offset;
        const auto oy = static_cast<std::size_t>(s.y) + offset;
        DiffHunk* last = hunks.empty() ? nullptr : &hunks.back();
        // A step joins the last hunk only when it starts where that hunk ends in both texts. A
        // removal at (3, 3) makes {3, 1, 3, 0}; an addition at (4, 3) then extends it to {3, 1, 3,
        // 1}.
        if (!last || last->oldStart + last->oldCount != ox || last->newStart + last->newCount != oy)
            last = &hunks.emplace_back(DiffHunk{ox, 0, oy, 0});
        ++(s.removed ? last->oldCount : last->newCount);
    }
    return hunks;
}

}  // namespace

std::vector<DiffHunk> diffLines(Lines before, Lines after, std::size_t maxEdit) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    // The tail is bounded by what the head left, so the two never claim the same line. For "a b a"
    // against "a", the head is 1 and the tail 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (head == before.size() && head == after.size()) return {};
    return middleHunks(before.subspan(head, before.size() - head - tail),
                       after.subspan(head, after.size() - head - tail), head, maxEdit);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF ends one line, not two: "a\r\nb" gives "a" and "b", while "\n\n" gives two empty
        // lines.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A trailing line end adds no empty last line: "a\n" is one line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace tv
