#pragma once
// "Spam Blocker": the engine's options with the addresses it never looks up, the blacklist
// hosts (spam_blocker_hosts.h) and the cache of lookup results (spam_blocker_cache.h).
#include "shell/binding.h"
#include "shell/bound_page.h"
#include "shell/editor_context.h"
#include "shell/line_list_file.h"

#include <span>

namespace tv {

class KeyStore;

extern const LineListFile kSpamExceptionsFile;

std::span<const Binding> spamEngineBindings();

class SpamBlockerOptions : public BoundPage {
    Q_OBJECT

  public:
    // "E&xceptions" edits the exception list in the store and writes it when it closes with OK.
    SpamBlockerOptions(Prompter& prompter, KeyStore& store, ValueSource& source);
};

bool openSpamBlocker(EditorContext& context);

}  // namespace tv
