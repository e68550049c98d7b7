#pragma once
// A single modal editor dialog: one page with OK and Cancel. The page is loaded when the
// dialog opens; OK validates and saves it, and a refused OK keeps the dialog open.
#include "shell/sheet_page.h"

#include <QDialog>

#include <memory>

class QDialogButtonBox;

namespace tv {

class PageDialog : public QDialog {
    Q_OBJECT

  public:
    // The title is the page's.
    PageDialog(QWidget* parent, std::unique_ptr<SheetPage> page);

    // Runs the dialog modally; true when it closed with OK.
    bool execute() { return exec() == Accepted; }

    SheetPage& page() { return *page_; }

    void setVisible(bool visible) override;
    void accept() override;

  private:
    SheetPage* page_;
    bool opened_ = false;
};

}  // namespace tv
