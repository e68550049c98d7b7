#pragma once
// The conflicts between this copy's changes and the server's, side by side, each settled by
// the administrator's choice of side before the update goes on; Cancel uploads nothing.
#include <QDialog>

#include <vector>

#include "store/three_way_merge.h"

class QTableWidget;

namespace tv {

struct ServerChanges;

class ConflictDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kKeepOurs = "This copy";
    static constexpr const char* kKeepTheirs = "Server";

    ConflictDialog(const ServerChanges& changes, QWidget* parent = nullptr);

    // One per conflict, in the order applyServerChanges takes them; read after OK.
    std::vector<merge::Side> choices() const;
    // Sets the choice of every conflict.
    void keepAll(merge::Side side);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTableWidget* table_;
};

}  // namespace tv
