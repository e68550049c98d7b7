#include "store/web_rights_reset.h"

#include "store/account_names.h"
#include "store/settings_table.h"
#include "store/user_info.h"

namespace tv {

std::vector<std::string> resetWebRightsToDefault(const TvUserLibrary& users, KeyStore& store) {
    std::vector<std::string> failed;
    // An account's own string sits under the key of the default, in a section named by its
    // address.
    const SettingDef& rights = settingDef(Setting::WebDefaultAccess);
    for (const AccountName& account : accountNames(users)) {
        const TvUserApi& api = users.api();
        const int handle = api.TV_GetByEmail(account.address.c_str());
        const bool unshown = handle >= 0 && api.TV_GetWebConfigBit(handle, TV_WEB_UNSHOWN) == 1;
        bool done = handle >= 0 && store.deleteKey(account.address, rights.key, rights.fileId);
        if (done && unshown) done = api.TV_SetWebConfigBit(handle, TV_WEB_UNSHOWN, 1) == 1;
        if (handle >= 0) api.TV_GetFree(handle);
        if (!done) failed.push_back(account.address);
    }
    return failed;
}

}  // namespace tv
