#pragma once
// The widget half of a binding table: one control per binding, named after its key, with a
// label (buddy of its field) and a unit label where the binding has them. The page only
// places them.
#include "shell/binding.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

namespace tv {

class BoundControls {
  public:
    explicit BoundControls(std::span<const Binding> table) : table_(table) {}

    // Creates the controls as children of parent, in table order (the tab order).
    void create(QWidget* parent);

    // The control of the binding of that key: a QCheckBox or a QLineEdit. Throws
    // std::out_of_range for a key the table does not declare.
    QWidget* field(std::string_view key) const;
    // The label in front of a field and the unit after it; null when the binding has none.
    QLabel* label(std::string_view key) const;
    QLabel* suffix(std::string_view key) const;

    // One row of a grid whose rows share columns: kMaxDepth indent columns, then label, field
    // and unit. A label starts at its depth and ends before the field column, so that the
    // fields of rows at any depth line up; a check box runs from its depth across the row.
    static constexpr int kMaxDepth = 2;
    void addRow(QGridLayout& grid, int row, std::string_view key, int depth = 0) const;

    void show(const BindingRecord& record) const;  // record -> controls
    void take(BindingRecord& record) const;        // controls -> record

  private:
    struct Controls {
        QWidget* field = nullptr;
        QLabel* label = nullptr;
        QLabel* suffix = nullptr;
    };
    const Controls& at(std::string_view key) const;

    std::span<const Binding> table_;
    std::vector<Controls> controls_;
};

}  // namespace tv
