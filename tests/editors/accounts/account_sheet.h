#pragma once
// The account editor opened over the sample site and played through its widgets: the helpers
// its page tests share.
#include "editors/accounts/account_editor.h"

#include "common/atomic_file.h"
#include "editors/accounts/account_site.h"
#include "shell/my_property_sheet.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv::test {

class AccountSheetTest : public AccountEditorSite {
  protected:
    // Opens the record in the editor and plays `act`; a sheet still open then is cancelled.
    bool edit(UserInfo& record, bool isNew, const std::function<void(MyPropertySheet&)>& act) {
        return whileOpen<MyPropertySheet>([&] { return editAccount(context_, record, isNew); },
                                          act);
    }
    std::string userList() {
        std::string text;
        EXPECT_TRUE(readWholeFile(work_ / "UserList.dat", text));
        return text;
    }
};

}  // namespace tv::test
