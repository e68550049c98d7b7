#pragma once
// The session log pane: one row per entry, "Date/Time" and "Event", the oldest rows dropped
// beyond the configured maximum. It follows the newest entry unless the user has scrolled away
// from it. Rows can be copied, saved, cleared, and the selected ones opened in a text editor.
#include <QStringList>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

class KeyStore;
class Prompter;

// An entry split at its first ": " into date/time and event; no ": " leaves the date empty.
std::pair<std::string, std::string> splitLogEntry(std::string_view text);

// The program and arguments that open a file in the user's editor: $VISUAL, else $EDITOR,
// split like a command line (no shell) with the file appended; empty when neither is set.
QStringList editorCommand(const QString& file);

class LogWindow : public QTreeWidget {
    Q_OBJECT
  public:
    static constexpr const char* kNoEditor =
        "No editor could be started for the selected entries.  Name one in the VISUAL or EDITOR "
        "environment variable.";

    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    // Reads [Special] MaxRouterLines and the font of [LogWindow] from the main settings file.
    void configure(KeyStore& store);
    // Where the pane's messages go; a message box of its own until then.
    void setPrompter(Prompter& prompter) { prompter_ = &prompter; }

    void addEntry(std::string_view text);
    int maxEntries() const { return maxEntries_; }

    // Writes the selected rows to a new temporary file "WPP..." and opens it in an editor;
    // the file, or an empty string when nothing was opened (the file is then removed again).
    std::string openSelected();
    // Puts the selected rows on the clipboard.
    void copySelected();
    // Asks for a file and writes every row to it.
    void saveAs();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    // The rows, or the selected ones, as "date/time: event" lines in the order shown.
    QString rowsText(bool selectedOnly) const;
    // Writes the text, or shows why it could not.
    bool writeText(const std::filesystem::path& file, const std::string& text);
    void showContextMenu(const QPoint& at);
    // The whole entry under the point when its cell there shows it cut; else empty.
    QString cutEntryAt(const QPoint& at) const;

    int maxEntries_ = 5000;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_;
};

}  // namespace tv
