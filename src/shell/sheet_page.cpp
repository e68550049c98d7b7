/*
 * Runs a page's setup once and wraps its two save steps, so that a failure's text reaches the
 * prompter and becomes false.
 */
#include "shell/sheet_page.h"

namespace tv {

SheetPage::SheetPage(const QString& title, Prompter& prompter) : prompter_(prompter) {
    setWindowTitle(title);
}

void SheetPage::ensureSetUp() {
    if (setUp_) return;
    // The flag is set before setup runs, so a setup that leads back here does not build the page
    // twice.
    setUp_ = true;
    setup();
}

bool SheetPage::apply() {
    if (!validate()) return false;
    if (const std::string error = save(); !error.empty()) {
        prompter_.fail(error);
        return false;
    }
    return true;
}

bool SheetPage::confirm() {
    if (const std::string error = saveOnOk(); !error.empty()) {
        prompter_.fail(error);
        return false;
    }
    return true;
}

}  // namespace tv
