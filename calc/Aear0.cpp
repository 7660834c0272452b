// Relief pressures, gas flow coefficients, nozzle area and seat throat diameter.
// Pressures in MPa (absolute unless noted), T in K, A in mm², d and hv in mm.
#include "calc/Constants.h"
#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
#include "runtime/MathLib.h"
#include "runtime/Real.h"

using calc::detail::Index;
using calc::detail::Number;
using rt::Real;

using namespace calc::method;
using calc::units::kCelsiusToKelvin;

double Aear0::MaxOperatingPressure() const { return Number("Edit9"); }
double Aear0::FlowCoefficient() const { return Number("Edit10"); }
double Aear0::MolecularWeight() const { return Number("Edit11"); }
double Aear0::Compressibility() const { return Number("Edit12"); }
double Aear0::AdiabaticExponent() const { return Number("Edit14"); }

// T [K] = Edit13 [°C] + 273.15, added in extended precision before the store into a double.
// "20" gives 293.15.
double Aear0::InletTemperature() const
{
    return rt::ToDouble(calc::ReadNumber("Edit13") + kCelsiusToKelvin).value();
}

// Po [MPa abs]: 0 when Edit8 is empty; its number for a gas (ComboBoxEx5 index 0) or a
// liquid (index 2), whose formula subtracts it from Pd; 0 for steam or no medium, whose
// text is then never converted. A text of blanks is not empty and fails the reading.
double Aear0::OutletPressure() const
{
    if (calc::Frm1->EditText("Edit8").empty())
        return 0.0;
    if (Index("ComboBoxEx5") == 0)
        return Number("Edit8");
    if (Index("ComboBoxEx5") == 2)
        return Number("Edit8");
    return 0.0;
}

// The band of Pw: Pw ≤ 1.8, 1.8 < Pw ≤ 4, 4 < Pw < 8, Pw ≥ 8 [MPa gauge]. Compared as Reals, so
// a Pw that is not a number faults at the first comparison.
Aear0::PressureBand Aear0::SetPressureBand(double pw)
{
    const Real p = pw;
    if (p <= kBandLow)
        return PressureBand::Low;
    if (p <= kBandMiddle)
        return PressureBand::Middle;
    if (p < kBandHigh)
        return PressureBand::High;
    return PressureBand::Top;
}

// Set pressure Pz [MPa] from Pw (read once) by band; the bands meet without a step
// (2.08 at 1.8, 4.5 at 4.0, 8.5 at 8.0). Pw = 1.0 gives 1.28.
double Aear0::SetPressure(Aear0 /*obj*/)
{
    const Real pw = MaxOperatingPressure();
    Real pz = 0.0;
    switch (SetPressureBand(pw.value())) {
    case PressureBand::Low:
        pz = pw + kLowMargin + kAtmosphereAllowance;
        break;
    case PressureBand::Middle:
        pz = kMiddleFactor * pw + kAtmosphereAllowance;
        break;
    case PressureBand::High:
        pz = pw + kHighMargin + kAtmosphereAllowance;
        break;
    case PressureBand::Top:
        pz = kTopFactor * pw + kAtmosphereAllowance;
        break;
    }
    return pz.value();
}

// Discharge pressure Pd = 1.1·Pz + 0.1 [MPa]. Pz = 1.28 gives 1.508.
double Aear0::DischargePressure(Aear0 obj)
{
    const Real pz = SetPressure(obj);
    return (kDischargeFactor * pz + kAtmosphereAllowance).value();
}

// Back-pressure ratio r = Po/Pd [-], Pd first, then Po. Pd = 0 faults.
// Pd = 1.508, Po = 1.0: r = 0.6631.
double Aear0::BackPressureRatio(Aear0 obj)
{
    const Real pd = DischargePressure(obj);
    const Real po = OutletPressure();
    return (po / pd).value();
}

// Critical pressure ratio rc = (2/(k+1))^(k/(k−1)) [-], k read for k + 1, the numerator k,
// and k − 1. k = 1 or −1 faults; k < −1 is a domain error of pow. k = 1.4: rc = 0.5283.
double Aear0::CriticalPressureRatio(Aear0 /*obj*/)
{
    const Real k1 = AdiabaticExponent();
    const Real base = 2.0 / (k1 + 1.0);
    const Real k2 = AdiabaticExponent();
    const Real k3 = AdiabaticExponent();
    return rt::pow(base.value(), (k2 / (k3 - 1.0)).value());
}

// Steam relief pressure Ps = 1.03·Pz + 0.1 [MPa]. Pz = 1.28 gives 1.4184.
double Aear0::SteamReliefPressure(Aear0 obj)
{
    const Real pz = SetPressure(obj);
    return (kSteamReliefFactor * pz + kAtmosphereAllowance).value();
}

// High-pressure steam correction N = (229.2·Ps − 7.315)/(190.6·Ps − 6.895) [-], used for
// 10 < Ps ≤ 22 MPa; reads nothing. Ps = 11.018: N = 1.2017.
double Aear0::SteamCorrection(double ps)
{
    const Real p = ps;
    return ((kSteamN1 * p - kSteamN2) / (kSteamN3 * p - kSteamN4)).value();
}

// Sub-critical flow factor Ksub = (2k/(k−1)·(r^(2/k) − r^((k+1)/k)))^0.5 [-], r = Po/Pd.
// k read at each of its five places. k = 0 or 1 and Pd = 0 fault; Po > Pd gives a domain
// error of pow. k = 1.4, Pd = 1.508, Po = 1.0: Ksub = 0.66.
double Aear0::SubcriticalFactor(Aear0 obj)
{
    const Real r = BackPressureRatio(obj);
    const Real k1 = AdiabaticExponent();
    const Real k2 = AdiabaticExponent();
    const Real a = (k1 + 1.0) / k2;
    const Real k3 = AdiabaticExponent();
    const Real k4 = AdiabaticExponent();
    const Real b = 2.0 * k3 / (k4 - 1.0);
    const Real k5 = AdiabaticExponent();
    const Real e = 2.0 / k5;
    const Real re = rt::pow(r.value(), e.value());
    const Real ra = rt::pow(r.value(), a.value());
    return rt::pow((b * (re - ra)).value(), kSquareRoot);
}

