#pragma once
// "Retry Configuration": how long undeliverable mail stays in the primary queue, how often it
// is retried, how long it is kept and who is told. Everything lives in [Retry] of the main
// settings file.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/bound_page.h"
#include "store/key_store.h"

#include <span>

class QWidget;

namespace tv {

// In the order the dialog shows them.
std::span<const Binding> retryBindings();

class RetryEditor : public BoundPage {
    Q_OBJECT

  public:
    RetryEditor(Prompter& prompter, KeyStore& store);

  protected:
    void layOut(const BoundControls& controls) override;
};

// Runs the dialog; true when it closed with OK (the configuration has then changed).
bool openRetryEditor(QWidget* parent, KeyStore& store, Prompter& prompter);

}  // namespace tv
