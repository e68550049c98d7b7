#pragma once
// A single modal editor dialog: one page with OK and Cancel. The page is loaded when the
// dialog opens; OK validates and saves it, and a refused OK keeps the dialog open. What a button
// of the page stores at once stays stored when the dialog is cancelled.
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

    // Runs the dialog modally; true when it closed with OK, or when a button of the page stored
    // settings at once before it was cancelled: either way settings were written.
    bool execute() { return exec() == Accepted || storedAtOnce_; }

    SheetPage& page() { return *page_; }

    void setVisible(bool visible) override;
    void accept() override;

  private:
    SheetPage* page_;
    bool opened_ = false;
    bool storedAtOnce_ = false;
};

// Runs the page in a dialog over `parent`; what execute() returns.
bool runPageDialog(QWidget* parent, std::unique_ptr<SheetPage> page);

}  // namespace tv
