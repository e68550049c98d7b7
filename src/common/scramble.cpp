#include "common/scramble.h"

#include "common/base64.h"

#include <utility>

namespace tv {

namespace {

constexpr std::string_view builtInKey =
    "Every morning the lighthouse keeper climbed ninety-one old steps, wiped salt off the brass "
    "lamp, counted gulls on the breakwater, and wrote in his log that the sea was grey, the wind "
    "was fair, and no ship had yet come for the letters he kept.";

std::string& installedKey() {
    static std::string key(builtInKey);
    return key;
}

std::string_view effectiveKey(std::string_view key) {
    return key.empty() ? builtInKey : key;
}

// Adds (sign +1) or subtracts (sign -1) the key bytes in place, the key walk wrapping at its end.
void applyKey(std::string& bytes, std::string_view key, int sign) {
    std::size_t k = 0;
    for (char& c : bytes) {
        if (k == key.size()) k = 0;
        const int shifted =
            static_cast<unsigned char>(c) + sign * static_cast<unsigned char>(key[k]);
        c = static_cast<char>(shifted);  // modulo 256
        ++k;
    }
}

}  // namespace

std::string_view defaultScrambleKey() {
    return builtInKey;
}

const std::string& scrambleKey() {
    return installedKey();
}

void setScrambleKey(std::string key) {
    installedKey() = key.empty() ? std::string(builtInKey) : std::move(key);
}

std::string scramble(std::string_view plain) {
    return scramble(plain, scrambleKey());
}

std::string unscramble(std::string_view scrambled) {
    return unscramble(scrambled, scrambleKey());
}

std::string scramble(std::string_view plain, std::string_view key) {
    std::string bytes(plain);
    applyKey(bytes, effectiveKey(key), +1);
    return base64::encode(bytes);
}

std::string unscramble(std::string_view scrambled, std::string_view key) {
    std::string bytes = base64::decodeLenient(scrambled);
    applyKey(bytes, effectiveKey(key), -1);
    // The plain text was a C string: whatever follows a NUL was never part of it.
    if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return bytes;
}

}  // namespace tv
