#pragma once
// "Members": the list's members in a sortable three-column list (ListMemberWindow), the buttons
// that remove and re-mode them, the fields and mode of a new member, automatic pruning, and the
// import from a comma-separated file. Its rows go to the list file when the editor closes with OK.
#include "editors/lists/member_roster.h"
#include "shell/sheet_page.h"

#include <QAbstractTableModel>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tv {

class PendingDirectives;
class ValueSource;

// Sorts the member lists. One direction is shared by all of them: every sort turns it over
// first, and sorts ascending when it is then set.
class MyListMemberComparator {
  public:
    static bool turnOver() { return ascending_ = !ascending_; }

  private:
    static inline bool ascending_ = false;
};

// The rows of the member list over a roster: address, real name and type.
class ListMemberWindow : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ListMemberWindow(MemberRoster& roster, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shows the roster again after it changed.
    void refresh();
    // Sorts by the column in the shared direction (turned over first).
    void sortBy(int column);

  private:
    MemberRoster& roster_;
};

// What the page needs from the editor.
struct MembershipContext {
    ValueSource& source;  // AutoPrune and DefaultMode
    PendingDirectives& pending;
    const std::function<std::string()> listAddress;  // as it stands now
    std::function<std::vector<ListMember>()> readMembers;
    std::function<std::vector<std::string>()> accountEntries;  // "address (full name)"
    std::function<std::string(const std::string&)> fullNameOf;
    std::filesystem::path logFile;  // where an import logs the lines it refused
};

class ListMembership : public SheetPage {
    Q_OBJECT

  public:
    static constexpr const char* kUpdating =
        "Tervane is updating mailing list information, please wait.";

    ListMembership(Prompter& prompter, bool systemList, MembershipContext context);
    ~ListMembership() override;

    // The members to write, when the page changed them.
    std::optional<std::vector<ListMember>> changedMembers() const;
    // The members as the page holds them; null before the page was shown.
    const MemberRoster* roster() const { return roster_.get(); }

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;

  private:
    void build();
    void showCount();
    std::vector<std::size_t> selectedRows() const;
    MemberMode chosenMode() const;
    void setChosenMode(MemberMode mode);
    void onEmailEdited(const QString& text);
    void addMember();
    void removeMembers();
    void toggle(MemberMode mode);
    void setDefaultMode();
    void import();
    void exportMembers();

    bool system_;
    MembershipContext context_;
    std::unique_ptr<MemberRoster> roster_;
    ListMemberWindow* model_ = nullptr;
    QLabel* count_ = nullptr;
    QTreeView* view_ = nullptr;
    QComboBox* email_ = nullptr;
    QLineEdit* realName_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    std::array<QAbstractButton*, 4> modeButtons_{};
    QCheckBox* autoPrune_ = nullptr;
    std::vector<QWidget*> membershipControls_;
    std::string defaultMode_;
    std::string loadedDefaultMode_;
    bool loadedAutoPrune_ = false;
};

}  // namespace tv
