#pragma once
// The account manager's export: a dialog that asks whether the passwords go too, the chooser of
// the file, and the message that says what was written.
#include "shell/editor_context.h"

#include <QDialog>

#include <string>

class QCheckBox;

namespace tv {

class AccountExportDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kTitle = "Export Accounts";

    // domain: the accounts written; empty for every domain.
    AccountExportDialog(QWidget* parent, const std::string& domain);

    bool withPasswords() const;

  private:
    QCheckBox* passwords_;
};

// Runs the export of the accounts of that domain (empty: every domain); nothing is written when
// the dialog or the chooser is cancelled.
void runAccountExport(EditorContext& context, QWidget* parent, const std::string& domain);

}  // namespace tv
