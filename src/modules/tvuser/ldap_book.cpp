#include "store/tvuser_api.h"

// The LDAP address book lives on the server only: the downloaded configuration holds no copy
// of it, so there is nothing in the work directory to remove the address from.
extern "C" void TV_DeleteFromLdapAddrBook(const char* /*address*/) {}
