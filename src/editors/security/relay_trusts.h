#pragma once
// The "Trusted Hosts" page: the relay table as two lists, trusted domains and trusted IP
// patterns, each with a box to add an entry. The table is rewritten only when a list changed.
#include "editors/security/relay_table.h"
#include "shell/list_config.h"
#include "shell/sheet_page.h"

#include <string_view>
#include <vector>

namespace tv {

class EntryListBox;
class KeyStore;

inline constexpr std::string_view kNotADomainName =
    "That is not a valid domain name.  A domain name is made of letters, digits and '-', "
    "in parts separated by dots.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kNotAnIpPattern =
    "That is not a valid IP address.  Enter four numbers from 0 to 255 separated by dots; "
    "wildcards like 192.168.0.* are ok.\r\n\r\nClick 'Ok' to continue";

// The checks of a new trusted domain and a new trusted IP pattern.
std::vector<EntryRule> trustedDomainChecks();
std::vector<EntryRule> trustedIpChecks();

class RelayTrusts : public SheetPage {
    Q_OBJECT

  public:
    RelayTrusts(Prompter& prompter, KeyStore& store);

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;

  private:
    RelayTable shown() const;

    KeyStore& store_;
    RelayTable loaded_;
    EntryListBox* domains_ = nullptr;
    EntryListBox* ips_ = nullptr;
};

}  // namespace tv
