/*
 * Shows session log entries as two-column rows and keeps their count under a configured cap.
 * addEntry splits each entry, appends it, drops the oldest rows and keeps the reader's place. The
 * context menu and the Copy key lead to copySelected, openSelected and saveAs, which all build
 * their text through rowsText. Failures are reported through prompter_, which points at an owned
 * QtPrompter until setPrompter redirects it.
 */
#include "shell/log_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <fstream>

#include "session/work_dir.h"
#include "shell/browse_for_directory.h"
#include "shell/qt_prompter.h"
#include "shell/qt_text.h"
#include "store/key_store.h"
#include "store/settings.h"

namespace tv {

namespace {

// The entry as it was given: "date/time: event", or the event alone without a date.
QString entryLine(const QTreeWidgetItem& item) {
    const QString when = item.text(0);
    return when.isEmpty() ? item.text(1) : when + QStringLiteral(": ") + item.text(1);
}

}  // namespace

std::pair<std::string, std::string> splitLogEntry(std::string_view text) {
    // Splits at the first ": " only, so "a: b: c" gives date "a" and event "b: c".
    const std::size_t at = text.find(": ");
    if (at == std::string_view::npos) return {{}, std::string(text)};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 2))};
}

QStringList editorCommand(const QString& file) {
    // VISUAL is tried before EDITOR; an unset or empty variable splits to an empty list and the
    // next one is tried.
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        // Quotes are honoured: VISUAL set to "my-editor --wait" gives my-editor, --wait and then
        // the file.
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (!command.isEmpty()) {
            command.append(file);
            return command;
        }
    }
    return {};
}

LogWindow::LogWindow(QWidget* parent)
    : QTreeWidget(parent),
      ownPrompter_(std::make_unique<QtPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    setObjectName(QStringLiteral("sessionLog"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Date/Time"), QStringLiteral("Event")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setStretchLastSection(true);
    // Room for a timestamp of that pattern in the current font plus 24 pixels.
    setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 24);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::customContextMenuRequested, this, &LogWindow::showContextMenu);
}

LogWindow::~LogWindow() = default;

void LogWindow::configure(KeyStore& store) {
    Settings settings(store);
    // A zero or negative setting still keeps one row; lowering the cap trims existing rows at once
    // below.
    maxEntries_ = std::max(1, settings.getInt(Setting::SpecialMaxRouterLines));
    std::string face = settings.get(Setting::LogWindowDefFontFace);
    // The Tahoma switch overrides whatever face is configured.
    if (settings.getBool(Setting::SpecialUseTahomaFont)) face = "Tahoma";
    const int height = settings.getInt(Setting::LogWindowDefFontHeight);
    // The face is a wish: where it is not installed the nearest sans-serif face stands in.
    QFont font(toQString(face));
    font.setStyleHint(QFont::SansSerif);
    // A non-positive height keeps the default point size.
    if (height > 0) font.setPointSize(height);
    setFont(font);
    while (topLevelItemCount() > maxEntries_) delete takeTopLevelItem(0);
}

void LogWindow::addEntry(std::string_view text) {
    QScrollBar* bar = verticalScrollBar();
    // A log too short to scroll has value and maximum both 0, so it counts as following.
    const bool following = bar->value() == bar->maximum();
    // Scrolled away from the end, the user reads a row that must stay in view while the oldest
    // rows go.
    QTreeWidgetItem* top = following ? nullptr : itemAt(0, 0);
    // The row index is taken before any rows are dropped, so the drop count below can correct it.
    const int topRow = top ? indexOfTopLevelItem(top) : -1;
    const auto [when, event] = splitLogEntry(text);
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, toQString(when));
    item->setText(1, toQString(event));
    int dropped = 0;
    for (; topLevelItemCount() > maxEntries_; ++dropped) delete takeTopLevelItem(0);
    // Example: the top visible row was 10 and 3 rows went, so that entry is now row 7 and is
    // scrolled back to the top. If it was itself dropped, the view is left alone.
    if (following)
        scrollToItem(item);
    else if (dropped > 0 && topRow >= dropped)
        scrollToItem(topLevelItem(topRow - dropped), QAbstractItemView::PositionAtTop);
}

