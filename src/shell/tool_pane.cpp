/*
 * ToolPane is a tab widget holding a Tools tree and a Stats tree, both filled from TreeNode
 * vectors. Each item stores its node's command under kCommandRole. A double click, Enter or the
 * context menu turns that item into a ToolRequest carrying the command, its text and its parent's
 * text. The main window decides through setRunnable whether Properties is enabled. Only the Tools
 * tree reports selection changes and answers selectedKind, selectedText and select. A line edit in
 * the tab corner forwards what is typed through settingSearchRequested.
 */
#include "shell/tool_pane.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "shell/qt_text.h"

namespace tv {

namespace {

// Each item stores its command in column 0 under this role. A stored 0 means the item opens
// nothing.
constexpr int kCommandRole = Qt::UserRole;

QTreeWidget* makeTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setUniformRowHeights(true);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

// Recurses depth first. A null under adds the item at the tree's top level; otherwise it becomes a
// child of under.
void addNodes(QTreeWidgetItem* under, QTreeWidget* tree, const std::vector<TreeNode>& nodes) {
    for (const TreeNode& node : nodes) {
        auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(tree);
        item->setText(0, toQString(node.text));
        item->setData(0, kCommandRole, node.command);
        addNodes(item, tree, node.children);
    }
}

int commandOf(const QTreeWidgetItem* item) {
    // A null item, such as when nothing is current, gives 0, as an item with no command does.
    return item ? item->data(0, kCommandRole).toInt() : 0;
}

}  // namespace

ToolPane::ToolPane(QWidget* parent)
    : QTabWidget(parent), tools_(makeTree(this)), stats_(makeTree(this)) {
    tools_->setObjectName(QStringLiteral("toolsTree"));
    stats_->setObjectName(QStringLiteral("statsTree"));
    addTab(tools_, QStringLiteral("Tools"));
    addTab(stats_, QStringLiteral("Stats"));
    offerProperties(tools_);
    offerProperties(stats_);
    // Only the Tools tree emits selectionChanged. The Stats tree has no selection that anything
    // reads.
    connect(tools_, &QTreeWidget::currentItemChanged, this, &ToolPane::selectionChanged);

    // The box hands what is typed to the setting search, which takes the typing over.
    auto* search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("settingSearchBox"));
    search->setPlaceholderText(QStringLiteral("Find a setting (Ctrl+K)"));
    constexpr int kFrame = 24;  // the edit's frame and margins around its text
    search->setMinimumWidth(search->fontMetrics().horizontalAdvance(search->placeholderText()) +
                            kFrame);
    setCornerWidget(search);
    // The text is taken and the box is cleared before emitting, so the box is empty again when the
    // search takes over. The first keystroke is therefore what gets sent. Return on an empty box
    // sends an empty string.
    const auto request = [this, search] {
        const QString text = search->text();
        search->clear();
        emit settingSearchRequested(text);
    };
    connect(search, &QLineEdit::textEdited, this, request);
    connect(search, &QLineEdit::returnPressed, this, request);
}

// A double click, Enter or the context menu sends the item's command.
void ToolPane::offerProperties(QTreeWidget* tree) {
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QTreeWidget::customContextMenuRequested, this,
            [this, tree](const QPoint& at) { showContextMenu(tree, at); });
    connect(tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { requestProperties(item); });
}

void ToolPane::setTools(const std::vector<TreeNode>& nodes) {
    tools_->clear();
    addNodes(nullptr, tools_, nodes);
    // Only the top-level items are opened. Lists, gateways and catalogs stay collapsed under their
    // parents.
    tools_->expandToDepth(0);
}

void ToolPane::setStats(const std::vector<TreeNode>& nodes) {
    stats_->clear();
    addNodes(nullptr, stats_, nodes);
    stats_->expandAll();
}

void ToolPane::clear() {
    tools_->clear();
    stats_->clear();
}

SelectedKind ToolPane::selectedKind() const {
    return selectedKindOf(commandOf(tools_->currentItem()));
}

std::string ToolPane::selectedText() const {
    const QTreeWidgetItem* item = tools_->currentItem();
    // The item text is converted back to the CP-1252 text used in the TreeNode values. No current
    // item gives an empty string.
    return item ? toCp1252(item->text(0)) : std::string();
}

bool ToolPane::select(const std::string& text, int command) {
    for (QTreeWidgetItem* item :
         tools_->findItems(toQString(text), Qt::MatchExactly | Qt::MatchRecursive)) {
        // The command tells apart items with the same text. For example, an administrator's tree
        // has "Address aliases" both under the domain and at the top level.
        if (commandOf(item) == command) {
            tools_->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// A right click selects the item under the pointer first, so the menu acts on what it shows.
void ToolPane::showContextMenu(QTreeWidget* tree, const QPoint& at) {
    QTreeWidgetItem* item = tree->itemAt(at);
    if (!item) return;
    tree->setCurrentItem(item);
    QMenu menu(this);
    QAction* properties = menu.addAction(QStringLiteral("&Properties..."));
    // Properties is enabled only when the item has a command and runnable_ accepts it. runnable_
    // accepts every command until setRunnable is called.
    properties->setEnabled(commandOf(item) != 0 && runnable_(commandOf(item)));
    menu.setDefaultAction(properties);
    menu.addAction(QStringLiteral("C&lose"));
    // Choosing Close, or dismissing the menu, does nothing beyond closing the menu.
    if (menu.exec(tree->viewport()->mapToGlobal(at)) == properties) requestProperties(item);
}

void ToolPane::requestProperties(QTreeWidgetItem* item) {
    // Items without a command are ignored, so most Stats lines send nothing when activated.
    if (!item || commandOf(item) == 0) return;
    ToolRequest request{commandOf(item), toCp1252(item->text(0)), {}};
    // For a child item the parent's text is sent as well. For example, a list address item is sent
    // with "Mailing Lists".
    if (item->parent()) request.parentText = toCp1252(item->parent()->text(0));
    emit propertiesRequested(request);
}

}  // namespace tv
