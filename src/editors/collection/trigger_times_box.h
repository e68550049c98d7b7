#pragma once
// The trigger area of a scheduling page: the days, hour and minute of new trigger times, the
// buttons that add, remove and clear them, and the list of trigger times.
#include "editors/collection/schedule_triggers.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace tv {

class Prompter;

class TriggerTimesBox : public QWidget {
    Q_OBJECT

  public:
    TriggerTimesBox(Prompter& prompter, QWidget* parent);

    void setEntries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;

  private:
    void add();
    void removeSelected();

    Prompter& prompter_;
    std::array<QCheckBox*, kWeekDays.size()> days_{};
    QComboBox* hour_;
    QComboBox* minute_;
    QListWidget* list_;
};

}  // namespace tv
