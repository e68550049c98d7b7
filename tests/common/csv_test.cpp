/*
 * Tests common/csv: fields written by csvLine read back unchanged through csvFields, hand-written
 * lines with bare or quoted fields parse, and csvText writes rows as UTF-8 with CRLF line ends,
 * quoting even plain fields.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, EveryFieldIsReadBackAsWritten) {
    const Fields cases[] = {
        {"plain", "two words"},
        {"a,b", "\"quoted\"", "\"\"", ",\","},
        {"", "", ""},
        {"Jos\xE9", "\x80\x9F\xFF"},
        {""},
    };
    for (const Fields& fields : cases) {
        const std::string line = csvLine(fields);
        EXPECT_EQ(csvFields(line), fields) << line;
    }
    EXPECT_EQ(csvLine(Fields{"a\"b", "c,d"}), "\"a\"\"b\",\"c,d\"");
}

TEST(Csv, LinesAsPeopleWriteThem) {
    EXPECT_EQ(csvFields("a,b,,c"), (Fields{"a", "b", "", "c"}));
    EXPECT_EQ(csvFields("\"Email\",FullName"), (Fields{"Email", "FullName"}));
    // A quote that is never closed runs to the end of the line.
    EXPECT_EQ(csvFields("\"open,end"), (Fields{"open,end"}));
    EXPECT_EQ(csvFields(""), (Fields{""}));
}

TEST(Csv, AFileIsUtf8WithCrLf) {
    const std::vector<Fields> rows{{"Name"}, {"Jos\xE9"}};
    // The byte 0xE9 is taken as Windows-1252 and written as its two-byte UTF-8 form.
    EXPECT_EQ(csvText(rows), "\"Name\"\r\n\"Jos\xC3\xA9\"\r\n");
}

}  // namespace
}  // namespace tv