QString LogWindow::rowsText(bool selectedOnly) const {
    QString text;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (selectedOnly && !item->isSelected()) continue;
        text += entryLine(*item) + QLatin1Char('\n');
    }
    return text;
}

bool LogWindow::writeText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode writes the Windows-1252 bytes unchanged; trunc replaces an existing file's
    // contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The state is checked after close so that a failed final flush also counts as a failure.
    if (out) return true;
    prompter_->fail("The log could not be written to " + file.string() + ".");
    return false;
}

std::string LogWindow::openSelected() {
    // Nothing selected gives empty text, and then no file is made.
    const std::string text = toCp1252(rowsText(true));
    if (text.empty()) return {};
    const std::string dir = QDir::tempPath().toStdString();
    const auto file = workdir::makeTempFile(dir, "WPP");
    if (file.empty()) {
        prompter_->fail("No temporary file could be made in " + dir + ".");
        return {};
    }
    std::error_code ec;
    if (!writeText(file, text)) {
        // A partly written temporary file is not left behind.
        std::filesystem::remove(file, ec);
        return {};
    }
    const QString path = QString::fromStdString(file.string());
    const QStringList command = editorCommand(path);
    // The editor is started detached so that it outlives the call. When no editor is named, or it
    // fails to start, the desktop's handler for the file is tried.
    const bool opened =
        (!command.isEmpty() && QProcess::startDetached(command.front(), command.mid(1))) ||
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        // Nothing will ever read it.
        std::filesystem::remove(file, ec);
        // Removal errors are ignored through ec; the user is told why nothing opened.
        prompter_->inform(kNoEditor);
        return {};
    }
    // The file stays on disk for the editor to read.
    return file.string();
}

void LogWindow::copySelected() {
    const QString text = rowsText(true);
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void LogWindow::saveAs() {
    const std::filesystem::path file = browseForSaveFile(this, QStringLiteral("Save Log As"));
    // A cancelled dialog gives an empty path, and nothing is written.
    if (!file.empty()) writeText(file, toCp1252(rowsText(false)));
}

void LogWindow::keyPressEvent(QKeyEvent* event) {
    // The view alone would copy the current cell; the log copies whole selected entries.
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QString LogWindow::cutEntryAt(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return {};
    // Counts as cut when the cell's display text is wider than the cell less the focus-frame
    // margin plus one pixel on each side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = visualRect(index).width() - 2 * margin;
    if (fontMetrics().horizontalAdvance(index.data().toString()) <= room) return {};
    // The tip gives the whole entry, date and event, not only the hovered cell.
    return entryLine(*itemFromIndex(index));
}

bool LogWindow::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Handling the event and hiding the tip for uncut cells keeps the default item tooltip from
    // showing; for cut cells the cell rectangle makes the tip hide once the mouse leaves it.
    const QString whole = cutEntryAt(help->pos());
    if (whole.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // As plain text: a line the server sent must not be read as markup.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(whole, Qt::WhiteSpaceNormal),
                       viewport(), visualRect(indexAt(help->pos())));
    return true;
}

void LogWindow::showContextMenu(const QPoint& at) {
    // Copy and Open need a selection; Select all, Save and Clear need any row.
    const bool selected = !selectedItems().isEmpty();
    const bool any = topLevelItemCount() > 0;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selected);
    QAction* open = menu.addAction(QStringLiteral("&Open selected entries in an editor"));
    open->setEnabled(selected);
    QAction* all = menu.addAction(QStringLiteral("Select &all"));
    all->setEnabled(any);
    menu.addSeparator();
    QAction* save = menu.addAction(QStringLiteral("&Save as..."));
    save->setEnabled(any);
    QAction* clearAll = menu.addAction(QStringLiteral("C&lear"));
    clearAll->setEnabled(any);
    // exec blocks until the menu closes and returns null when it is dismissed, which matches no
    // action.
    QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
    if (chosen == copy) copySelected();
    if (chosen == open) openSelected();
    if (chosen == all) selectAll();
    if (chosen == save) saveAs();
    if (chosen == clearAll) clear();
}

}  // namespace tv
