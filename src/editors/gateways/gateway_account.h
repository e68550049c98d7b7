#pragma once
// The POP/IMAP account that reads a gateway's message directory: an account of the primary
// domain whose full name is "Gateway for <gateway>" and whose mail directory is the gateway's.
#include "store/key_store.h"
#include "store/tvuser_loader.h"

#include <string>

namespace tv {

struct GatewayAccount {
    std::string gateway;    // the gateway's name
    std::string directory;  // its message directory, ending in a backslash
    std::string mailbox;    // the logon
    std::string password;
};

// The mailbox and password of the account whose mail directory is that directory; empty when
// there is none.
GatewayAccount findGatewayAccount(const TvUserLibrary& users, std::string gateway,
                                  std::string directory);

// Checks the account's fields (loadedMailbox: the mailbox the page showed first), then updates
// the gateway's account or adds it. Returns what the page shows: a refusal, the failure or the
// account's description. `added` is set when a new account was stored.
struct GatewayAccountResult {
    bool stored = false;
    bool added = false;
    std::string message;
    std::string domain;  // of the account
};
GatewayAccountResult storeGatewayAccount(const TvUserLibrary& users, KeyStore& store,
                                         const GatewayAccount& account,
                                         std::string_view loadedMailbox);

}  // namespace tv
