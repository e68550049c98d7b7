#include "shell/bound_controls.h"

#include "shell/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <algorithm>

namespace tv {

namespace {

// Room for every allowed character and a little margin, so short number fields stay short.
int fieldWidth(const QLineEdit& edit, std::size_t maxLen) {
    const int chars = static_cast<int>(std::min<std::size_t>(maxLen, 40)) + 2;
    return edit.fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars;
}

QLabel* makeLabel(std::string_view text, QWidget* parent) {
    return text.empty() ? nullptr : new QLabel(toQString(text), parent);
}

}  // namespace

void BoundControls::create(QWidget* parent) {
    controls_.clear();
    for (const Binding& b : table_) {
        Controls c;
        const QString name = toQString(b.where.key);
        if (b.kind == BindingKind::Check) {
            c.field = new QCheckBox(toQString(b.label), parent);
        } else {
            c.label = makeLabel(b.label, parent);
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(static_cast<int>(b.maxLen));
            if (b.kind == BindingKind::Number) {
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), edit));
                edit->setFixedWidth(fieldWidth(*edit, b.maxLen));
            }
            if (c.label) c.label->setBuddy(edit);
            c.suffix = makeLabel(b.suffix, parent);
            c.field = edit;
        }
        c.field->setObjectName(name);
        controls_.push_back(c);
    }
}

const BoundControls::Controls& BoundControls::at(std::string_view key) const {
    return controls_.at(bindingIndex(table_, key));
}

QWidget* BoundControls::field(std::string_view key) const {
    return at(key).field;
}
QLabel* BoundControls::label(std::string_view key) const {
    return at(key).label;
}
QLabel* BoundControls::suffix(std::string_view key) const {
    return at(key).suffix;
}

void BoundControls::addRow(QGridLayout& grid, int row, std::string_view key, int depth) const {
    const Controls& c = at(key);
    depth = std::clamp(depth, 0, kMaxDepth);
    // An indent lines a row up with the text of a check box one level up.
    const QStyle* style = c.field->style();
    const int indent = style->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    for (int column = 0; column < depth; ++column) grid.setColumnMinimumWidth(column, indent);

    constexpr int labelColumn = kMaxDepth, fieldColumn = kMaxDepth + 1, unitColumn = kMaxDepth + 2;
    grid.setColumnStretch(unitColumn, 1);  // a wider page leaves the fields where they are
    if (!c.label && !c.suffix) {
        grid.addWidget(c.field, row, depth, 1, unitColumn + 1 - depth);
        return;
    }
    if (c.label) grid.addWidget(c.label, row, depth, 1, labelColumn + 1 - depth);
    grid.addWidget(c.field, row, fieldColumn);
    if (c.suffix) grid.addWidget(c.suffix, row, unitColumn);
}

void BoundControls::show(const BindingRecord& record) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (table_[i].kind == BindingKind::Check)
            static_cast<QCheckBox*>(controls_[i].field)->setChecked(record[i].checked);
        else
            static_cast<QLineEdit*>(controls_[i].field)->setText(toQString(record[i].text));
    }
}

void BoundControls::take(BindingRecord& record) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (table_[i].kind == BindingKind::Check)
            record[i].checked = static_cast<QCheckBox*>(controls_[i].field)->isChecked();
        else
            record[i].text = toCp1252(static_cast<QLineEdit*>(controls_[i].field)->text());
    }
}

}  // namespace tv
