#pragma once
// The value source of the gateway editor's pages: the keys of one gateway's section of
// Gateways.dat, its name (writing a new one renames the section, keys kept), the IP list as a
// multi-string over numbered keys, and the ETRN page's two radio choices over their flags.
// Every page of one editor shares one source, so that a rename reaches the pages saved after it.
// Nothing is written while the gateway has no name: the commit then fails.
#include "store/flag_choice_source.h"
#include "store/key_store_source.h"

#include <string>

namespace tv {

class GatewaySource : public ValueSource {
  public:
    // An empty name: a new gateway, named when its name is written.
    GatewaySource(KeyStore& store, std::string name);

    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override;

    const std::string& name() const { return keys_.sectionName(); }

  private:
    KeyStoreSource keys_;
    bool unnamedWrites_ = false;  // values dropped since the last commit for want of a name
    FlagChoiceSource spoolTo_;
    FlagChoiceSource ipAnswer_;
};

}  // namespace tv
