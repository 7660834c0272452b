// The Chinese tips of the form's inputs and selections: symbol, unit, meaning, which cases use
// the value, and the traps where they apply. A tip is given to its control on the first hover
// (the first tool-tip event), so building the window costs nothing more than one event filter
// per control, and showing a tip changes nothing else.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace form {

// The tip of Edit1–Edit17 or ComboBoxEx1–ComboBoxEx5; empty for any other name.
QString FieldTip(std::string_view controlName);

// Makes every edit and combo box below `clientArea` show its tip on hover.
void InstallFieldTips(QWidget* clientArea);

}  // namespace form
