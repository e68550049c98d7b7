#pragma once
// The dialog that adds or changes one entry of a list page, built from the list's column
// declarations: a field per column, named "Field0", "Field1", ... in column order.
#include "shell/list_config.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

namespace tv {

class EntryDialog : public QDialog {
    Q_OBJECT

  public:
    // `take` gets the fields on OK; the dialog closes only when it accepts them.
    using Take = std::function<bool(std::vector<std::string>)>;

    EntryDialog(QWidget* parent, const QString& title, const std::vector<ListColumn>& columns,
                const std::vector<std::string>& fields, Take take);

    std::vector<std::string> fields() const;
    void accept() override;

  private:
    QWidget* makeField(const ListColumn& column, const std::string& value);

    const std::vector<ListColumn>& columns_;
    std::vector<QWidget*> fields_;
    Take take_;
};

}  // namespace tv
