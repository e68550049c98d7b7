#pragma once
// Credential scrambling for logon names, passwords and shared secrets kept in INI files:
// an additive byte cipher over a key text, then base64 without line breaks.
#include <string>
#include <string_view>

namespace tv {

// The built-in key text (242 single-byte characters).
std::string_view defaultScrambleKey();

// The key in force: the built-in one unless setScrambleKey replaced it. The program's settings
// may name a key file ([Options] ScrambleKeyFile of TVCONFIG.INI); whoever reads that setting
// installs the key here at start-up.
const std::string& scrambleKey();
void setScrambleKey(std::string key);  // an empty key restores the built-in one

std::string scramble(std::string_view plain);
std::string unscramble(std::string_view scrambled);  // skips characters outside the alphabet

// Same, with an explicit key (tests, and settings that carry their own key); an empty key
// means the built-in one. The plain text is a C string: unscramble ends it at its first NUL.
std::string scramble(std::string_view plain, std::string_view key);
std::string unscramble(std::string_view scrambled, std::string_view key);

}  // namespace tv
