#pragma once
// Every account of the loaded user database back to the default web rights: its own rights
// string in the web rights file goes, so that [_Default_] is in force, and an account that held
// the right no page offers (bit 0x0004) is given that right again.
#include "store/key_store.h"
#include "store/tvuser_loader.h"

#include <string>
#include <vector>

namespace tv {

// The addresses of the accounts that could not be reset, in database order; the others are
// reset all the same.
std::vector<std::string> resetWebRightsToDefault(const TvUserLibrary& users, KeyStore& store);

}  // namespace tv
