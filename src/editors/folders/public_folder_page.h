#pragma once
// The "Folders" page of the public folder editor: the folder tree on the left with a name box
// and Add, Rename and Remove under it; on the right the selected folder's description, path,
// owner, the rights of each identifier and the addresses that post to it. Everything is held in
// a PublicFolderTree and written on OK or Apply.
#include "editors/folders/public_folder_tree.h"
#include "shell/sheet_page.h"

#include <QString>

#include <string>

class QGroupBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv {

class EntryListBox;
class EntryTableBox;
class KeyStore;

// Asked after the folder's name and a blank line.
inline constexpr std::string_view kRemoveFolderQuestion =
    "Remove this folder and every folder below it?";

class PublicFolderPage : public SheetPage {
    Q_OBJECT

  public:
    PublicFolderPage(Prompter& prompter, KeyStore& store);

  protected:
    void setup() override;
    bool validate() override;
    std::string save() override;

  private:
    QWidget* makeTreeColumn();
    QGroupBox* makeDetails();
    void showTree(const std::string& select);
    void choose(QTreeWidgetItem* item);
    // The selected folder's details as shown, back into the tree.
    void takeDetails();
    void showDetails(const PublicFolder* folder);
    std::string typedName() const;
    void add();
    void rename();
    void remove();
    void setAccess(EntryTableBox& box);

    KeyStore& store_;
    PublicFolderTree tree_;
    std::string current_;  // the selected node's full name; empty when none
    QTreeWidget* folders_ = nullptr;
    QLineEdit* name_ = nullptr;
    QGroupBox* details_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLineEdit* owner_ = nullptr;
    EntryTableBox* access_ = nullptr;
    EntryListBox* submission_ = nullptr;
};

}  // namespace tv
