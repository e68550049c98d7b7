#pragma once
// "IP Shielding": the domain/IP pairs of the IP shielding file, composed in fields under the
// list, and the two options of the shield. Save rewrites the file, when its entries changed,
// before the options.
#include "shell/binding.h"
#include "shell/bound_page.h"
#include "store/key_store.h"

#include <span>
#include <string>
#include <vector>

namespace tv {

class EntryTableBox;

std::span<const Binding> ipShieldBindings();

class IPShieldEditor : public BoundPage {
    Q_OBJECT

  public:
    IPShieldEditor(Prompter& prompter, KeyStore& store, ValueSource& source);

  protected:
    void layOut(const BoundControls& controls) override;
    void setup() override;
    std::string save() override;

  private:
    std::vector<std::string> shownEntries() const;

    KeyStore& store_;
    EntryTableBox* pairs_ = nullptr;
    std::vector<std::string> loaded_;
};

}  // namespace tv
