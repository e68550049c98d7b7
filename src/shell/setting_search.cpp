/*
 * Shows the settings that match a typed query and lets the user pick one whose command the current
 * state allows. Each change of the box's text asks the index for matches, resets the Results model
 * onto shown_ and makes the first row current. The current row drives the hint line. Enter or
 * activating a row goes through choose, which ignores rows that unavailable gives a reason for.
 * Results reads the dialog's own shown_, state_ and value cache, so its rows are only meaningful
 * between resets.
 */
#include "shell/setting_search.h"

#include "shell/qt_text.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace tv {

namespace {

// Column order of the results model; kPage is also the column made current after each match.
enum Column { kPage, kLabel, kValue };

// Pairs rule bits with the text shown when they do not hold; one entry may join several bits, and
// only those the command's rule carries are checked.
struct RuleText {
    unsigned bit;
    const char* text;
};

// Shown for a command needing a loaded configuration (Loaded, Admin or Filter) while none is
// loaded, before any entry of kWhyNot is tried.
constexpr const char* kNotLoaded = "Connect to the server first";

// The first condition of a command's rule that does not hold says why it cannot run.
constexpr RuleText kWhyNot[] = {
    {rule::NotLoaded, "Only before a configuration is downloaded"},
    {rule::Admin, "Needs a configuration downloaded with administrator access"},
    {rule::Filter, "Needs the content filter program"},
    {rule::SelGateway, "Select a gateway in the Tools tree first"},
    {rule::SelList, "Select a mailing list in the Tools tree first"},
    {rule::SelCatalog, "Select a catalog in the Tools tree first"},
    {rule::LdapInstalled | rule::AvInstalled | rule::HelmwebInstalled,
     "The server is not installed on the host"},
    {rule::WarningOff | rule::Never, "Not available"},
};

// Both titles lose their mnemonic; sheet "Mail" and page "Relay" give "Mail > Relay". When sheet
// and page are the same text, only the page is shown.
QString whereShown(const SettingEntry& entry) {
    const QString page = toQString(withoutMnemonic(entry.page));
    if (entry.sheet == entry.page) return page;
    return toQString(withoutMnemonic(entry.sheet)) + QStringLiteral(" > ") + page;
}

}  // namespace

// Only the rows in view are asked for, so a keystroke costs the match and what is painted, and a
// value is read when its row is first shown.
class SettingSearch::Results : public QAbstractTableModel {
  public:
    explicit Results(SettingSearch& search) : QAbstractTableModel(&search), search_(search) {}

    // The swap of shown_ must stay between begin and end so the view drops every old index before
    // the rows change.
    void reset(std::vector<const SettingEntry*> rows) {
        beginResetModel();
        search_.shown_ = std::move(rows);
        endResetModel();
    }

    // A flat table: only the invisible root has children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(search_.shown_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const kTitles[] = {"Page", "Setting", "Value"};
        return QString::fromLatin1(kTitles[section]);
    }

    // A disabled row keeps its text but takes the palette's disabled text colour, and its tooltip
    // gives the reason instead of where the setting lives. The Value column goes through value,
    // which reads each entry once.
    QVariant data(const QModelIndex& index, int role) const override {
        const SettingEntry& entry = *search_.shown_[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                if (index.column() == kPage) return whereShown(entry);
                if (index.column() == kLabel) return toQString(entry.label);
                return search_.value(entry);
            case Qt::ForegroundRole:
                if (unavailable(entry.command, search_.state_).isEmpty()) return {};
                return search_.palette().color(QPalette::Disabled, QPalette::Text);
            case Qt::ToolTipRole:
                if (QString why = unavailable(entry.command, search_.state_); !why.isEmpty())
                    return why;
                return toQString(entry.where);
            default:
                return {};
        }
    }

  private:
    SettingSearch& search_;
};

