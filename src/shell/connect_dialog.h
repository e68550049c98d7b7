#pragma once
// "Connect To Tervane": names the server and the logon of a session, remembering hosts in the
// host book. The OK checks are confirmConnect's.
#include <QDialog>
#include <string>

#include "session/logon_info.h"
#include "session/session_host.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tv {

class Prompter;

// Values that replace what the host book offers, the first time the dialog opens (the demo
// starts the program with them).
struct ConnectPrefill {
    std::string host;
    std::string port;
    std::string logon;
    std::string password;
    bool empty() const { return host.empty() && port.empty() && logon.empty(); }
};

class ConnectWindow : public QDialog, public ConnectDialog {
    Q_OBJECT
  public:
    ConnectWindow(QWidget* parent, ProgramSettings& settings, HostBook& book, Prompter& prompter);

    void setPrefill(ConnectPrefill prefill) { prefill_ = std::move(prefill); }
    void setPrompter(Prompter& prompter) { prompter_ = &prompter; }

    // Opens the dialog modally; on OK fills the session's host, logon, password, port and
    // version.
    bool run(SessionInfo& session) override;
    // The host book keeps the rest of the host's entry.
    void passwordRefused() override;

    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void loadHosts();
    void fillFromHost(const std::string& host);
    void limitNotes();
    // The host book to and from a file of another home; passwords stay in the book.
    void exportHosts();
    void importHosts();
    ConnectForm form() const;

    ProgramSettings& settings_;
    HostBook& book_;
    Prompter* prompter_;
    ConnectPrefill prefill_;
    ConnectForm accepted_;

    QComboBox* host_;
    QLineEdit* logon_;
    QLineEdit* password_;
    QLineEdit* port_;
    QLineEdit* version_;
    QPlainTextEdit* notes_;
    QCheckBox* remember_;
};

}  // namespace tv
