#pragma once
// A new account's record before the program applies its templates.
#include "store/user_info.h"

namespace tv::tvuser {

// Zeroes the record, then takes the option flags and quotas of [Templates] in Tervane.ini and
// the web rights of [_Default_] in WebAcces.dat.
void initRecord(UserInfo& record);

}  // namespace tv::tvuser