// The model is built before the view that takes it; every part is a child of the dialog and goes
// with it.
SettingSearch::SettingSearch(QWidget* parent, const SettingIndex& index, KeyStore& store,
                             const CommandState& state, const QString& query)
    : QDialog(parent),
      index_(index),
      store_(store),
      state_(state),
      box_(new QLineEdit(this)),
      model_(new Results(*this)),
      results_(new QTreeView(this)),
      hint_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Find a Setting"));
    box_->setObjectName(QStringLiteral("settingQuery"));
    box_->setPlaceholderText(QStringLiteral("Words of a setting, its page, section, key or file"));
    box_->setClearButtonEnabled(true);
    // Lets arrow and page keys typed in the box move through the results, as eventFilter shows.
    box_->installEventFilter(this);
    results_->setObjectName(QStringLiteral("settingResults"));
    results_->setModel(model_);
    results_->setRootIsDecorated(false);
    // With uniform rows the view sizes every row from one, without asking data for each.
    results_->setUniformRowHeights(true);
    results_->header()->setStretchLastSection(true);
    hint_->setObjectName(QStringLiteral("settingHint"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addWidget(results_);
    layout->addWidget(hint_);
    resize(760, 420);
    // Page and label are long: room for them, the value takes the rest.
    results_->setColumnWidth(0, 240);
    results_->setColumnWidth(1, 300);

    connect(box_, &QLineEdit::textChanged, this, &SettingSearch::showMatches);
    connect(box_, &QLineEdit::returnPressed, this, &SettingSearch::choose);
    connect(results_, &QTreeView::activated, this, &SettingSearch::choose);
    // Keeps the hint in step with moves made by keyboard or mouse.
    connect(results_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SettingSearch::showHint);
    box_->setText(query);
    // The explicit call fills the list even when setting the query leaves the box's text as it
    // was, as with an empty query.
    showMatches();
}

// Looks for a reason in a fixed order: unknown command, then no configuration loaded, then the
// first kWhyNot entry whose bits the rule carries and ruleAllows refuses. An empty result means
// the command may run. For example, a rule with SelList, in a state without a selected list, gives
// "Select a mailing list in the Tools tree first".
QString SettingSearch::unavailable(int command, const CommandState& state) {
    const CommandDef* def = findCommand(command);
    if (!def) return QStringLiteral("Not available");
    if (!state.loaded && (def->rule & (rule::Loaded | rule::Admin | rule::Filter)))
        return QString::fromLatin1(kNotLoaded);
    for (const RuleText& why : kWhyNot)
        if ((def->rule & why.bit) && !ruleAllows(def->rule & why.bit, state))
            return QString::fromLatin1(why.text);
    return {};
}

// Up and Down in the box move through the results, so that typing and choosing need no mouse.
bool SettingSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // A new event without modifiers is forwarded, so the view applies its own navigation,
            // such as PageDown moving by a page.
            QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(results_, &copy);
            // Consumed so that the box's cursor does not move as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingSearch::showMatches() {
    // The query is converted to the code page the index matches in.
    model_->reset(index_.match(toCp1252(box_->text())));
    // Making the first match current lets Enter choose it straight from the box.
    if (!shown_.empty()) results_->setCurrentIndex(model_->index(0, kPage));
    showHint();
}

void SettingSearch::showHint() {
    const SettingEntry* entry = current();
    if (!entry) {
        // With no current row, an empty list says nothing matches; otherwise the hint is cleared.
        hint_->setText(shown_.empty() ? QStringLiteral("No setting matches.") : QString());
        return;
    }
    const QString why = unavailable(entry->command, state_);
    hint_->setText(why.isEmpty() ? toQString(entry->where) : why);
}

void SettingSearch::choose() {
    const SettingEntry* entry = current();
    // A row that cannot run is ignored, so the dialog stays open on it.
    if (!entry || !unavailable(entry->command, state_).isEmpty()) return;
    chosen_ = entry;
    accept();
}

const SettingEntry* SettingSearch::current() const {
    const QModelIndex at = results_->currentIndex();
    // View rows map one to one onto shown_, since the model is flat and does no sorting.
    return at.isValid() ? shown_[static_cast<std::size_t>(at.row())] : nullptr;
}

const QString& SettingSearch::value(const SettingEntry& entry) {
    // try_emplace adds an empty string only on the first request, so shownValue reads the store
    // once per entry per dialog. The returned reference stays valid because unordered_map never
    // moves its elements on rehash.
    auto [at, added] = values_.try_emplace(&entry);
    if (added) at->second = shownValue(entry, store_);
    return at->second;
}

}  // namespace tv
