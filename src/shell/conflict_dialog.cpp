/*
 * Lists every merge conflict in a table with its file, item, downloaded value, local value and
 * server value, plus a per-row choice of which side to keep. Rows follow the order of files and
 * then of each file's conflicts in the ServerChanges, and choices() returns one side per row in
 * that same order. The two "keep all" buttons set every row's choice at once. Accepting the dialog
 * means upload, and cancelling uploads nothing.
 */
#include "shell/conflict_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/server_merge.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"

namespace tv {
namespace {

// Column order matches the texts array built per row. kKeep is the last column and holds a combo
// box; kColumns is the column count.
enum Column { kFile, kItem, kBase, kOurs, kTheirs, kKeep, kColumns };

// Every row gets its combo box in the constructor, so the cast finds one for any existing row.
QComboBox* keepBox(QTableWidget& table, int row) {
    return qobject_cast<QComboBox*>(table.cellWidget(row, kKeep));
}

}  // namespace

ConflictDialog::ConflictDialog(const ServerChanges& changes, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(0, kColumns, this)) {
    setWindowTitle(QStringLiteral("Conflicts with the server"));
    auto* intro = new QLabel(
        QStringLiteral("The server's configuration changed since the download where this copy "
                       "changed too. Choose which side to keep of each item; the merged "
                       "configuration is then uploaded. Cancel uploads nothing."),
        this);
    intro->setWordWrap(true);

    table_->setObjectName(QStringLiteral("conflicts"));
    table_->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Item"),
                                       QStringLiteral("Downloaded"), QStringLiteral("This copy"),
                                       QStringLiteral("Server"), QStringLiteral("Keep")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // One row per conflict, in file order and then in conflict order; callers match choices() to
    // conflicts by this order.
    for (const FileMerge& f : changes.files)
        for (const merge::Conflict& c : f.conflicts) {
            const int row = table_->rowCount();
            table_->insertRow(row);
            const std::string texts[] = {f.name, c.where, merge::shown(c, c.base),
                                         merge::shown(c, c.ours), merge::shown(c, c.theirs)};
            // Fills the text columns only; kKeep is filled with the combo box below.
            for (int column = kFile; column < kKeep; ++column)
                table_->setItem(row, column, new QTableWidgetItem(toQString(texts[column])));
            auto* keep = new QComboBox(table_);
            // Index 0 is this copy and index 1 is the server; choices() and keepAll depend on this
            // order.
            keep->addItems({QString::fromLatin1(kKeepOurs), QString::fromLatin1(kKeepTheirs)});
            table_->setCellWidget(row, kKeep, keep);
        }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Upload"));
    auto* allOurs =
        buttons->addButton(QStringLiteral("Keep all of this &copy"), QDialogButtonBox::ActionRole);
    auto* allTheirs =
        buttons->addButton(QStringLiteral("Keep all of the &server"), QDialogButtonBox::ActionRole);
    connect(allOurs, &QPushButton::clicked, this, [this] { keepAll(merge::Side::Ours); });
    connect(allTheirs, &QPushButton::clicked, this, [this] { keepAll(merge::Side::Theirs); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    // The starting size is about 120 average characters wide and 24 text lines high, so it scales
    // with the font.
    resize(fontMetrics().averageCharWidth() * 120, fontMetrics().height() * 24);
}

// Index 1 maps to Theirs and any other index to Ours, so an untouched row keeps this copy.
std::vector<merge::Side> ConflictDialog::choices() const {
    std::vector<merge::Side> sides;
    for (int row = 0; row < table_->rowCount(); ++row)
        sides.push_back(keepBox(*table_, row)->currentIndex() == 1 ? merge::Side::Theirs
                                                                   : merge::Side::Ours);
    return sides;
}

// Sets the same index on every row's combo box; rows can still be changed one by one afterwards.
void ConflictDialog::keepAll(merge::Side side) {
    for (int row = 0; row < table_->rowCount(); ++row)
        keepBox(*table_, row)->setCurrentIndex(side == merge::Side::Theirs ? 1 : 0);
}

// The dialog is centred before the base show handling runs.
void ConflictDialog::showEvent(QShowEvent* event) {
    centreOnParent(*this);
    QDialog::showEvent(event);
}

}  // namespace tv
