#pragma once
// The web rights, declared once in web_rights.inc: each is a flag of the account record (its
// account field, a bit of WebConfigBits) and a position of a web rights string in WebAcces.dat,
// under one label, so that the account's web page and the new-account defaults offer the same
// rights in the same order.
#include "store/account_fields.h"
#include "store/field_ref.h"
#include "store/key_store.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

struct WebRight {
    AccountField field;      // the bit of the account record
    std::size_t position;    // the letter of a rights string
    std::string_view label;  // the check box text, with its mnemonic
};

// In the order the pages show them.
std::span<const WebRight> webRightTable();

// The rights-string position of a right's field; throws std::out_of_range for a field that is
// no web right.
std::size_t webRightPosition(const FieldRef& right);

// The default rights string ([_Default_] in the web rights file) in upper case, as an account
// is given it. An empty or missing one is first stored as the installation default (`stored`
// then says so); nothing when that could not be stored.
std::optional<std::string> defaultWebRights(KeyStore& store, bool& stored);

}  // namespace tv
