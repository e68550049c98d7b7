#pragma once
// "Alias Editor": defines aliases, lists the current ones for removal, editing and ordering,
// and holds the five alias options. Opened from the main window for the whole table, and from
// the account editor for the aliases of one account.
#include "editors/rules/alias_data.h"
#include "editors/rules/alias_directory.h"
#include "session/prompter.h"
#include "shell/bound_controls.h"
#include "shell/editor_context.h"
#include "shell/table_page.h"
#include "store/key_store.h"

#include <functional>
#include <string>
#include <string_view>

class QLineEdit;

namespace tv {

class MyComboBox;

// The alias lines are a pair list whose entries are defined in the fields above it, taken back
// into them for a change, and moved one at a time.
class AliasPage : public TablePage {
    Q_OBJECT

  public:
    // Stores the edited data; returns what went wrong, empty when it was written.
    using Store = std::function<std::string(const AliasEditorData&)>;

    // The page edits data in place; on OK it holds the options shown and is stored. Up and
    // Down move lines of the full table only.
    AliasPage(Prompter& prompter, AliasEditorData& editorData, AliasDirectory& directory,
              Store store);

  protected:
    void setup() override;
    bool validate() override;
    // Return in either address field adds the alias instead of closing the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void addAbove(QVBoxLayout& layout) override;
    void addEntry() override;
    void editEntry(std::size_t line) override;
    void removeEntries(const std::vector<std::size_t>& lines) override;
    std::vector<std::size_t> moveEntries(const std::vector<std::size_t>& lines, bool up) override;
    bool movingAllowed() const override { return data_.fullList; }

  private:
    void add();
    void showFields();

    AliasEditorData& data_;
    AliasDirectory& directory_;
    BoundControls options_;
    QLineEdit* alias_ = nullptr;
    MyComboBox* actual_ = nullptr;
};

// The main window's address aliases command: the whole table, saved on OK. True when the
// dialog closed with OK (the configuration has then changed); a failed save keeps it open.
bool openAliasEditor(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                     Prompter& prompter);

// The same from the editor table.
bool openAliasEditor(EditorContext& context);

// The account editor's alias button: only the aliases that lead to the account, merged back
// into the whole table on OK. True when the dialog closed with OK.
bool editAccountAliases(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                        Prompter& prompter, std::string_view account);

}  // namespace tv
