#pragma once
// The widget half of a binding table: one control per binding, named after its field, with a
// label (buddy of its field), a unit label and a Browse button where the binding has them, the
// group boxes the table names, and the "enabled only while" links. The default layout puts the
// rows in table order; a page with something special places the controls itself.
#include "shell/binding.h"
#include "shell/binding_record.h"

#include <QString>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace tv {

class ChoiceSource;
class Prompter;

class BoundControls {
  public:
    // choices fills the drop-downs that list parts of the configuration; without one they
    // offer only the stored value.
    explicit BoundControls(std::span<const Binding> table, ChoiceSource* choices = nullptr);

    // Creates the controls in table order (the tab order), as children of parent or of the
    // group box their binding names. The prompter tells the refusals of entry lists.
    void create(QWidget* parent, Prompter* prompter = nullptr);
    // The default layout: rows in table order, each group in its box, indents and gaps as
    // declared, a stretch below.
    void layOut(QWidget& page) const;

    // The control of the binding of that field: a QCheckBox, QLineEdit, QComboBox, QSlider,
    // QTimeEdit or, for a radio group, the widget holding the radio buttons. Throws
    // std::out_of_range for a name the table does not declare.
    QWidget* field(std::string_view name) const;
    // The label in front of a field, the unit after it, a Browse button; null when absent.
    QLabel* label(std::string_view name) const;
    QLabel* suffix(std::string_view name) const;
    QAbstractButton* browse(std::string_view name) const;
    // Disables a field with its label, unit and Browse button for as long as the page lives.
    void disable(std::string_view name) const;
    // The radio button of one choice of a radio group; null when there is none.
    QAbstractButton* radio(std::string_view name, std::string_view value) const;
    // Fills a drop-down that lists part of the configuration again (another editor may have
    // changed that part), keeping the choice it shows where the new list still offers it.
    void refillChoices(std::string_view name);

    // One row of a grid whose rows share columns: kMaxDepth indent columns, then label, field
    // and unit. A label starts at its depth and ends before the field column, so that the
    // fields of rows at any depth line up; a check box runs from its depth across the row.
    static constexpr int kMaxDepth = 2;
    static constexpr int kGapHeight = 8;  // the empty row in front of a row set apart
    void addRow(QGridLayout& grid, int row, std::string_view name, int depth = 0) const;

    void show(const BindingRecord& record) const;  // record -> controls
    // controls -> record: a value whose control still shows what show() set keeps its stored
    // spelling, so that an unchanged page writes nothing.
    void take(BindingRecord& record) const;
    // take(), then the record's silent corrections, shown; false after telling the first number
    // out of its range.
    bool takeChecked(BindingRecord& record, Prompter& prompter) const;

  private:
    struct Controls {
        QWidget* field = nullptr;
        QLabel* label = nullptr;
        QLabel* suffix = nullptr;
        QAbstractButton* browse = nullptr;
        QButtonGroup* radios = nullptr;
    };
    const Controls& at(std::string_view name) const;
    static std::array<QWidget*, 4> widgets(const Controls& c);  // each may be null
    static void setEnabled(const Controls& c, bool on);
    static void setVisible(const Controls& c, bool on);
    QWidget* parentFor(const Binding& b, QWidget* page);
    Controls makeControls(const Binding& b, QWidget* parent, Prompter* prompter);
    void fillChoices(const Binding& b, QWidget* combo);
    void linkEnabling();
    void updateEnabled() const;
    void orderTabs() const;
    // What the control shows now, and what it shows for a stored text, in the same form.
    std::string controlValue(std::size_t i) const;
    std::string shownValue(std::size_t i, const std::string& text) const;

    std::span<const Binding> table_;
    ChoiceSource* choices_;
    std::vector<Controls> controls_;
    std::vector<std::pair<QString, QGroupBox*>> groups_;
};

}  // namespace tv
