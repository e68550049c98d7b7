/*
 * Gives the shared string-list page a title, field, checks and texts for each UnlessVariant.
 * unlessConfig picks the field settings per variant. runUnlessEditor opens the page over a line
 * file as a dialog, and unlessAction wraps that call as a button for another page.
 */
#include "editors/rules/unless_editor.h"

#include "shell/entry_checks.h"
#include "shell/page_dialog.h"

#include <QApplication>

#include <memory>

namespace tv {

namespace {

QString title(UnlessVariant variant) {
    switch (variant) {
        case UnlessVariant::HeaderTranslationExceptions:
            return QStringLiteral("Header Translation Exceptions");
        case UnlessVariant::Unless:
            return QStringLiteral("Unless...");
        case UnlessVariant::SpamBlockerExceptions:
            return QStringLiteral("Spam Blocker Exceptions");
    }
    // Reached only for a value outside the three enumerators; the title is then empty.
    return {};
}

// A spam blocker exception is accepted when it is either an IPv4 pattern or an address of the
// wildcard forms.
bool isExemptValue(std::string_view text) {
    return isIpv4Pattern(text) || isWildcardAddress(text);
}

}  // namespace

StringListConfig unlessConfig(UnlessVariant variant) {
    StringListConfig config;
    switch (variant) {
        case UnlessVariant::HeaderTranslationExceptions:
            config.value.title = "&Header value";
            // This variant sets no check of its own; headerMode is set instead.
            config.headerMode = true;
            break;
        case UnlessVariant::Unless:
            config.value.title = "&Email address";
            config.value.rules = {{isWildcardAddress, std::string(kNotAnUnlessAddress)}};
            config.hint = "Wildcards of the forms *@domain and name@* are allowed.";
            break;
        case UnlessVariant::SpamBlockerExceptions:
            config.value.title = "&IP or email address";
            config.value.rules = {{isExemptValue, std::string(kNotAnExemptValue)}};
            config.group = "Exempt these values from spam blocker lookups";
            break;
    }
    return config;
}

UnlessEditor::UnlessEditor(Prompter& prompter, UnlessVariant variant, LineSource source)
    : StringListPage(title(variant), prompter, unlessConfig(variant), std::move(source)) {}

bool runUnlessEditor(QWidget* parent, Prompter& prompter, KeyStore& store, UnlessVariant variant,
                     const LineListFile& file) {
    return runPageDialog(
        parent, std::make_unique<UnlessEditor>(prompter, variant, lineFileSource(store, file)));
}

PageAction unlessAction(std::string_view label, KeyStore& store, UnlessVariant variant,
                        const LineListFile& file) {
    // `store` and `file` are captured by reference and must outlive the button; the variant is
    // copied. The dialog is opened over whichever window is active when the button is pressed.
    return {label, [&store, variant, &file](BindingRecord&, Prompter& prompter) {
                return runUnlessEditor(QApplication::activeWindow(), prompter, store, variant,
                                       file);
            }};
}

}  // namespace tv
