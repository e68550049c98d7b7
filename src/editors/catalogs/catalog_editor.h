#pragma once
// The catalog editor: the file names of one file catalog, and for a new catalog its name.
#include "shell/editor_context.h"
#include "shell/string_list_page.h"

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;

namespace tv {

class CatalogEditor : public StringListPage {
    Q_OBJECT

  public:
    // An empty name makes a new catalog, named in the page.
    CatalogEditor(Prompter& prompter, const std::filesystem::path& workDir, std::string name);

  protected:
    void addAbove(QVBoxLayout& layout) override;
    bool validate() override;

  private:
    std::filesystem::path workDir_;
    std::string name_;
    bool isNew_;
    QLineEdit* nameField_ = nullptr;
};

bool openNewCatalog(EditorContext& context);
bool openEditCatalog(EditorContext& context);

}  // namespace tv
