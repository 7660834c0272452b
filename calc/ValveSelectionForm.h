// The valve selection of the calculation that has just completed on the form the calculation
// reads (calc::Frm1): its inputs gathered with the calculation's own readers.
#pragma once

#include "calc/Calculation.h"
#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"

namespace calc {

// The selection's inputs of one completed calculation, without the API products and the
// chosen valve. Reads only fields the completed calculation read, shows no box and writes no
// result; what it cannot read leaves P_m unknown with the reason.
ValveSelectionInput ValveSelectionInputOfForm(const CalculationValues& values);

// The selection with the cross-check's products (P_api = A_api·Kd, W_api), its design pressure
// and the chosen valve; `in.invalid` says whether the results are usable at all.
ValveSelectionResult ValveSelectionOf(ValveSelectionInput in, const CrossCheckResult& cross, const ValveChoice& valve);

}  // namespace calc
