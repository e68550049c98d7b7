/*
 * Sets up the Header Translation page. It is a pair list of existing and new header text, stored
 * as "existing = new" lines in the translations file. Two checkboxes are bound to settings, and an
 * Exceptions button opens the string-list editor over the exceptions file. The pair configuration
 * is built first, carrying the checks every new translation must pass, and is then turned into the
 * list configuration that the page runs on.
 */
#include "editors/rules/translation_editor.h"

#include "common/strings.h"
#include "editors/rules/unless_editor.h"
#include "shell/page_dialog.h"
#include "shell/pair_list_config.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"

#include <memory>

namespace tv {

namespace {

constexpr std::string_view kTranslationsHeader =
    "# Header Translation Table\n#\n# Note: Lines beginning with # are comments\n"
    "# Create entries of the form:\n"
    "# Original Text = New Text\n# Examples:\n#\n"
    "# @intranet.local = @example.com\n"
    "# original text = new text\n"
    "#\n# Don't use '=' chars in your text or there will be errors.\n\n";

constexpr std::string_view kExceptionsHeader =
    "# Exception Table\n#\n# Note: Lines beginning with # are comments\n"
    "# Create entries of the form:\n#\n"
    "# Value\n#\n# Examples:\n#\n"
    "# postmaster@example.com\n"
    "# <20260101120000.1234@example.com>\n"
    "#\n\n";

constexpr const char* kExplanation =
    "If a message is FROM a local domain and TO a non-local domain then the headers of the "
    "outgoing message are scanned for the text specified here and that text is replaced with "
    "something new.  This is useful when you want to convert each occurance of a local domain "
    "name within the message headers with a real domain name.";

constexpr std::size_t kTextMax = 127;

ListColumn translationText(const char* title) {
    ListColumn column;
    column.title = title;
    // Each side is limited to kTextMax (127) characters.
    column.maxLength = kTextMax;
    column.emptyRefusal = kNoTranslationTexts;
    // '=' separates the two sides on a stored line, so a side holding one would split at the wrong
    // place when read back.
    column.rules = {{[](std::string_view text) { return text.find('=') == std::string_view::npos; },
                     std::string(kEqualsInTranslation)}};
    return column;
}

}  // namespace

const LineListFile kTranslationsFile{fileid::kTranslations, kTranslationsHeader};
const LineListFile kTranslationExceptionsFile{fileid::kTranslationExceptions, kExceptionsHeader};

ListConfig translationListConfig() {
    PairListConfig pairs;
    pairs.left = translationText("&Existing header text");
    pairs.right = translationText("&New header text");
    pairs.rowRules = {
        {[](const std::vector<std::string>& sides) { return !equalsNoCase(sides[0], sides[1]); },
         std::string(kPointlessTranslation)}};
    // The existing text is the key, so a second translation of the same existing text is refused
    // with kAlreadyTranslated.
    pairs.leftIsKey = true;
    pairs.duplicateRefusal = kAlreadyTranslated;
    pairs.equalsRefusal = kEqualsInTranslation;
    pairs.hint = kExplanation;
    // group and the edit label are set after the conversion, so these values are the ones the page
    // uses.
    ListConfig config = toListConfig(std::move(pairs));
    config.group = "Currently defined header translations";
    config.buttons.editLabel = "E&dit";  // "&Exceptions" takes the E
    return config;
}

std::span<const Binding> translationOptionBindings() {
    // The table is static, so the returned span stays valid for the whole program.
    static const Binding table[] = {
        checkBox(Setting::SpecialTranslateForwardedMail,
                 "&Translate headers in forwarded messages"),
        checkBox(Setting::SpecialTranslateForwardedGatewayMail,
                 "Translate &headers in gateway messages forwarded to host or IP"),
    };
    return table;
}

TranslationEditor::TranslationEditor(Prompter& prompter, KeyStore& store, ValueSource& options)
    : BoundListPage(QStringLiteral("Header Translation"), prompter, translationListConfig(),
                    lineFileSource(store, kTranslationsFile), options, translationOptionBindings(),
                    {unlessAction("&Exceptions", store, UnlessVariant::HeaderTranslationExceptions,
                                  kTranslationExceptionsFile)}) {}

bool openTranslationEditor(EditorContext& context) {
    // `options` is local and held by the page by reference, so the dialog must be done with it
    // when runPageDialog returns.
    KeyStoreSource options(context.store);
    return runPageDialog(context.parent, std::make_unique<TranslationEditor>(
                                             context.prompter, context.store, options));
}

}  // namespace tv
