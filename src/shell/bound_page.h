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

#include <span>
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

  private:
    void addActionButtons();

    ValueSource& source_;
    BindingRecord record_;
    BoundControls controls_;
    PageRules rules_;
    std::vector<PageAction> actions_;
};

}  // namespace tv
