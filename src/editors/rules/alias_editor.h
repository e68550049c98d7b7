#pragma once
// "Alias Editor": defines aliases, lists the current ones for removal, editing and ordering,
// and holds the five alias options. Opened from the main window for the whole table, and from
// the account editor for the aliases of one account.
#include "editors/rules/alias_data.h"
#include "editors/rules/alias_directory.h"
#include "session/prompter.h"
#include "shell/bound_controls.h"
#include "shell/editor_context.h"
#include "store/key_store.h"

#include <QDialog>

#include <string_view>

class QListWidget;
class QLineEdit;
class QPushButton;

namespace tv {

class MyComboBox;

class AliasEditor : public QDialog {
    Q_OBJECT

  public:
    // The dialog edits data in place; on OK it holds the options shown. Up and Down are
    // disabled unless allowReorder.
    AliasEditor(QWidget* parent, AliasEditorData& editorData, AliasDirectory& directory,
                Prompter& prompter, bool allowReorder);

    void accept() override;

  protected:
    // Return in either address field adds the alias instead of closing the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void add();
    void editCurrent();
    void removeSelected();
    void move(bool up);
    void showFields();
    void showLines(int selected = -1);
    QList<int> selectedRows() const;

    AliasEditorData& data_;
    AliasDirectory& directory_;
    Prompter& prompter_;
    BoundControls options_;
    QLineEdit* alias_;
    MyComboBox* actual_;
    QListWidget* lines_;
};

// The main window's address aliases command: the whole table, saved on OK. True when the
// dialog closed with OK (the configuration has then changed).
bool openAliasEditor(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                     Prompter& prompter);

// The same from the editor table.
bool openAliasEditor(EditorContext& context);

// The account editor's alias button: only the aliases that lead to the account, merged back
// into the whole table on OK. True when the dialog closed with OK.
bool editAccountAliases(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                        Prompter& prompter, std::string_view account);

}  // namespace tv
