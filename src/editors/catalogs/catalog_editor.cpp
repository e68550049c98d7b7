/*
 * Edits the file names of one catalog as a string list page, with a catalog name field above the
 * list. The list's source reads the name through a lambda over name_, so each load and save uses
 * whatever name the page holds at that moment. For a new catalog, validate checks the typed name
 * and only then stores it in name_, so the save writes under the accepted name. openNewCatalog
 * starts with an empty name and openEditCatalog with the context's selection.
 */
#include "editors/catalogs/catalog_editor.h"

#include "editors/catalogs/catalog_file.h"
#include "platform/file_names.h"
#include "shell/page_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace tv {

namespace {

StringListConfig catalogListConfig() {
    StringListConfig config;
    config.value.title = "File &name";
    // An entry beginning with '#' is refused because the file would read it back as a comment
    // line.
    config.value.rules = {{isCatalogEntry, "A file name can't begin with '#'."}};
    config.duplicateRefusal = "This file is already in the catalog.";
    config.group = "Files in this catalog";
    return config;
}

QString catalogTitle(const std::string& name) {
    return name.empty() ? QStringLiteral("Catalog Editor")
                        : QStringLiteral("Catalog Editor - ") + QString::fromStdString(name);
}

}  // namespace

// name_ is initialised after the StringListPage base, so the lambda given to catalogSource must
// not be called while the base is being constructed; it is read only at later loads and saves.
CatalogEditor::CatalogEditor(Prompter& prompter, const std::filesystem::path& workDir,
                             std::string name)
    : StringListPage(catalogTitle(name), prompter, catalogListConfig(),
                     catalogSource(workDir, [this] { return name_; })),
      workDir_(workDir),
      name_(std::move(name)),
      isNew_(name_.empty()) {}

void CatalogEditor::addAbove(QVBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Catalog:"), this);
    nameField_ = new QLineEdit(QString::fromStdString(name_), this);
    nameField_->setObjectName(QStringLiteral("Name"));
    // An existing catalog cannot be renamed, so its name is shown but not editable.
    nameField_->setReadOnly(!isNew_);
    label->setBuddy(nameField_);
    row->addWidget(label);
    row->addWidget(nameField_, 1);
    layout.addLayout(row);
}

bool CatalogEditor::validate() {
    // An existing catalog keeps its name, so there is nothing to check.
    if (!isNew_) return true;
    const std::string name = nameField_->text().trimmed().toStdString();
    // The existing names are the base names of the *.cat files in the work directory, and
    // catalogNameRefusal compares them without regard to letter case.
    const std::string refusal = catalogNameRefusal(name, baseNamesMatching(workDir_, "*.cat"));
    if (!refusal.empty()) {
        prompter().inform(refusal);
        nameField_->setFocus();
        return false;
    }
    // name_ changes only after the name is accepted, so the source's next save writes the file
    // under it.
    name_ = name;
    return true;
}

bool openNewCatalog(EditorContext& context) {
    return runPageDialog(context.parent,
                         std::make_unique<CatalogEditor>(context.prompter, context.workDir, ""));
}

bool openEditCatalog(EditorContext& context) {
    return runPageDialog(context.parent, std::make_unique<CatalogEditor>(
                                             context.prompter, context.workDir, context.selection));
}

}  // namespace tv
