#pragma once
// "RAS Dialup Settings": when the server dials out and hangs up ("Dialup Settings"), the
// dial-up profile and the logon it uses ("ISP Logon Settings"), the program it runs once
// connected ("Post Connection", stored as text for the server; nothing here runs it) and the
// domains of the local network, which need no dial-up ("LAN Domains"). Everything lives in the
// main settings file; the logon name and password are kept scrambled.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/bound_page.h"
#include "shell/editor_context.h"
#include "store/flag_choice_source.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class EntryListBox;
class KeyStoreSource;

// How the server ends a dial-up session: one radio group over the two stored flags.
inline constexpr FieldRef kHangUp{FieldSource::Derived, 0, "HangUp", "Timed", 16};
inline constexpr std::string_view kKeepSessionOpen = "KeepAlive";
inline constexpr std::string_view kTimedSession = "Timed";
std::vector<FlagChoice> hangUpFlags();

inline constexpr std::string_view kLanDomainNotNecessary =
    "Adding that value is not necessary.  It is already being properly handled.";

// The three pages that are bindings alone, in the order each shows them.
std::span<const Binding> rasSettingsBindings();
std::span<const Binding> rasLogonBindings();
std::span<const Binding> rasProcessBindings();
// The switch above the LAN domains.
std::span<const Binding> lanDomainBindings();

// The page "LAN Domains": the domains in a list with a box to add one, and whether mail for them
// is relayed. The primary domain is refused and a domain listed in any letter case is not added
// again. A changed list rewrites section [LanDomain] whole.
class RASLanDomain : public BoundPage {
    Q_OBJECT

  public:
    RASLanDomain(Prompter& prompter, KeyStoreSource& keys);

  protected:
    void layOut(const BoundControls& controls) override;
    void setup() override;
    std::string save() override;

  private:
    KeyStoreSource& keys_;
    EntryListBox* domains_ = nullptr;
    std::vector<std::string> loaded_;
};

// Runs the sheet; true when it closed with OK or Apply stored settings.
bool openRasDialup(EditorContext& context);

}  // namespace tv
