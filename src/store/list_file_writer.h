#pragma once
// The mailing list file as the list editor writes it: the header comments, one property line
// ("; Key = Value") per declared property in the declared order, one empty line, the member
// lines. Lines end in CR LF.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

// values holds one text per ListProperty, as the list source reads them. With the content of
// the list's current file, every byte the editor does not own is kept: the member block (from
// the first empty line on) as it stands, and the comment lines and properties of other keys of
// the header in their order, around the declared property lines, which replace those of their
// keys. Without one (a new list) the fixed header comments open the file.
std::string listFileText(const std::optional<std::string>& current,
                         std::span<const std::string> values);

}  // namespace tv
