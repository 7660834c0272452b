// The checkable derivation of a calculation sheet: each quantity of the case in the order the
// calculation meets it, with its formula, the values substituted and its value, so that a
// checker can redo every step with a hand calculator from what the sheet prints above it.
// Values carry at least seven significant digits (the results' four decimals would not let a
// later step be redone to its own last digit).
#pragma once

#include <string>
#include <vector>

#include "calc/SheetValues.h"

namespace calc {

struct DerivationLine {
    std::string quantity;  // "总润湿面积 Ar"
    std::string formula;   // "Ar = π·Do·L = π × 2 × 10"
    std::string value;     // "62.8319 m²", or a word ("临界流动")
};

// Fills snapshot.editsRead with the edits one calculation of the snapshot's texts and indices
// reads (up to a failure), quietly: no box, no result written.
void RecordReads(FormSnapshot& snapshot);

// Whether the text of an edit enters a result of the case chosen in the snapshot, as the input
// rules' rows say (calc/InputRules.h); an edit that is read but does not, such as M for steam,
// still stops the calculation when it is no number.
bool EntersResults(const FormSnapshot& snapshot, std::string_view edit);

// The derivation of the case in the snapshot, whose editsRead must be recorded: Ar, F (vessel
// without insulation), W, then for the nozzle T and s (gas), Pz, Pd and Po (gas, liquid), r, rc,
// the regime, C and Ksub (gas), Ps and N (steam), A, and d. Direct inputs appear as typed (blanks
// trimmed), worked-out values as DerivationNumber prints them and as substituted further on; a
// quantity that cannot be worked out shows "—".
std::vector<DerivationLine> Derivation(FormSnapshot& snapshot);

// A value as the derivation prints it: seven significant digits at least, trailing zeros dropped.
std::string DerivationNumber(double value);

}  // namespace calc
