#pragma once
// Alt-letter clashes. Within one window no two visible controls that answer an Alt letter
// (buttons, check boxes, radio buttons, labels with a buddy, group box and tab titles, the
// menu bar's titles and Alt+letter accelerators) may share one: Qt then cycles the focus or
// treats the key as ambiguous instead of acting. Within one menu no two entries may share one.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace tv::test {

// The letter after a single '&', in lower case; null for none ("&&" shows an '&').
inline QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// One line per letter that several texts take: "r: &Remember these settings | Use this po&rt".
inline std::vector<std::string> mnemonicClashes(const QStringList& texts) {
    std::map<QChar, QStringList> byLetter;
    for (const QString& text : texts)
        if (const QChar letter = mnemonicOf(text); !letter.isNull()) byLetter[letter] << text;
    std::vector<std::string> clashes;
    for (const auto& [letter, owners] : byLetter)
        if (owners.size() > 1)
            clashes.push_back(
                (QString(letter) + QStringLiteral(": ") + owners.join(QStringLiteral(" | ")))
                    .toStdString());
    return clashes;
}

// An accelerator Alt+<letter> as the text "&<letter> (Alt+<letter>)"; empty for any other.
inline QString altAccelerator(const QAction& action) {
    const QKeySequence keys = action.shortcut();
    if (keys.count() != 1) return {};
    const QKeyCombination key = keys[0];
    if (key.keyboardModifiers() != Qt::AltModifier || key.key() < Qt::Key_A ||
        key.key() > Qt::Key_Z)
        return {};
    const QString name = keys.toString(QKeySequence::PortableText);
    return QStringLiteral("&") + name.right(1) + QStringLiteral(" (") + name + QStringLiteral(")");
}

// The window as it shows now: a tab widget's hidden pages do not answer their letters.
inline std::vector<std::string> windowMnemonicClashes(const QWidget& window) {
    QStringList texts;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts << button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->buddy()) texts << label->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            texts << group->title();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : bar->actions()) texts << a->text();
        }
    }
    for (const QAction* action : window.findChildren<QAction*>())
        if (const QString accelerator = altAccelerator(*action); !accelerator.isEmpty())
            texts << accelerator;
    return mnemonicClashes(texts);
}

// The visible entries of one menu.
inline std::vector<std::string> menuMnemonicClashes(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (a->isVisible() && !a->isSeparator()) texts << a->text();
    return mnemonicClashes(texts);
}

}  // namespace tv::test
