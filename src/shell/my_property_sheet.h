#pragma once
// The tabbed editor: pages in a fixed order behind tabs, OK / Cancel / Apply. Leaving the
// visible page validates it; OK validates the visible page, applies every page that has been
// shown and then confirms each, so that what a page keeps for OK is written by OK alone. The
// close box is Cancel.
#include "shell/sheet_page.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace tv {

class MyPropertySheet : public QDialog {
    Q_OBJECT

  public:
    MyPropertySheet(QWidget* parent, const QString& title, int startPage = 0);

    // The sheet owns its pages; they appear in the order added.
    void addPage(std::unique_ptr<SheetPage> page);
    // A page whose controls all depend on a switch elsewhere (on another page): each time it is
    // shown it is enabled or disabled as a whole by what `enabled` then says.
    void addPage(std::unique_ptr<SheetPage> page, std::function<bool()> enabled);

    // Runs on OK once every shown page has been applied and confirmed: an editor that keeps its
    // data in memory stores it here. False keeps the sheet open; finish has said why.
    void setFinish(std::function<bool()> finish) { finish_ = std::move(finish); }

    // Runs the sheet modally. True when it closed with OK, or when Apply or a page's button
    // wrote settings before it was cancelled: either way settings were written.
    bool execute();
    // Whether a page's button stored settings at once (they stay stored even if the sheet was
    // then cancelled).
    bool storedAtOnce() const { return storedAtOnce_; }

    int currentIndex() const { return current_; }
    SheetPage* page(int index) const;

    void setVisible(bool visible) override;

  private:
    void onTabChanged(int index);
    void showPage(int index);  // without validating the page being left
    void fitTabTitles();
    bool applyPages();
    bool confirmPages();
    void onOk();
    void onApply();

    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    int startPage_;
    int current_ = -1;
    std::function<bool()> finish_;
    std::vector<std::function<bool()>> enabledWhen_;  // by page; empty where always enabled
    bool applied_ = false;
    bool storedAtOnce_ = false;
    bool opened_ = false;
};

}  // namespace tv
