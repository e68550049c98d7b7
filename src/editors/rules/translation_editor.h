#pragma once
// "Header Translation": the texts the server replaces in the headers of mail going from a local
// domain to a foreign one, the header names it leaves alone (the exceptions, kept by the
// string-list editor and written when that closes with OK), and two options.
#include "shell/binding.h"
#include "shell/bound_list_page.h"
#include "shell/editor_context.h"
#include "shell/line_list_file.h"
#include "shell/list_config.h"

#include <span>
#include <string_view>

namespace tv {

class KeyStore;

extern const LineListFile kTranslationsFile;
extern const LineListFile kTranslationExceptionsFile;

inline constexpr std::string_view kNoTranslationTexts =
    "You must enter an both original and new header text.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kEqualsInTranslation =
    "Can't use '=' character in original or new header text.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kPointlessTranslation =
    "What would be the point in doing that?\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kAlreadyTranslated =
    "That bit of existing text is already being translated.\r\n\r\nClick 'Ok' to continue";

// The table's lines "existing = new", with the checks of a new translation.
ListConfig translationListConfig();
std::span<const Binding> translationOptionBindings();

class TranslationEditor : public BoundListPage {
    Q_OBJECT

  public:
    // The options are read and written through `options`; "&Exceptions" edits the exception list
    // in the store.
    TranslationEditor(Prompter& prompter, KeyStore& store, ValueSource& options);
};

bool openTranslationEditor(EditorContext& context);

}  // namespace tv
