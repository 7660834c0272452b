// Everything a user can see of the form's controls, by control name: texts, selections,
// enabled flags, colours and frame outlines (Qt's own helpers, such as the tool-tip label, left
// out). Two snapshots compare equal when nothing changed.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "form/TShape.h"

namespace testing_support {

inline std::map<std::string, std::string> FormState(const QWidget* form)
{
    std::map<std::string, std::string> state;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt")))
            continue;
        QString s = QStringLiteral("enabled=%1 visible=%2 base=%3 window=%4 text=%5")
                        .arg(w->isEnabled())
                        .arg(w->isVisible())
                        .arg(w->palette().color(QPalette::Base).name(), w->palette().color(QPalette::Window).name(),
                             w->palette().color(QPalette::Text).name());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            s += QStringLiteral(" edit='%1'").arg(edit->text());
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            s += QStringLiteral(" index=%1 shown='%2'").arg(combo->currentIndex()).arg(combo->currentText());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            s += QStringLiteral(" label='%1'").arg(label->text());
        if (const auto* shape = qobject_cast<const TShape*>(w))
            s += QStringLiteral(" pen=%1").arg(shape->penColor().name());
        state[w->objectName().toStdString()] = s.toStdString();
    }
    return state;
}

// What differs between two snapshots, one "name: before → after" line per control.
inline std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after)
{
    std::vector<std::string> changes;
    for (const auto& [name, was] : before) {
        const auto it = after.find(name);
        const std::string now = it == after.end() ? std::string("(gone)") : it->second;
        if (now != was)
            changes.push_back(name + ": " + was + " → " + now);
    }
    for (const auto& [name, now] : after)
        if (before.count(name) == 0)
            changes.push_back(name + ": (new) " + now);
    return changes;
}

}  // namespace testing_support
