// Fire-exposure relief rate of a vessel and its wetted area.
// W = 9.4·Ar^0.82·(650 − t)·λ/(δ·q) insulated, W = 2.55e5·F·Ar^0.82/q bare [kg/h].
#include "calc/Saftvalve.h"

#include "calc/Constants.h"
#include "calc/FormAccess.h"
#include "runtime/MathLib.h"
#include "runtime/Real.h"

using calc::detail::Index;
using calc::detail::Number;
using rt::Real;

using namespace calc::method;

double Saftvalve::DischargeTemp() const { return Number("Edit1"); }
double Saftvalve::InsulationConductivity() const { return Number("Edit2"); }
double Saftvalve::InsulationThickness() const { return Number("Edit3"); }
double Saftvalve::LatentHeat() const { return Number("Edit4"); }
double Saftvalve::OuterDiameter() const { return Number("Edit5"); }
double Saftvalve::TotalLength() const { return Number("Edit6"); }
double Saftvalve::MaxLiquidLevel() const { return Number("Edit7"); }

// Total wetted area Ar [m²] by vessel type (ComboBoxEx2):
//   0 hemispherical heads  Ar = π·Do·L               (reads Do, L)
//   1 elliptical heads     Ar = π·Do·(L + 0.3·Do)    (reads Do, L, Do)
//   2 vertical             Ar = π·Do·h               (reads Do, h)
//   none                   Ar = 0
// Do = 2, L = 10, hemispherical: Ar = 20π = 62.8319.
double Saftvalve::WettedArea(Saftvalve /*obj*/)
{
    Real ar = 0.0;
    if (Index("ComboBoxEx2") == 0) {
        const Real d = OuterDiameter();
        const Real l = TotalLength();
        ar = kPi * d * l;
    }
    if (Index("ComboBoxEx2") == 1) {
        const Real d = OuterDiameter();
        const Real l = TotalLength();
        const Real d2 = OuterDiameter();
        ar = kPi * d * (l + kEllipticalHeadAllowance * d2);
    }
    if (Index("ComboBoxEx2") == 2) {
        const Real d = OuterDiameter();
        const Real h = MaxLiquidLevel();
        ar = kPi * d * h;
    }
    return ar.value();
}

// Outer-wall correction factor F [-] by ComboBoxEx3: 1.0, 0.3, 0.6, or for intact insulation
// F = 4.2e-6·λ·(904.4 − t)/δ (reads λ, t, δ); 0 when none is chosen.
// δ = 0 faults (division by zero, or invalid when λ = 0 or t = 904.4).
// λ = 0.046, t = 100, δ = 0.04: F = 3.8855e-3.
double Saftvalve::CorrectionFactor(Saftvalve /*obj*/)
{
    Real f = 0.0;
    if (Index("ComboBoxEx3") == 0)
        f = kFactorAboveGround;
    if (Index("ComboBoxEx3") == 1)
        f = kFactorBelowGround;
    if (Index("ComboBoxEx3") == 2)
        f = kFactorWaterSpray;
    if (Index("ComboBoxEx3") == 3) {
        const Real lambda = InsulationConductivity();
        const Real t = DischargeTemp();
        const Real delta = InsulationThickness();
        f = kInsulatedWallCoefficient * lambda * (kInsulatedWallReference - t) / delta;
    }
    return f.value();
}

// Relief rate of an insulated vessel W = Ar^0.82·9.4·(650 − t)·λ/(δ·q) [kg/h].
// Ar first (its reads), then t, λ, δ, q. δ·q = 0 faults. t above 650 °C gives a negative W.
// Ar = 20π, t = 100, λ = 0.046, δ = 0.04, q = 400: W = 443.1 kg/h.
double Saftvalve::ReliefRateInsulated(Saftvalve obj)
{
    const Real a = rt::pow(WettedArea(obj), kAreaExponent);
    const Real t = DischargeTemp();
    const Real lambda = InsulationConductivity();
    const Real delta = InsulationThickness();
    const Real q = LatentHeat();
    return (a * kInsulatedReliefCoefficient * (kFireTemperature - t) * lambda / (delta * q)).value();
}

// Relief rate of a vessel without insulation W = 2.55e5·F·Ar^0.82/q [kg/h].
// F first, then Ar, then q. q = 0 faults. F = 1, Ar = 20π, q = 400: W = 1.90e4 kg/h.
double Saftvalve::ReliefRateBare(Saftvalve obj)
{
    const Real f = CorrectionFactor(obj);
    const Real a = rt::pow(WettedArea(obj), kAreaExponent);
    const Real q = LatentHeat();
    return (kBareReliefCoefficient * f * a / q).value();
}
