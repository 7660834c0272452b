// The cross-check of the calculation that has just completed on the form the calculation
// reads (calc::Frm1): its inputs gathered with the calculation's own readers.
#pragma once

#include "calc/Calculation.h"
#include "calc/CrossCheck.h"

namespace calc {

// Reads only the fields the completed calculation read, shows no box and writes no result.
// Not applicable, with the reason, when a selection it needs was left unmade.
CrossCheckResult CrossCheckOfForm(const CalculationValues& values, bool drainageCredit);

}  // namespace calc
