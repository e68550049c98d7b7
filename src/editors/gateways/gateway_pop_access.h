#pragma once
// The gateway editor's "POP/IMAP" page: the account that lets a mail client read the gateway's
// message directory, created or updated at once by its button (gateway_account.h).
#include "editors/gateways/gateway_account.h"
#include "shell/sheet_page.h"

#include <functional>
#include <string>

class QLineEdit;

namespace tv {

class GatewayPOPAccess : public SheetPage {
    Q_OBJECT

  public:
    // gateway: the name and message directory as the Domain Settings page holds them.
    // accountAdded: told the domain of a new account.
    GatewayPOPAccess(Prompter& prompter, const TvUserLibrary& users, KeyStore& store,
                     std::function<GatewayAccount()> gateway,
                     std::function<void(const std::string&)> accountAdded);

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override { return {}; }

  private:
    void createOrUpdate();

    const TvUserLibrary& users_;
    KeyStore& store_;
    std::function<GatewayAccount()> gateway_;
    std::function<void(const std::string&)> accountAdded_;
    std::string loadedMailbox_;
    QLineEdit* mailbox_ = nullptr;
    QLineEdit* password_ = nullptr;
};

}  // namespace tv
