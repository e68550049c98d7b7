#pragma once
// A list page that also holds options bound to settings, placed above the list, and buttons of
// its own in a row under it. Leaving the page or OK checks the options as a bound page does;
// saving writes the list through its line source, then the options through their value source.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/bound_controls.h"
#include "shell/table_page.h"
#include "store/value_source.h"

#include <span>
#include <string>
#include <vector>

namespace tv {

class BoundListPage : public TablePage {
    Q_OBJECT

  public:
    BoundListPage(const QString& title, Prompter& prompter, ListConfig config, LineSource lines,
                  ValueSource& options, std::span<const Binding> table,
                  std::vector<PageAction> actions = {});

    const BoundControls& controls() const { return controls_; }

  protected:
    void setup() override;
    void addAbove(QVBoxLayout& layout) override;
    bool validate() override;
    std::string save() override;

    // The options as the controls show them now.
    const BindingRecord& shownOptions();

  private:
    ValueSource& options_;
    BindingRecord record_;
    BoundControls controls_;
    std::vector<PageAction> actions_;
};

}  // namespace tv
