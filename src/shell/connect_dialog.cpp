/*
 * Builds the connect dialog's widgets and moves a session's host, logon, password, port and
 * version between them, the host book and the program settings. run loads the host list and fills
 * the fields from the last remote host, then from any one-time prefill, and runs the dialog
 * modally. OK goes through accept, which hands the form to confirmConnect and closes only on its
 * Accepted verdict; the form is kept in accepted_ for run to copy out. Picking a host from the
 * list refills every field from that host's entry. Import and export swap the host book with a
 * file and report through the prompter.
 */
#include "shell/connect_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/atomic_file.h"
#include "session/host_book_transfer.h"
#include "session/prompter.h"
#include "shell/browse_for_directory.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"

namespace tv {

namespace {

// Field capacities, less the terminating NUL of the original buffers.
constexpr int kTextMax = 255;
constexpr int kShortMax = 9;
constexpr int kNotesMax = 255;
// Minimum width of the host combo, in characters; with the form's growth policy the other fields
// stretch to the same width.
constexpr int kFieldWidthChars = 32;

// Makes a named line edit capped at maxLength characters; the parent owns it, so it is deleted
// with the group.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Notes keep CR LF in the host book; the edit shows plain line breaks.
QString notesToWidget(const std::string& notes) {
    return toQString(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The widget's plain text holds LF breaks, so each becomes CR LF again before the text is encoded
// as CP-1252 for the host book.
std::string notesFromWidget(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toCp1252(crlf);
}

}  // namespace

ConnectWindow::ConnectWindow(QWidget* parent, ProgramSettings& settings, HostBook& book,
                             Prompter& prompter)
    : QDialog(parent), settings_(settings), book_(book), prompter_(&prompter) {
    setWindowTitle(QStringLiteral("Connect To Tervane"));
    setObjectName(QStringLiteral("connectDialog"));

    auto* group = new QGroupBox(QStringLiteral("Tervane Host Information"), this);
    host_ = new QComboBox(group);
    host_->setObjectName(QStringLiteral("host"));
    host_->setEditable(true);
    // The host can be typed, but typing never adds it to the list; the list only ever shows the
    // host book's hosts.
    host_->setInsertPolicy(QComboBox::NoInsert);
    host_->lineEdit()->setMaxLength(kTextMax);
    host_->setMinimumContentsLength(kFieldWidthChars);
    host_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    logon_ = lineEdit(group, "logon", kTextMax);
    password_ = lineEdit(group, "password", kTextMax);
    password_->setEchoMode(QLineEdit::Password);
    port_ = lineEdit(group, "port", kShortMax);
    port_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port_));
    version_ = lineEdit(group, "version", kShortMax);
    notes_ = new QPlainTextEdit(group);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setTabChangesFocus(true);
    // Room for exactly four lines, plus the frame on both sides and a small margin.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 4 + 2 * notes_->frameWidth() + 8);
    // The short fields need no more room than their longest value.
    const int shortWidth = port_->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12 + 12;
    port_->setMaximumWidth(shortWidth);
    version_->setMaximumWidth(shortWidth);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("&Host name or IP address"), host_);
    form->addRow(QStringLiteral("&Logon"), logon_);
    form->addRow(QStringLiteral("&Password"), password_);
    form->addRow(QStringLiteral("Use this p&ort"), port_);
    form->addRow(QStringLiteral("Connect as &version"), version_);
    // QPlainTextEdit has no length cap of its own; the 255 in this label is enforced by limitNotes
    // through kNotesMax.
    auto* notesLabel = new QLabel(QStringLiteral("&Notes (maximum of 255 characters)"), group);
    notesLabel->setBuddy(notes_);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(notesLabel);
    groupLayout->addWidget(notes_);

