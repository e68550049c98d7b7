#pragma once
// The drop-down choices of the loaded configuration: the primary domain and the secondary
// domains, the mailing lists (without the Everyone lists, as the list picker offers them) and
// the accounts, alone or with their full names; the storage formats, catalogs and announced
// public folders of the work directory, which holds the main settings file; the dial-up profiles
// of the main settings.
#include "session/program_libraries.h"
#include "shell/choice_source.h"
#include "store/key_store.h"

namespace tv {

class LibraryChoices : public ChoiceSource {
  public:
    LibraryChoices(ProgramLibraries& libraries, KeyStore& store)
        : libraries_(libraries), store_(store) {}

    std::vector<std::string> choices(ChoiceList list) override;

  private:
    ProgramLibraries& libraries_;
    KeyStore& store_;
};

}  // namespace tv
