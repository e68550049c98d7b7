#pragma once
// Windows-1252 <-> UTF-16 for the widget boundary, and <-> UTF-8 for local text files. The server's
// files are Windows-1252; bytes 0x80-0x9F differ from Latin-1, and the five bytes Windows-1252
// leaves undefined map to the C1 control of the same value so that every byte round-trips.
#include <optional>
#include <string>
#include <string_view>

namespace tv {

std::u16string cp1252ToUtf16(std::string_view bytes);

// Characters outside Windows-1252 become '?'.
std::string utf16ToCp1252(std::u16string_view text);

// For local text files (logs) that people read on this system.
std::string cp1252ToUtf8(std::string_view bytes);
// Text that is valid UTF-8 in Windows-1252, characters outside it becoming '?'; nothing when the
// bytes are not UTF-8 (overlong forms, surrogates and stray continuation bytes included).
std::optional<std::string> utf8ToCp1252(std::string_view bytes);

}  // namespace tv
