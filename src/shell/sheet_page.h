#pragma once
// One page of a property sheet, or the body of a single editor dialog. The page object exists
// from the start, but its controls are built and its settings read only when it is first
// shown; a page never shown is neither loaded nor validated nor saved.
#include "session/prompter.h"

#include <QString>
#include <QWidget>

#include <string>

namespace tv {

class SheetPage : public QWidget {
    Q_OBJECT

  public:
    SheetPage(const QString& title, Prompter& prompter);

    bool isSetUp() const { return setUp_; }
    // Builds and loads the page the first time; later calls do nothing.
    void ensureSetUp();

    // The visible page is being left, or OK was pressed while it is visible: false keeps it
    // in front.
    bool killActive() { return validate(); }

    // OK or Apply: a page that does not validate writes nothing and returns false; a page whose
    // save fails shows why as a Program Error and returns false.
    [[nodiscard]] bool apply();
    // OK only, once every shown page has been applied and before the sheet's own finish: stores
    // what the page keeps back until the whole sheet is confirmed. A failed save shows why as a
    // Program Error and returns false.
    [[nodiscard]] bool confirm();

  signals:
    // The page stored settings that stay stored whatever the sheet does next: a button that acts
    // at once, or what OK stored before a later step kept the sheet open.
    void storedAtOnce();

  protected:
    Prompter& prompter() { return prompter_; }

    // Creates the controls, reads the settings into the transfer record and sets them into
    // the controls.
    virtual void setup() = 0;
    // Takes the controls into the record and checks it in the page's order; the first failed
    // check shows its message and returns false.
    virtual bool validate() = 0;
    // Writes the page's settings. Returns what went wrong, empty when everything was written.
    [[nodiscard]] virtual std::string save() = 0;
    // Writes what waits for OK. Returns what went wrong, empty when everything was written.
    [[nodiscard]] virtual std::string saveOnOk() { return {}; }

  private:
    Prompter& prompter_;
    bool setUp_ = false;
};

}  // namespace tv
