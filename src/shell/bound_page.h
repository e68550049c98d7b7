#pragma once
// A page made from a binding table: the framework builds, lays out, loads, corrects, checks and
// saves the controls. A page with nothing special is this class as it stands; a page that lays
// its controls out by hand overrides layOut, and a page with more than bindings (buttons, lists)
// overrides setup, validate or save and calls these first.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/bound_controls.h"
#include "shell/sheet_page.h"
#include "store/value_source.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ChoiceSource;

class BoundPage : public SheetPage {
    Q_OBJECT

  public:
    // The actions' buttons stand in a row under the controls.
    BoundPage(const QString& title, Prompter& prompter, ValueSource& source,
              std::span<const Binding> table, PageRules rules = {}, ChoiceSource* choices = nullptr,
              std::vector<PageAction> actions = {});

    std::span<const Binding> table() const { return record_.table(); }
    const BoundControls& controls() const { return controls_; }

    // For a page's own setup, after this class's: a line under the controls that shows
    // text(value) of a field's control, following every change of it, the loaded value included.
    // A CR LF in the text breaks the line.
    void addNote(std::string_view name, std::function<std::string(std::string_view)> text);
    // Runs react(value) now and on every later change of a field's control (a check box's value
    // is "Yes" or "No").
    void watch(std::string_view name, std::function<void(std::string_view)> react);
    // Runs react on the record each time the user changes a field (typing, choosing, clicking;
    // not when the page shows values): the controls are taken into the record first and the
    // record is shown afterwards.
    void onEdited(std::string_view name, std::function<void(BindingRecord& record)> react);
    // BoundControls::refillChoices on this page's drop-down.
    void refillChoices(std::string_view name) { controls_.refillChoices(name); }

  protected:
    // Places the created controls; the default puts them in table order.
    virtual void layOut(const BoundControls& controls);

    void setup() override;
    // Takes the controls, makes the silent corrections, checks the ranges and runs the page's
    // rules, showing the corrected values.
    bool validate() override;
    // Writes what changed and commits the source.
    std::string save() override;

    BindingRecord& record() { return record_; }
    ValueSource& source() { return source_; }

    // Adds a row under the controls, above the closing stretch of a laid-out column.
    void addBelow(QLayout* row);
    void addBelow(QWidget* widget);

  private:
    void addActionButtons();
    // Check boxes whose clicks ask first (Binding::confirmation).
    void askBeforeClicks();
    void storeAtOnce(const FieldRef& field, bool on);

    ValueSource& source_;
    BindingRecord record_;
    BoundControls controls_;
    PageRules rules_;
    std::vector<PageAction> actions_;
};

}  // namespace tv
