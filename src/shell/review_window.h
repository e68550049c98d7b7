#pragma once
// "Review changes...": what the work directory holds beyond the last download, file by file,
// with the program's own changes after the download on a page of their own; a file or an INI
// key can be put back to its downloaded value.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

class QPushButton;
class QTabWidget;

namespace tv {

class ChangeSetView;
class Prompter;

class ReviewWindow : public QDialog {
    Q_OBJECT
  public:
    // reverted is called with the name of each file put back, for the window to reload what
    // it holds of it.
    ReviewWindow(QWidget* parent, std::filesystem::path home, std::filesystem::path workDir,
                 Prompter& prompter, std::function<void(const std::string&)> reverted);

    ChangeSetView& changes() { return *changes_; }
    ChangeSetView& programChanges() { return *programChanges_; }
    // Rebuilds both lists from the files.
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void revertFile();
    void revertKey();
    void refreshButtons();

    std::filesystem::path home_;
    std::filesystem::path workDir_;
    Prompter& prompter_;
    std::function<void(const std::string&)> reverted_;
    QTabWidget* pages_;
    ChangeSetView* changes_;
    ChangeSetView* programChanges_;
    QPushButton* revertFile_;
    QPushButton* revertKey_;
};

}  // namespace tv