    remember_ = new QCheckBox(QStringLiteral("&Remember these settings"), this);
    remember_->setObjectName(QStringLiteral("remember"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConnectWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConnectWindow::reject);
    // Action-role buttons sit beside OK and Cancel but do not close the dialog.
    connect(buttons->addButton(QStringLiteral("&Import hosts..."), QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &ConnectWindow::importHosts);
    connect(buttons->addButton(QStringLiteral("E&xport hosts..."), QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &ConnectWindow::exportHosts);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(remember_);
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing a host from the list replaces every field with that host's entry, clearing the ones
    // it lacks; the name is encoded as the host book stores it.
    connect(host_, &QComboBox::textActivated, this,
            [this](const QString& host) { fillFromHost(toCp1252(host)); });
    connect(notes_, &QPlainTextEdit::textChanged, this, &ConnectWindow::limitNotes);
}

// The list is reloaded on every run, so changes to the host book since the last opening are shown.
// Returns false on Cancel and on a Cancelled verdict, leaving the session untouched.
bool ConnectWindow::run(SessionInfo& session) {
    loadHosts();
    if (exec() != Accepted) return false;
    session.host = accepted_.host;
    session.logon = accepted_.entry.logon;
    session.password = accepted_.entry.password;
    session.port = accepted_.entry.port;
    session.version = accepted_.entry.version;
    // Once the password is in the session, the dialog drops its own copy of it.
    accepted_.entry.password.clear();
    return true;
}

void ConnectWindow::passwordRefused() {
    // Uses the host of the last accepted form, so it refers to the host that run last returned.
    book_.forgetPassword(accepted_.host);
}

void ConnectWindow::exportHosts() {
    const std::filesystem::path file = browseForSaveFile(this, QStringLiteral("Export hosts"));
    // An empty path means the user closed the file chooser without choosing.
    if (file.empty()) return;
    // Logon names go with the hosts: the file is its owner's alone, as the host book is.
    if (std::string error = replacePrivateFileAtomically(file, hostBookText(book_));
        !error.empty()) {
        prompter_->fail(error);
        return;
    }
    // The count is of the whole host book.
    prompter_->inform(std::to_string(book_.hosts().size()) + " hosts were written to " +
                      file.string() + ", without their passwords.");
}

void ConnectWindow::importHosts() {
    const std::filesystem::path file = browseForOpenFile(
        this, QStringLiteral("Import hosts"),
        QStringLiteral("Comma Separated Values file *.CSV (*.CSV *.csv);;All files (*)"));
    if (file.empty()) return;
    const HostBookImport result = importHostBook(file, book_);
    // On an error nothing is refreshed and only the error is shown.
    if (!result.error.empty()) {
        prompter_->fail(result.error);
        return;
    }
    // The hosts offered again; what is being typed stays.
    const QString typed = host_->currentText();
    // clear() also empties the edit text of an editable combo, which is why the typed text is
    // saved first and put back.
    host_->clear();
    for (const std::string& host : book_.hosts()) host_->addItem(toQString(host));
    host_->setEditText(typed);
    std::string text = std::to_string(result.remembered) + " hosts were remembered.";
    // When some lines were refused the report goes out as a failure, with the refused lines listed
    // after the count.
    if (result.refused.empty()) {
        prompter_->inform(text);
        return;
    }
    text += "\r\n\r\nThese lines were not taken:";
    for (const std::string& refused : result.refused) text += "\r\n" + refused;
    prompter_->fail(text);
}

// Order matters: the list first, then the fields from the last host in the settings, then the
// prefill over them. A prefilled host changes only the host text; the logon, password and port
// stay as filled unless the prefill replaces them too. The prefill is cleared after use, so later
// runs show the book's values.
void ConnectWindow::loadHosts() {
    host_->clear();
    for (const std::string& host : book_.hosts()) host_->addItem(toQString(host));
    const std::string last = settings_.remoteHost();
    host_->setEditText(toQString(last));
    fillFromHost(last);
    remember_->setChecked(true);
    if (!prefill_.empty()) {
        if (!prefill_.host.empty()) host_->setEditText(toQString(prefill_.host));
        if (!prefill_.logon.empty()) logon_->setText(toQString(prefill_.logon));
        if (!prefill_.password.empty()) password_->setText(toQString(prefill_.password));
        if (!prefill_.port.empty()) port_->setText(toQString(prefill_.port));
        prefill_ = {};
    }
}

void ConnectWindow::fillFromHost(const std::string& host) {
    // An empty host gives a default entry, so every field is cleared.
    const HostEntry entry = host.empty() ? HostEntry{} : book_.entry(host);
    logon_->setText(toQString(entry.logon));
    password_->setText(toQString(entry.password));
    port_->setText(toQString(entry.port));
    version_->setText(toQString(entry.version));
    notes_->setPlainText(notesToWidget(entry.notes));
}

// Keeps the notes at kNotesMax characters: pasting 300 characters keeps the first 255. The blocker
// stops setPlainText from raising textChanged and calling this again, and the cursor goes back to
// the end because setPlainText moves it to the start.
void ConnectWindow::limitNotes() {
    const QString text = notes_->toPlainText();
    if (text.size() <= kNotesMax) return;
    const QSignalBlocker quiet(notes_);
    notes_->setPlainText(text.left(kNotesMax));
    notes_->moveCursor(QTextCursor::End);
}

ConnectForm ConnectWindow::form() const {
    ConnectForm f;
    f.remember = remember_->isChecked();
    // Only the host is trimmed; the other fields are taken exactly as typed.
    f.host = toCp1252(host_->currentText().trimmed());
    f.entry.logon = toCp1252(logon_->text());
    f.entry.password = toCp1252(password_->text());
    f.entry.port = toCp1252(port_->text());
    f.entry.version = toCp1252(version_->text());
    f.entry.notes = notesFromWidget(notes_->toPlainText());
    return f;
}

// OK and Enter both arrive here. StayOpen leaves the dialog open and shows its message only if
// there is one.
void ConnectWindow::accept() {
    const ConnectForm f = form();
    const ConnectOutcome outcome = confirmConnect(f, settings_, book_);
    switch (outcome.verdict) {
        case ConnectOutcome::StayOpen:
            if (!outcome.message.empty()) prompter_->inform(outcome.message);
            return;
        case ConnectOutcome::Accepted:
            accepted_ = f;
            QDialog::accept();
            return;
        case ConnectOutcome::Cancelled:
            // The dialog is closed before the message is shown.
            QDialog::reject();
            prompter_->inform(outcome.message);
            return;
    }
}

void ConnectWindow::showEvent(QShowEvent* event) {
    centreOnParent(*this);
    // Focus goes to the first of host and logon that is still empty, otherwise to the password.
    QWidget* first = host_->currentText().isEmpty() ? static_cast<QWidget*>(host_)
                     : logon_->text().isEmpty()     ? static_cast<QWidget*>(logon_)
                                                    : static_cast<QWidget*>(password_);
    first->setFocus();
    // The password is selected, so typing replaces it.
    if (first == password_) password_->selectAll();
    QDialog::showEvent(event);
}

}  // namespace tv
