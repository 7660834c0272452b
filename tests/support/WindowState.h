// Everything a user can see of the window's controls, one line per control, so two windows
// (or one window before and after) compare as texts and a difference names the control.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "form/Form1.h"
#include "form/FormColors.h"
#include "form/TShape.h"

namespace testing_support {

inline std::string WindowState(const TFrm1& form)
{
    std::string state;
    auto add = [&state](const QString& line) { state += line.toStdString() + "\n"; };
    for (int i = 1; i <= 17; ++i) {
        const auto* e = form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i));
        add(QStringLiteral("Edit%1 '%2' %3 %4").arg(i).arg(e->text(), e->isEnabled() ? "enabled" : "disabled",
                                                           formcolors::Background(e).name()));
    }
    for (int i = 1; i <= 5; ++i) {
        const auto* c = form.findChild<QComboBox*>(QStringLiteral("ComboBoxEx%1").arg(i));
        add(QStringLiteral("ComboBoxEx%1 %2 '%3' %4 %5 %6")
                .arg(i)
                .arg(c->currentIndex())
                .arg(c->currentText(), c->isEnabled() ? "enabled" : "disabled", formcolors::Background(c).name(),
                     formcolors::FontColor(c).name()));
    }
    for (int i = 1; i <= 22; ++i)
        add(QStringLiteral("Shape%1 %2").arg(i).arg(form.findChild<TShape*>(QStringLiteral("Shape%1").arg(i))->penColor().name()));
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("StaticText%1 '%2'").arg(i).arg(form.findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i))->text()));
    return state;
}

}  // namespace testing_support