// Critical-flow coefficient C = 520·(k·(2/(k+1))^((k+1)/(k−1)))^0.5 [-], k read four times.
// k = 1 or −1 faults; k = 0 gives 0. k = 1.4: C = 356.06.
double Aear0::CriticalCoefficient(Aear0 /*obj*/)
{
    const Real k1 = AdiabaticExponent();
    const Real k2 = AdiabaticExponent();
    const Real e = (k1 + 1.0) / (k2 - 1.0);
    const Real k3 = AdiabaticExponent();
    const Real base = 2.0 / (k3 + 1.0);
    const Real p = rt::pow(base.value(), e.value());
    const Real k4 = AdiabaticExponent();
    const Real root = rt::pow((k4 * p).value(), kSquareRoot);
    return (kCriticalFlowConstant * root).value();
}

// Required nozzle flow area A [mm²] for the medium of ComboBoxEx5:
//   gas, r > rc    A = 13.16·W·s/(Pd·K·Ksub·C)      s = (Z·T/M)^0.5
//   gas, r ≤ rc    A = 13.16·W·s/(Pd·K·C)           rc = (2/(k+1))^(k/(k−1))
//   steam          A = W/(5.25·k·Ps), Ps = 1.03·Pz + 0.1 ≤ 10 MPa; times N up to 22 MPa; else 0
//   liquid         A = W/(5.1·K·(ρ·(Pd − Po))^0.5)
// s, W, r and rc are worked out for every medium, so their inputs are always read.
// Gas, W = 1000 kg/h, Z = 1, T = 293.15 K, M = 29, k = 1.4, K = 0.65, Pw = 1.0: A = 120.
double Aear0::NozzleArea(Aear0 obj)
{
    // 1. s from Z, T, M.
    const Real z = Compressibility();
    const Real t = InletTemperature();
    const Real m = MolecularWeight();
    const Real s = rt::pow((z * t / m).value(), kSquareRoot);

    // 2. W by the insulation type.
    Real w = 0.0;
    if (Index("ComboBoxEx1") == 0)
        w = ReliefRateInsulated(obj);
    if (Index("ComboBoxEx1") == 1)
        w = ReliefRateBare(obj);

    // 3. Back-pressure ratio, 4. critical pressure ratio.
    const Real r = BackPressureRatio(obj);
    const Real rc = CriticalPressureRatio(obj);

    // 5. Area by the medium.
    Real area = 0.0;
    if (Index("ComboBoxEx5") == 0) {
        if (r > rc) {
            const Real pd2 = DischargePressure(obj);
            const Real k = FlowCoefficient();
            const Real ksub = SubcriticalFactor(obj);
            const Real c = CriticalCoefficient(obj);
            area = kGasConstant * w * s / (pd2 * k * ksub * c);
        } else {
            const Real pd2 = DischargePressure(obj);
            const Real k = FlowCoefficient();
            const Real c = CriticalCoefficient(obj);
            area = kGasConstant * w * s / (pd2 * k * c);
        }
    }
    if (Index("ComboBoxEx5") == 1) {
        const Real ps = SteamReliefPressure(obj);
        if (ps <= kSteamBand) {
            const Real k = AdiabaticExponent();
            area = w / (kSteamConstant * k * ps);
        }
        if (ps > kSteamBand && ps <= kSteamLimit) {
            const Real n = SteamCorrection(ps.value());
            const Real k = AdiabaticExponent();
            area = w * n / (kSteamConstant * k * ps);
        }
    }
    if (Index("ComboBoxEx5") == 2) {
        const Real pd2 = DischargePressure(obj);
        const Real po2 = OutletPressure();
        const Real dp = pd2 - po2;
        const Real rho = Number("Edit17");
        const Real root = rt::pow((rho * dp).value(), kSquareRoot);
        const Real k = FlowCoefficient();
        area = w / (kLiquidConstant * k * root);
    }
    return area.value();
}

// Seat throat diameter d [mm] for the opening type of ComboBoxEx4, A computed afresh:
//   0 full lift               d = (A·4·(1/π))^0.5
//   1 low lift, flat seat     d = A/(hv·π)            (reads hv, then A)
//   2 low lift, conical seat  d = A/(sin φ·(hv·π))    (reads φ, hv, then A)
//   none                      d = 0, nothing read
// A = 120 mm²: full lift 12.4 mm; hv = 2: flat 19.1 mm; φ = 0.5 rad: conical 39.8 mm.
double Aear0::ThroatDiameter(Aear0 obj)
{
    Real d = 0.0;
    if (Index("ComboBoxEx4") == 0) {
        const Real area = NozzleArea(obj);
        d = rt::pow((area * kAreaToDiameter * (1.0 / kPi)).value(), kSquareRoot);
    }
    if (Index("ComboBoxEx4") == 1) {
        const Real hv = Number("Edit16");
        const Real area = NozzleArea(obj);
        d = area / (hv * kPi);
    }
    if (Index("ComboBoxEx4") == 2) {
        const Real sinPhi = rt::sin(Number("Edit15"));
        const Real hv = Number("Edit16");
        const Real area = NozzleArea(obj);
        d = area / (sinPhi * (hv * kPi));
    }
    return d.value();
}
