#pragma once
// The main window's account import: the file chooser, the "Available Domains" dialog, the
// message window that shows the import running, and the closing message.
#include "shell/editor_context.h"

#include <QDialog>

#include <string>

class QComboBox;

namespace tv {

// "Available Domains": the domain the imported accounts go into. Its "&New" runs the secondary
// domains editor and offers the domains again.
class ImportDomainDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ImportDomainDialog(EditorContext& context);

    std::string domain() const;

  private:
    void fill();

    EditorContext& context_;
    QComboBox* domains_;
};

// True when accounts were added.
bool openAccountImport(EditorContext& context);

}  // namespace tv
