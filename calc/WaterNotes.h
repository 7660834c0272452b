// Water and steam beside a completed calculation, by IAPWS-IF97: the latent heat q against the
// latent heat of water at the relieving pressure, and for a liquid case marked as water the
// saturated vapour at the cross-check's relieving pressure. The one place the window's
// comparison, the calculation sheet's 注意 and the batch's check column take these texts from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/CrossCheck.h"
#include "calc/FormBinding.h"
#include "props/If97.h"

namespace calc {

// A q further than this from h_fg at the relieving pressure, relative to h_fg, gets a note.
inline constexpr double kLatentHeatTolerance = 0.10;
// Every note begins with this, so a front end can find and replace the ones it put in.
inline constexpr const char* kWaterNotePrefix = "IAPWS-IF97：";

// The pressure q belongs to [MPa abs]: Ps for steam, Pd for a liquid (the pressure the area used).
double LatentHeatPressure(const CrossCheckInput& in);
// "Ps" or "Pd".
const char* LatentHeatPressureSymbol(const CrossCheckInput& in);
// The cross-check's relieving pressure in MPa abs, 1.21·(Pz − 0.1) + 0.101325: the pressure of the
// saturated vapour a water liquid case relieves on the vapour basis.
double VapourBasisPressure(const CrossCheckInput& in);

// The relieving pressure q belongs to on a form, by the calculation's own operations, quietly (no
// box, no result written): Ps for the steam selection, Pd otherwise; nothing when Pw does not
// convert or the arithmetic faults.
std::optional<double> LatentHeatPressureOfForm(FormBinding& form);

// The cross-check's relieving pressure P1 on a form [MPa abs], quietly as above: 1.21·MAWP +
// 0.101325 with MAWP the design pressure `mawp` [MPa gauge] when positive, else Pz − 0.1; the
// pressure at which the note gives the saturated vapour. Nothing when Pz cannot be worked out.
std::optional<double> VapourBasisPressureOfForm(FormBinding& form, double mawp);

// The notes of a steam case, or of a liquid case marked as water; none for a gas:
//  - "IAPWS-IF97：q = 2257 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 59%；…"
//    when q differs from h_fg by more than 10 %;
//  - the reason when the pressure is outside the range carried (nothing is compared then);
//  - for water as a liquid, M, Z, T_sat and k of the saturated vapour at the vapour basis pressure.
std::vector<std::string> WaterNotes(const CrossCheckInput& in, bool water);

// q filled from IAPWS-IF97 at the relieving pressure p [MPa] (Ps for steam, else Pd): the text to
// put into q (h_fg with one decimal), or nothing when p is outside the range; `note` says which.
std::optional<std::string> FilledLatentHeat(double p, bool steam, std::string& note);

// Texts the look-up dialog shares: why a pressure has no saturation state, and numbers as shown.
std::string SaturationUnavailable(const props::if97::Saturation& s, const std::string& symbol);
// A whole number with thousands grouped ("1,420"; with a space where the decimal separator is a comma).
std::string GroupedWhole(double value);
// A pressure [MPa] with two decimals, three below 1 MPa and six below 0.01 MPa.
std::string PressureText(double p);
// The text of a filled-in value: q with one decimal, Z and k with four, T [°C] with two.
std::string FillText(double value, int decimals);

}  // namespace calc
