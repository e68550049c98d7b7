/*
 * Puts one BoundPage in a PageDialog with OK and Cancel; the page reads and writes the key store
 * through a KeyStoreSource.
 */
#include "shell/bound_dialog.h"

#include "shell/bound_page.h"
#include "shell/page_dialog.h"
#include "store/key_store_source.h"

#include <memory>
#include <utility>

namespace tv {

bool runBoundDialog(EditorContext& context, const QString& title, std::span<const Binding> table,
                    PageRules rules) {
    // Declared before the dialog so that it outlives the page, which keeps a reference to it.
    KeyStoreSource source(context.store);
    PageDialog dialog(context.parent,
                      std::make_unique<BoundPage>(title, context.prompter, source, table,
                                                  std::move(rules), &context.choices));
    return dialog.execute();
}

}  // namespace tv
