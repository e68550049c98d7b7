#pragma once
// The session log pane: one row per entry, "Date/Time" and "Event", the oldest rows dropped
// beyond the configured maximum. Selected rows can be opened in a text editor.
#include <QStringList>
#include <QTreeWidget>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

class KeyStore;

// An entry split at its first ": " into date/time and event; no ": " leaves the date empty.
std::pair<std::string, std::string> splitLogEntry(std::string_view text);

// The program and arguments that open a file in the user's editor: $VISUAL, else $EDITOR,
// split like a command line (no shell) with the file appended; empty when neither is set.
QStringList editorCommand(const QString& file);

class LogWindow : public QTreeWidget {
    Q_OBJECT
  public:
    explicit LogWindow(QWidget* parent = nullptr);

    // Reads [Special] MaxRouterLines and the font of [LogWindow] from the main settings file.
    void configure(KeyStore& store);

    void addEntry(std::string_view text);
    int maxEntries() const { return maxEntries_; }

    // The selected rows as "date/time: event" lines, in the order shown.
    std::string selectedText() const;
    // Writes the selected rows to a new temporary file "WPP..." and opens it in an editor;
    // the file, or an empty string when nothing was written.
    std::string openSelected();

  private:
    void showContextMenu(const QPoint& at);

    int maxEntries_ = 5000;
};

}  // namespace tv
