/*
 * A sheet page with mailbox and password fields for the POP/IMAP account of one gateway, whose
 * button stores that account at once through storeGatewayAccount instead of waiting for the
 * sheet's save, so validate and save do nothing. The gateway callback is read anew in setup and on
 * each click, so both use whatever name and directory the Domain Settings page holds at that
 * moment. loadedMailbox_ keeps the mailbox last loaded or stored and is passed with every store.
 */
#include "editors/gateways/gateway_pop_access.h"

#include "shell/qt_text.h"
#include "store/user_info.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv {

GatewayPOPAccess::GatewayPOPAccess(Prompter& prompter, const TvUserLibrary& users, KeyStore& store,
                                   std::function<GatewayAccount()> gateway,
                                   std::function<void(const std::string&)> accountAdded)
    : SheetPage(QStringLiteral("POP/IMAP"), prompter),
      users_(users),
      store_(store),
      gateway_(std::move(gateway)),
      accountAdded_(std::move(accountAdded)) {}

void GatewayPOPAccess::setup() {
    mailbox_ = new QLineEdit(this);
    mailbox_->setObjectName(QStringLiteral("Mailbox"));
    // The longest text allowed is one less than the byte size of the matching UserInfo member; the
    // password field below follows the same rule.
    mailbox_->setMaxLength(static_cast<int>(sizeof(UserInfo::Mailbox)) - 1);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Password"));
    password_->setMaxLength(static_cast<int>(sizeof(UserInfo::Password)) - 1);
    password_->setEchoMode(QLineEdit::Password);
    auto* create = new QPushButton(QStringLiteral("&Create / update account"), this);
    create->setObjectName(QStringLiteral("CreateAccount"));
    // Without this, Enter in a field could press this button and store the account.
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this, &GatewayPOPAccess::createOrUpdate);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mailbox name (logon)"), mailbox_);
    form->addRow(QStringLiteral("Password or shared secret"), password_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(create, 0, Qt::AlignLeft);
    column->addStretch();

    const GatewayAccount shown = gateway_();
    const GatewayAccount found = findGatewayAccount(users_, shown.gateway, shown.directory);
    loadedMailbox_ = found.mailbox;
    mailbox_->setText(toQString(found.mailbox));
    password_->setText(toQString(found.password));
}

void GatewayPOPAccess::createOrUpdate() {
    GatewayAccount account = gateway_();
    account.mailbox = toCp1252(mailbox_->text());
    account.password = toCp1252(password_->text());
    const GatewayAccountResult result =
        storeGatewayAccount(users_, store_, account, loadedMailbox_);
    // The message is shown whether or not the store succeeded; on failure loadedMailbox_ keeps its
    // old value and no one is told.
    prompter().inform(result.message);
    if (!result.stored) return;
    loadedMailbox_ = account.mailbox;
    emit storedAtOnce();
    // The domain is only reported for a newly added account, and only when a callback was given.
    if (result.added && accountAdded_) accountAdded_(result.domain);
}

}  // namespace tv
