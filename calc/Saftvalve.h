// The sizing calculation: Saftvalve (fire-exposure relief rate and wetted area) and Aear0
// (relief pressures, nozzle area and seat throat diameter), reading the form on demand.
#pragma once

// Every computing operation takes an object of its own class by value and hands it on to the
// operations it calls; the object carries no data. Nothing is cached: each operation reads
// and converts the fields it needs at the moment it needs them, in a fixed order, so the first
// text that fails is the one the user is told about.
class Saftvalve {
public:
    // Readers of the fire-exposure inputs, each ReadNumber of its edit stored into a double.
    double DischargeTemp() const;           // t,  Edit1 [°C]
    double InsulationConductivity() const;  // λ,  Edit2 [W/(m·°C)]
    double InsulationThickness() const;     // δ,  Edit3 [m]
    double LatentHeat() const;              // q,  Edit4 [kJ/kg]
    double OuterDiameter() const;           // Do, Edit5 [m]
    double TotalLength() const;             // L,  Edit6 [m]
    double MaxLiquidLevel() const;          // h,  Edit7 [m]

    double WettedArea(Saftvalve obj);           // Ar [m²]
    double CorrectionFactor(Saftvalve obj);     // F [-]
    double ReliefRateInsulated(Saftvalve obj);  // W [kg/h]
    double ReliefRateBare(Saftvalve obj);       // W [kg/h]
};

class Aear0 : public Saftvalve {
public:
    double MaxOperatingPressure() const;  // Pw, Edit9 [MPa gauge]
    double FlowCoefficient() const;       // K,  Edit10 [-]
    double MolecularWeight() const;       // M,  Edit11 [-]
    double Compressibility() const;       // Z,  Edit12 [-]
    double InletTemperature() const;      // T,  Edit13 typed in °C, returned in K
    double AdiabaticExponent() const;     // k,  Edit14 [-]
    double OutletPressure() const;        // Po, Edit8 [MPa abs], or 0

    // The band of Pw [MPa gauge] Pz is worked out by (calc/Constants.h, method::kBandLow …).
    enum class PressureBand { Low, Middle, High, Top };
    static PressureBand SetPressureBand(double pw);
    double SetPressure(Aear0 obj);          // Pz [MPa]
    double DischargePressure(Aear0 obj);    // Pd [MPa]
    double BackPressureRatio(Aear0 obj);      // r = Po/Pd [-]
    double CriticalPressureRatio(Aear0 obj);  // rc [-]
    double SubcriticalFactor(Aear0 obj);      // Ksub [-]
    double CriticalCoefficient(Aear0 obj);    // C [-]
    double SteamReliefPressure(Aear0 obj);    // Ps [MPa]
    static double SteamCorrection(double ps); // N [-] for 10 < Ps ≤ 22 MPa
    double NozzleArea(Aear0 obj);           // A [mm²]
    double ThroatDiameter(Aear0 obj);       // d [mm]
};
