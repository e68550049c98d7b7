#pragma once
// "Restrictions": whether the account may receive mail from and send mail to the outside world,
// with the addresses excepted and what becomes of refused mail, one group per direction. The
// restrictions live in the user database library, not in the record.
#include "editors/accounts/account_edit.h"
#include "shell/sheet_page.h"
#include "store/mail_restriction.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace tv {

class EntryListBox;

class AccountRestrictions : public SheetPage {
    Q_OBJECT

  public:
    AccountRestrictions(Prompter& prompter, AccountEdit& edit);

    // OK or Apply has stored a changed restriction in the library.
    bool storedAny() const { return storedAny_; }

  protected:
    void setup() override;
    bool validate() override;
    std::string save() override;

  private:
    struct Group {
        MailRestriction loaded;
        QCheckBox* restricted = nullptr;
        EntryListBox* exceptions = nullptr;
        QComboBox* action = nullptr;
    };
    QWidget* createGroup(MailDirection direction);
    MailRestriction shown(MailDirection direction) const;
    const Group& group(MailDirection direction) const {
        return groups_[static_cast<std::size_t>(direction)];
    }
    Group& group(MailDirection direction) { return groups_[static_cast<std::size_t>(direction)]; }

    AccountEdit& edit_;
    std::array<Group, 2> groups_;
    bool storedAny_ = false;
};

}  // namespace tv
