#include "shell/sheet_page.h"

namespace tv {

SheetPage::SheetPage(const QString& title, Prompter& prompter) : prompter_(prompter) {
    setWindowTitle(title);
}

void SheetPage::ensureSetUp() {
    if (setUp_) return;
    setUp_ = true;
    setup();
}

bool SheetPage::apply() {
    if (!validate()) return false;
    save();
    return true;
}

}  // namespace tv
