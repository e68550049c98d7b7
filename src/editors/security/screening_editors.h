#pragma once
// The second "Security Settings" sheet: address suppression per domain, IP and host screening
// per local IP.
#include "shell/editor_context.h"
#include "shell/target_entries_page.h"

namespace tv {

class SuppressEditor : public TargetEntriesPage {
  public:
    SuppressEditor(Prompter& prompter, KeyStore& store);
};

class IPScreenEditor : public TargetEntriesPage {
  public:
    IPScreenEditor(Prompter& prompter, KeyStore& store);
};

class HostScreenEditor : public TargetEntriesPage {
  public:
    HostScreenEditor(Prompter& prompter, KeyStore& store);
};

// Runs the sheet; true when it closed with OK (the configuration has then changed).
bool openScreening(EditorContext& context);

}  // namespace tv
