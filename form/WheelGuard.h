// The mouse wheel over a selection: only a focused combo box takes it, as the classic Windows
// controls do; over any other the wheel scrolls the window.
#pragma once

class QComboBox;

namespace form {

// The combo box no longer takes the focus from the wheel, and a wheel turned over it (or over
// its text field) while it has no focus scrolls the scroll area around it instead of changing
// the item.
void TakeWheelOnlyWithFocus(QComboBox* combo);

}  // namespace form
