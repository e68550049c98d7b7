#pragma once
// An important notice with a way to stop it from showing again.
#include <QDialog>

#include <string>

class QCheckBox;

namespace tv {

class WarningDialog : public QDialog {
    Q_OBJECT

  public:
    WarningDialog(QWidget* parent, const std::string& text);

    // Read after OK.
    bool dontShowAgain() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCheckBox* dontShow_;
};

}  // namespace tv
