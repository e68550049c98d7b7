#include "shell/log_pane.h"

#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QUrl>
#include <fstream>

#include "session/work_dir.h"
#include "shell/qt_text.h"
#include "store/key_store.h"
#include "store/settings.h"

namespace tv {

std::pair<std::string, std::string> splitLogEntry(std::string_view text) {
    const std::size_t at = text.find(": ");
    if (at == std::string_view::npos) return {{}, std::string(text)};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 2))};
}

QStringList editorCommand(const QString& file) {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (!command.isEmpty()) {
            command.append(file);
            return command;
        }
    }
    return {};
}

LogWindow::LogWindow(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("sessionLog"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Date/Time"), QStringLiteral("Event")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setStretchLastSection(true);
    setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 24);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::customContextMenuRequested, this, &LogWindow::showContextMenu);
}

void LogWindow::configure(KeyStore& store) {
    Settings settings(store);
    maxEntries_ = std::max(1, settings.getInt(Setting::SpecialMaxRouterLines));
    std::string face = settings.get(Setting::LogWindowDefFontFace);
    if (settings.getBool(Setting::SpecialUseTahomaFont)) face = "Tahoma";
    const int height = settings.getInt(Setting::LogWindowDefFontHeight);
    // The face is a wish: where it is not installed the nearest sans-serif face stands in.
    QFont font(toQString(face));
    font.setStyleHint(QFont::SansSerif);
    if (height > 0) font.setPointSize(height);
    setFont(font);
    while (topLevelItemCount() > maxEntries_) delete takeTopLevelItem(0);
}

void LogWindow::addEntry(std::string_view text) {
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const auto [when, event] = splitLogEntry(text);
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, toQString(when));
    item->setText(1, toQString(event));
    while (topLevelItemCount() > maxEntries_) delete takeTopLevelItem(0);
    if (atEnd) scrollToItem(item);
}

std::string LogWindow::selectedText() const {
    std::string text;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (!item->isSelected()) continue;
        const std::string when = toCp1252(item->text(0));
        text += when.empty() ? toCp1252(item->text(1)) : when + ": " + toCp1252(item->text(1));
        text += '\n';
    }
    return text;
}

std::string LogWindow::openSelected() {
    const std::string text = selectedText();
    if (text.empty()) return {};
    const auto file = workdir::makeTempFile(QDir::tempPath().toStdString(), "WPP");
    if (file.empty()) return {};
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const QString path = QString::fromStdString(file.string());
    const QStringList command = editorCommand(path);
    if (command.isEmpty() || !QProcess::startDetached(command.front(), command.mid(1)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return file.string();
}

void LogWindow::showContextMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("&Open selected entries in an editor"));
    open->setEnabled(!selectedItems().isEmpty());
    QAction* all = menu.addAction(QStringLiteral("Select &all"));
    QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
    if (chosen == open) openSelected();
    if (chosen == all) selectAll();
}

}  // namespace tv
