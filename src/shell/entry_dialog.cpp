/*
 * Builds a modal form with one widget per list column and returns the edited values as strings, in
 * column order. A flag column becomes a check box, a choice column a drop-down and each typed
 * column a line edit. fields reads the values back by widget type, and accept hands them to the
 * take callback, closing only when it returns true.
 */
#include "shell/entry_dialog.h"

#include "shell/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tv {

namespace {

// Room for a typical address or line.
constexpr int kFieldChars = 48;

}  // namespace

EntryDialog::EntryDialog(QWidget* parent, const QString& title,
                         const std::vector<ListColumn>& columns,
                         const std::vector<std::string>& fields, Take take)
    : QDialog(parent), columns_(columns), take_(std::move(take)) {
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // When there are fewer values than columns, the remaining fields start empty.
        QWidget* field = makeField(columns[i], i < fields.size() ? fields[i] : std::string());
        field->setObjectName(QStringLiteral("Field%1").arg(i));
        fields_.push_back(field);
        if (columns[i].kind == ColumnKind::Flag) {
            // The check box carries its own title, so the row has no separate label.
            form->addRow(QString(), field);
            continue;
        }
        auto* label = new QLabel(toQString(columns[i].title), this);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &EntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EntryDialog::reject);
}

QWidget* EntryDialog::makeField(const ListColumn& column, const std::string& value) {
    switch (column.kind) {
        case ColumnKind::Flag: {
            auto* box = new QCheckBox(toQString(column.title), this);
            // Only a value equal to `on` shows checked; any other value shows unchecked and reads
            // back as `off`.
            box->setChecked(value == column.on);
            return box;
        }
        case ColumnKind::Choice: {
            auto* choice = new QComboBox(this);
            for (const std::string& text : column.choices) choice->addItem(toQString(text));
            // A stored value outside the choices is offered too, so that editing keeps it.
            const QString current = toQString(value);
            // MatchFixedString ignores letter case, so a value differing only in case selects the
            // listed choice instead of being added. An empty value leaves the first choice
            // selected.
            if (!value.empty() && choice->findText(current, Qt::MatchFixedString) < 0)
                choice->addItem(current);
            if (!value.empty())
                choice->setCurrentIndex(choice->findText(current, Qt::MatchFixedString));
            return choice;
        }
        case ColumnKind::Text:
        case ColumnKind::Number:
        case ColumnKind::Ip:
            break;
    }
    auto* edit = new QLineEdit(toQString(value), this);
    edit->setMaxLength(static_cast<int>(column.maxLength));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldChars);
    // The validators only limit which characters can be typed, not the shape of the value: digits
    // for numbers, and digits, dots and wildcards for addresses.
    if (column.kind != ColumnKind::Text) {
        const QString allowed = column.kind == ColumnKind::Number ? QStringLiteral("[0-9]*")
                                                                  : QStringLiteral("[0-9.*?]*");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), edit));
    }
    return edit;
}

std::vector<std::string> EntryDialog::fields() const {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const ListColumn& column = columns_[i];
        // The widget's type tells which column kind it came from; anything that is neither a check
        // box nor a drop-down was made as a line edit.
        if (auto* box = qobject_cast<QCheckBox*>(fields_[i]))
            values.push_back(box->isChecked() ? column.on : column.off);
        else if (auto* choice = qobject_cast<QComboBox*>(fields_[i]))
            values.push_back(toCp1252(choice->currentText()));
        else
            values.push_back(toCp1252(static_cast<QLineEdit*>(fields_[i])->text()));
    }
    return values;
}

void EntryDialog::accept() {
    // When take_ refuses, the dialog stays open with the typed values.
    if (take_(fields())) QDialog::accept();
}

}  // namespace tv
