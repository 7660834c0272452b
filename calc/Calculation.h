// The calculate command: the four results, each written to its result field as soon as known.
// Failures leave as exceptions (rt::Exception); results already written stay.
#pragma once

namespace calc {

// The values behind the four result texts of a calculation that completed.
struct CalculationValues {
    bool wShown = false;  // W is written only when an insulation type is chosen
    double w = 0;         // [kg/h]
    double ar = 0;        // [m²]
    double a = 0;         // [mm²]
    double d = 0;         // [mm]
};

// 1. W (StaticText1) when an insulation type is chosen, 2. Ar (StaticText2),
// 3. A (StaticText3), 4. d (StaticText4), each formatted "0.0000".
CalculationValues RunCalculation();

}  // namespace calc
