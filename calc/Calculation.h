// The calculate command: the four results, each written to its result field as soon as known.
// Failures leave as exceptions (rt::Exception); results already written stay.
#pragma once

namespace calc {

// 1. W (StaticText1) when an insulation type is chosen, 2. Ar (StaticText2),
// 3. A (StaticText3), 4. d (StaticText4), each formatted "0.0000".
void RunCalculation();

}  // namespace calc
