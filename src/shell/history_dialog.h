#pragma once
// "History...": the snapshots of earlier downloads and accepted updates; one compared with the
// work directory or two with each other in the change-set view, and one put back into the
// work directory.
#include <QDialog>
#include <filesystem>
#include <functional>

#include "session/config_history.h"

class QPushButton;
class QTreeWidget;

namespace tv {

class ChangeSetView;
class Prompter;

class HistoryDialog : public QDialog {
    Q_OBJECT
  public:
    // restored is called after a snapshot has been put back, for the window to load it again.
    HistoryDialog(QWidget* parent, std::filesystem::path home, std::filesystem::path workDir,
                  Prompter& prompter, std::function<void()> restored);

    QTreeWidget& snapshots() { return *snapshots_; }
    ChangeSetView& changes() { return *changes_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::vector<Snapshot> selected() const;  // oldest first
    void refreshButtons();
    void compareWithWork();
    void compareTwo();
    void restore();

    std::filesystem::path home_;
    std::filesystem::path workDir_;
    Prompter& prompter_;
    std::function<void()> restored_;
    std::vector<Snapshot> list_;
    QTreeWidget* snapshots_;
    ChangeSetView* changes_;
    QPushButton* compareWork_;
    QPushButton* compareTwo_;
    QPushButton* restore_;
};

}  // namespace tv
