// Three-way merges of INI files, line files and the account database: what each side changed
// is kept, what both changed differently is a conflict settled by a choice, and the result
// keeps the form of ours.
#include "store/three_way_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::merge {
namespace {

using Texts = std::vector<std::string>;  // what one conflict shows: where, base, ours, theirs

// shown renders each side for display, so secret fields appear as placeholders such as "(secret)"
// instead of their values.
Texts described(const Conflict& c) {
    return {c.where, shown(c, c.base), shown(c, c.ours), shown(c, c.theirs)};
}

// merged is the result with empty Choices, which keeps ours on every conflict. theirsChosen is
// checked only when conflicts is non-empty.
struct Case {
    const char* name;
    std::string base, ours, theirs;
    std::string merged;  // conflicts keeping ours
    std::vector<Texts> conflicts;
    std::string theirsChosen = {};  // when there are conflicts: every one settled for theirs
};

using MergeFn = Result (*)(std::string_view, std::string_view, std::string_view, Choices);

// Runs the merge twice: first with no choices, then with Theirs for every conflict. The second run
// assumes the merge reports the same conflicts, in the same order, from the same inputs.
void check(const Case& c, MergeFn fn) {
    SCOPED_TRACE(c.name);
    const Result r = fn(c.base, c.ours, c.theirs, {});
    EXPECT_EQ(r.text, c.merged);
    std::vector<Texts> found;
    for (const Conflict& conflict : r.conflicts) found.push_back(described(conflict));
    EXPECT_EQ(found, c.conflicts);
    if (!c.conflicts.empty()) {
        // The number of choices comes from the conflicts found in the first run.
        const std::vector<Side> theirs(r.conflicts.size(), Side::Theirs);
        EXPECT_EQ(fn(c.base, c.ours, c.theirs, theirs).text, c.theirsChosen);
    }
}

// Treats any key spelled exactly "Password", in any section, as secret; the comparison here is
// case-sensitive.
Result ini(std::string_view b, std::string_view o, std::string_view t, Choices c) {
    return mergeIni(b, o, t, c,
                    [](std::string_view, std::string_view key) { return key == "Password"; });
}

TEST(ThreeWayMerge, IniFilesKeyByKey) {
    // Conflicts are named "[section] key", and a deleted side shows "(none)". Section and key
    // names match regardless of case, and spaces around "=" are ignored, so "[a] X = 2" equals
    // "[A] x=2". The merged text keeps ours' spelling, comments, order and line breaks, and
    // inserts keys that only theirs added after ours' last key in the section.
    const Case cases[] = {
        {"different keys",
         "[A]\r\nx=1\r\ny=1\r\n",
         "[A]\r\nx=2\r\ny=1\r\n",
         "[A]\r\nx=1\r\ny=3\r\n",
         "[A]\r\nx=2\r\ny=3\r\n",
         {}},
        {"same key",
         "[A]\nx=1\n",
         "[A]\nx=2\n",
         "[A]\nx=3\n",
         "[A]\nx=2\n",
         {{"[A] x", "1", "2", "3"}},
         "[A]\nx=3\n"},
        {"identical change, names in another case",
         "[A]\nx=1\n",
         "[A]\nx=2\n",
         "[a]\nX = 2\n",
         "[A]\nx=2\n",
         {}},
        {"deleted on one side, unchanged on the other",
         "[A]\nx=1\ny=1\n",
         "[A]\ny=1\n",
         "[A]\nx=1\ny=2\n",
         "[A]\ny=2\n",
         {}},
        {"deleted on one side, changed on the other",
         "[A]\nx=1\n",
         "[A]\n",
         "[A]\nx=5\n",
         "[A]\n",
         {{"[A] x", "1", "(none)", "5"}},
         "[A]\nx=5\n"},
        {"sections added on both sides",
         "[A]\nx=1\n",
         "[A]\nx=1\n[N]\na=1\nb=1\n",
         "[A]\nx=1\n[N]\nb=1\nc=1\n",
         "[A]\nx=1\n[N]\na=1\nb=1\nc=1\n",
         {}},
        {"a key theirs added goes after ours' last key, before the gap",
         "[A]\r\nx=1\r\n\r\n[B]\r\n",
         "[A]\r\nx=1\r\n\r\n[B]\r\n",
         "[A]\r\nx=1\r\nz=9\r\n\r\n[B]\r\n",
         "[A]\r\nx=1\r\nz=9\r\n\r\n[B]\r\n",
         {}},
        {"a section theirs deleted that ours left alone goes",
         "[A]\nx=1\n[B]\ny=1\n",
         "[A]\nx=2\n[B]\ny=1\n",
         "[A]\nx=1\n",
         "[A]\nx=2\n",
         {}},
        {"a section ours deleted keeps what theirs changed, on a choice",
         "[A]\nx=1\n[B]\ny=1\n",
         "[A]\nx=1\n",
         "[A]\nx=1\n[B]\ny=2\n",
         "[A]\nx=1\n",
         {{"[B] y", "1", "(none)", "2"}},
         "[A]\nx=1\n[B]\ny=2\n"},
        {"comments and order of ours, CR LF kept",
         "; c\r\n[A]\r\nx=1\r\n",
         "; c\r\n[A]\r\n; mine\r\nx=1\r\n",
         "; c\r\n[A]\r\nx=2\n",
         "; c\r\n[A]\r\n; mine\r\nx=2\r\n",
         {}},
        {"secrets are never shown",
         "[A]\nPassword=AAA\n",
         "[A]\nPassword=BBB\n",
         "[A]\nPassword=CCC\n",
         "[A]\nPassword=BBB\n",
         {{"[A] Password", "(secret)", "(secret changed)", "(secret changed)"}},
         "[A]\nPassword=CCC\n"},
    };
    for (const Case& c : cases) check(c, ini);
}

TEST(ThreeWayMerge, LineFilesInOrder) {
    const Case cases[] = {
        {"interleaved edits",
         "a\r\nb\r\nc\r\nd\r\ne\r\n",
         "a\r\nB\r\nc\r\nd\r\ne\r\n",
         "a\r\nb\r\nc\r\nD\r\ne\r\nf\r\n",
         "a\r\nB\r\nc\r\nD\r\ne\r\nf\r\n",
         {}},
        {"lines added at the end on both sides",
         "# list\na\n",
         "# list\na\nx\n",
         "# list\na\ny\nx\n",
         "# list\na\nx\ny\n",
         {}},
        {"one line changed differently",
         "a\nb\nc\n",
         "a\nB1\nc\n",
         "a\nB2\nc\n",
         "a\nB1\nc\n",
         {{"line 2", "b", "B1", "B2"}},
         "a\nB2\nc\n"},
        {"a run changed against a deletion",
         "a\nb\nc\nd\n",
         "a\nX\nY\nZ\nd\n",
         "a\nd\n",
         "a\nX\nY\nZ\nd\n",
         {{"lines 2-4", "b\nc", "X\nY\nZ", "(none)"}},
         "a\nd\n"},
        {"identical changes", "a\nb\n", "a\nc\n", "a\nc\n", "a\nc\n", {}},
        {"deleted on one side", "a\nb\nc\n", "a\nc\n", "a\nb\nc\nd\n", "a\nc\nd\n", {}},
        {"LF kept, no final break kept", "a\nb", "a\nb\nc", "z\na\nb", "z\na\nb\nc", {}},
    };
    for (const Case& c : cases)
        check(c, [](std::string_view b, std::string_view o, std::string_view t, Choices ch) {
            return mergeLines(b, o, t, ch);
        });
}

TEST(ThreeWayMerge, AccountsRecordByRecordAndFieldByField) {
    // The header line is carried into the merged text as it stands.
    const std::string head = "# Tervane account database\r\n";
    const std::string a = "a@x.test|a|x.test|Ann|C:\\A\\|PA|0\r\n";
    const std::string b = "b@x.test|b|x.test|Bob|C:\\B\\|PB|0\r\n";
    const Case cases[] = {
        {"accounts added and changed on different sides",
         head + a + b,
         head + a + "b@x.test|b|x.test|Bob|C:\\B\\|PB|1\r\n" + "c@x.test|c|x.test|Cy||PC|0\r\n",
         head + "a@x.test|a|x.test|Annie|C:\\A\\|PA|0\r\n" + b + "d@x.test|d|x.test|Di||PD|0\r\n",
         head + "a@x.test|a|x.test|Annie|C:\\A\\|PA|0\r\n" +
             "b@x.test|b|x.test|Bob|C:\\B\\|PB|1\r\n" + "c@x.test|c|x.test|Cy||PC|0\r\n" +
             "d@x.test|d|x.test|Di||PD|0\r\n",
         {}},
        {"one account, different fields",
         head + a,
         head + "a@x.test|a|x.test|Ann|C:\\A\\|P2|0\r\n",
         head + "A@x.test|a|x.test|Annie|C:\\A\\|PA|1\r\n",
         head + "A@x.test|a|x.test|Annie|C:\\A\\|P2|1\r\n",
         {}},
        {"one field changed differently: a password is never shown",
         head + a,
         head + "a@x.test|a|x.test|Ann|C:\\A\\|P2|0\r\n",
         head + "a@x.test|a|x.test|Ann|C:\\A\\|P3|0\r\n",
         head + "a@x.test|a|x.test|Ann|C:\\A\\|P2|0\r\n",
         {{"account a@x.test: password", "(secret)", "(secret changed)", "(secret changed)"}},
         head + "a@x.test|a|x.test|Ann|C:\\A\\|P3|0\r\n"},
        {"deleted on one side, changed on the other",
         head + a + b,
         head + b,
         head + "a@x.test|a|x.test|Ann|C:\\A\\|PA|1\r\n" + b,
         head + b,
         {{"account a@x.test", "a@x.test|a|x.test|Ann|C:\\A\\|(secret)|0", "(none)",
           "a@x.test|a|x.test|Ann|C:\\A\\|(secret)|1"}},
         head + b + "a@x.test|a|x.test|Ann|C:\\A\\|PA|1\r\n"},
    };
    // mergeAccounts already has the MergeFn signature, so it is passed directly.
    for (const Case& c : cases) check(c, mergeAccounts);
}

}  // namespace
}  // namespace tv::merge
