#pragma once
// Web access rights of the accounts, kept in the web rights file (WebAcces.dat, INI form): a
// 17-position string of Y and N, [_Default_] Access for every account without its own
// [address] Access. Positions 0-3 hold bits 0x0001-0x0008, position 4 no bit of the record,
// positions 5-16 bits 0x0010-0x8000.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv::tvuser {

inline constexpr std::string_view kInstalledWebRights = "YYNNNYNYNNNNNNYNY";
inline constexpr std::uint32_t kWebRightsBits = 0xFFFF;  // what a rights string holds

// Bits of a rights string; small letters count, missing positions are N.
std::uint32_t webBitsOf(std::string_view rights);
// The rights string of bits, with position 4 taken from `keepFrom`.
std::string webRightsOf(std::uint32_t bits, std::string_view keepFrom);

// Old and new address of an account that moved.
using AddressMove = std::pair<std::string, std::string>;

class WebRightsFile {
  public:
    explicit WebRightsFile(std::filesystem::path file) : file_(std::move(file)) {}

    // [_Default_] Access, the installed default when it is missing or empty.
    std::string defaultRights() const;
    // The rights in force for the account.
    std::string rights(std::string_view address) const;

    // Gives the account these rights (bits beyond kWebRightsBits are ignored): its own string
    // is written unless the rights in force already say the same. A new account first loses a
    // section that its address has left over.
    bool store(std::string_view address, std::uint32_t bits, bool newAccount) const;
    // Removes the account's section.
    bool remove(std::string_view address) const;
    // Renames the sections of accounts that moved, in one write; a section already named
    // like a new address is a leftover and goes first. Sections named in `drop` go too.
    bool move(const std::vector<AddressMove>& moves,
              const std::vector<std::string>& drop = {}) const;
    // Addresses with a section of their own.
    std::vector<std::string> accountSections() const;

    // The file as it is, to put back when the change it belongs to fails.
    struct Snapshot {
        bool taken = false;               // false: the file could not be read, nor changed
        std::optional<std::string> text;  // nothing: there was no file
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot) const;

  private:
    std::string ownRights(std::string_view address) const;

    std::filesystem::path file_;
};

}  // namespace tv::tvuser
