#pragma once
// Opening an editor on one setting: the page of that title in front, and the control of that
// field name focused and highlighted for a moment. Whoever opens an editor for one setting (the
// setting search) holds an OpenAt around the opener; the first sheet or editor dialog that then
// opens takes the target, so the dialogs it opens later open as they always do. Nothing is
// needed in the editors.
#include <QString>
#include <QWidget>

#include <optional>

namespace tv {

struct SheetTarget {
    QString page;   // a page's title
    QString field;  // a control's field name
};

class OpenAt {
  public:
    explicit OpenAt(SheetTarget target);
    ~OpenAt();  // a target that no sheet took is dropped
    OpenAt(const OpenAt&) = delete;
    OpenAt& operator=(const OpenAt&) = delete;

    // The target, once: for the sheet or dialog that opens first.
    static std::optional<SheetTarget> take();
};

// Focuses the control of that field name on the page (the chosen radio button or the first
// part that takes focus, for a group of them) and highlights it briefly. False when the page has
// no such control.
bool focusField(QWidget& page, const QString& field);

}  // namespace tv
