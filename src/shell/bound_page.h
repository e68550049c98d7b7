#pragma once
// A page made from a binding table: the framework builds, loads, corrects and saves the
// controls; the page itself only lays them out, and overrides validate() or save() (calling
// these first) for what is special to it.
#include "shell/binding.h"
#include "shell/bound_controls.h"
#include "shell/sheet_page.h"

#include <span>

namespace tv {

class BoundPage : public SheetPage {
    Q_OBJECT

  public:
    BoundPage(const QString& title, Prompter& prompter, KeyStore& store,
              std::span<const Binding> table);

  protected:
    // Places the created controls in the page.
    virtual void layOut(const BoundControls& controls) = 0;

    void setup() override;
    // Takes the controls and makes the silent corrections, showing the corrected values.
    bool validate() override;
    std::string save() override;

    KeyStore& store() { return store_; }
    BindingRecord& record() { return record_; }

  private:
    KeyStore& store_;
    BindingRecord record_;
    BoundControls controls_;
};

}  // namespace tv
