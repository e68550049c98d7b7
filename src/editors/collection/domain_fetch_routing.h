#pragma once
// The "Routing Rules" page of the DomainFetch sheet: the rules in their order, and fields under
// them that compose a new one. The rules are rewritten only when the list changed.
#include "shell/row_index.h"
#include "shell/sheet_page.h"

#include <string>
#include <vector>

namespace tv {

class EntryTableBox;
class KeyStore;

class DomainFetchRouting : public SheetPage {
    Q_OBJECT

  public:
    DomainFetchRouting(Prompter& prompter, KeyStore& store);

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;

  private:
    std::vector<std::string> shown() const;
    void addRule(EntryTableBox& box);
    void clearRules(EntryTableBox& box);

    KeyStore& store_;
    std::vector<std::string> loaded_;
    EntryTableBox* rules_ = nullptr;
};

}  // namespace tv
