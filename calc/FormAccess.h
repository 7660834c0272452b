// Shorthands the calculation sources use to reach the form; not part of the public interface.
// Each call asks the form afresh, unless a NumberMemo is live (see FormBinding.h).
#pragma once

#include <string_view>

#include "calc/FormBinding.h"
#include "runtime/Real.h"

namespace calc::detail {

// Item index of a combo box, asked afresh.
inline int Index(std::string_view comboName) { return Frm1->ItemIndex(comboName); }

// ReadNumber of an edit stored into a double (overflow when it does not fit).
inline double Number(std::string_view editName) { return ReadDouble(editName); }

}  // namespace calc::detail
