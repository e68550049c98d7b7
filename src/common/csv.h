#pragma once
// Comma-separated lines as the member import reads them and the exports write them: a field in
// double quotes may hold commas, and "" stands for one quote inside it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The fields of one line; a quote left open runs to the end of the line.
std::vector<std::string> csvFields(std::string_view line);

// The fields, each in double quotes with its quotes doubled, separated by commas, without a
// line end. Line breaks inside a field are the caller's to keep out.
std::string csvLine(std::span<const std::string> fields);

// A whole file of Windows-1252 rows, each a line as above, in UTF-8 with CR LF: what people's
// tools on this system read.
std::string csvText(std::span<const std::vector<std::string>> rows);

}  // namespace tv
