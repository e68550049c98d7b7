#pragma once
// The tabbed tool pane: the "Tools" and "Stats" trees, whose items send the command they carry
// to the main window.
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/command_table.h"
#include "shell/tool_items.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tv {

// The item a command was asked for from the tree.
struct ToolRequest {
    int command = 0;
    std::string text;
    std::string parentText;  // empty for a top-level item
};

class ToolPane : public QTabWidget {
    Q_OBJECT
  public:
    explicit ToolPane(QWidget* parent = nullptr);

    void setTools(const std::vector<TreeNode>& nodes);
    void setStats(const std::vector<TreeNode>& nodes);
    void clear();  // both trees
    // Whether the main window would run a command now: "&Properties..." is offered only then.
    void setRunnable(std::function<bool(int command)> runnable) { runnable_ = std::move(runnable); }

    QTreeWidget* toolsTree() const { return tools_; }
    QTreeWidget* statsTree() const { return stats_; }

    SelectedKind selectedKind() const;
    std::string selectedText() const;
    // Selects the first item with that text and command; false when there is none.
    bool select(const std::string& text, int command);

  signals:
    // "&Properties..." of the context menu, or a double click.
    void propertiesRequested(const tv::ToolRequest& request);
    void selectionChanged();
    // Text typed into the setting search box above the trees.
    void settingSearchRequested(const QString& text);

  private:
    void offerProperties(QTreeWidget* tree);
    void showContextMenu(QTreeWidget* tree, const QPoint& at);
    void requestProperties(QTreeWidgetItem* item);

    QTreeWidget* tools_;
    QTreeWidget* stats_;
    std::function<bool(int command)> runnable_ = [](int) { return true; };
};

}  // namespace tv
