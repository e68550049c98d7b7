#pragma once
// "Secondary Domains": the list of the server's secondary domains (`DomainListWindow`) with the
// fields of one entry under it, and the dialog around it (`DomainListEditor`). Adding a domain
// writes its system aliases at once; renaming and removing one run their cascades at once
// (domain_cascade.h); the list's keys and the GroupWare option are written on OK.
#include "editors/domains/domain_entry.h"
#include "shell/editor_context.h"
#include "shell/entry_table_box.h"
#include "shell/sheet_page.h"

#include <vector>

class QCheckBox;

namespace tv {

inline constexpr std::string_view kRenameQuestion =
    "You have changed a secondary domain name.  Tervane will need to update several files "
    "including the account database in order for this change to take effect. These updates "
    "could take from a few seconds to several minutes depending on the speed of your computer "
    "and the number of accounts you have defined.\r\n\r\nIs it ok to make these changes?";
inline constexpr std::string_view kGroupWareQuestion =
    "Do you want to remove GroupWare folders and sub-folders which may have been setup for this "
    "domain?\r\n\r\nThis will delete all calendar, contact, journal, task, and note items for "
    "this domain.\r\n\r\nClick 'Yes' to delete GroupWare folders\r\nClick 'No' to preserve "
    "GroupWare folders";

// "%s\r\n\r\nRemove this domain?..." for the domain.
std::string domainRemovalQuestion(std::string_view domain);

class DomainListWindow : public EntryTableBox {
    Q_OBJECT

  public:
    DomainListWindow(EditorContext& context, QWidget* parent);

  signals:
    // A domain was added, renamed or removed: files have changed whatever the dialog does next.
    void changedFiles();

  private:
    void add();
    void replace();
    void remove();
    std::optional<TableRow> checked(std::optional<std::size_t> replaced);

    EditorContext& context_;
};

class DomainListEditor : public SheetPage {
    Q_OBJECT

  public:
    explicit DomainListEditor(EditorContext& context);

    DomainListWindow& list() { return *list_; }

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;

  private:
    EditorContext& context_;
    DomainListWindow* list_ = nullptr;
    QCheckBox* createFolders_ = nullptr;
    std::vector<TableRow> loaded_;
    bool loadedCreateFolders_ = false;
};

// Runs the dialog; true when it closed with OK or changed files before it closed.
bool openDomainListEditor(EditorContext& context);

}  // namespace tv
