#pragma once
// Owners of an address other than an account: an alias of the alias file, a mailing list of
// the work directory.
#include <string_view>

namespace tv::tvuser {

bool aliasOwns(std::string_view address);
bool listOwns(std::string_view address);

}  // namespace tv::tvuser
