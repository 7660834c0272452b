// Inputs shared by the calculation tests: a worked vessel and gas, and a way to load a case
// into the fake form.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "calc/CrossCheck.h"
#include "calc/Derivation.h"
#include "calc/SheetValues.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "tests/support/FakeForm.h"

namespace calc_cases {

using Edits = std::map<std::string, std::string>;

// Insulated vessel, hemispherical heads: t = 100 °C, λ = 0.046, δ = 0.04 m, q = 400 kJ/kg,
// Do = 2 m, L = 10 m, h = 5 m. W = 443.2369 kg/h, Ar = 62.8319 m².
inline const Edits kVessel{{"Edit1", "100"}, {"Edit2", "0.046"}, {"Edit3", "0.04"}, {"Edit4", "400"},
                           {"Edit5", "2"},   {"Edit6", "10"},    {"Edit7", "5"}};

// Pw = 1.0 MPa (Pz = 1.28, Pd = 1.508), K = 0.65, M = 29, Z = 1, T = 20 °C, k = 1.4.
inline const Edits kGas{{"Edit9", "1.0"}, {"Edit10", "0.65"}, {"Edit11", "29"},
                        {"Edit12", "1"},  {"Edit13", "20"},   {"Edit14", "1.4"}};

// Indices of ComboBoxEx1..5: insulation, vessel, correction factor, opening, medium.
struct Selection {
    int insulation = -1;
    int vessel = -1;
    int factor = -1;
    int opening = -1;
    int medium = -1;
};

inline Edits Merge(std::initializer_list<Edits> parts)
{
    Edits all;
    for (const Edits& part : parts)
        for (const auto& [name, text] : part)
            all[name] = text;
    return all;
}

inline void Load(testing_support::FakeForm& form, const Selection& s, const Edits& edits)
{
    form.Index("ComboBoxEx1", s.insulation)
        .Index("ComboBoxEx2", s.vessel)
        .Index("ComboBoxEx3", s.factor)
        .Index("ComboBoxEx4", s.opening)
        .Index("ComboBoxEx5", s.medium);
    for (const auto& [name, text] : edits)
        form.Text(name, text);
}

inline constexpr double kAr = 62.83185308;  // π·Do·L with π = 3.141592654, Do = 2, L = 10 [m²]

// A bare vessel above ground, gas, Pw = 1.0 MPa (Pz = 1.28), k 1.4, M 29, Z 1, T 293.15 K.
inline calc::CrossCheckInput GasCase()
{
    calc::CrossCheckInput in;
    in.medium = calc::CrossMedium::Gas;
    in.exposure = calc::CrossExposure::AboveGround;
    in.ar = kAr;
    in.q = 400;
    in.t = 100;
    in.lambda = 0.046;
    in.delta = 0.04;
    in.pz = 1.28;
    in.po = 0;
    in.k = 1.4;
    in.m = 29;
    in.z = 1;
    in.temperature = 293.15;
    in.rho = 800;
    in.kRatedState = calc::RatedCoefficient::Number;
    in.kRated = 0.975;  // R = A/A_api, so the rows below read as areas
    in.w = 19000;
    in.area = 1500;
    in.reliefPressure = 1.508;
    return in;
}

// A snapshot of the case with the reads of its calculation recorded, as a sheet takes it.
inline std::unique_ptr<calc::FormSnapshot> Snapshot(const Selection& s, const Edits& edits)
{
    auto owned = std::make_unique<calc::FormSnapshot>();
    calc::FormSnapshot& snapshot = *owned;
    snapshot.indices = {{"ComboBoxEx1", s.insulation}, {"ComboBoxEx2", s.vessel}, {"ComboBoxEx3", s.factor},
                        {"ComboBoxEx4", s.opening}, {"ComboBoxEx5", s.medium}};
    for (const auto& [name, text] : edits)
        snapshot.texts[name] = text;
    calc::RecordReads(snapshot);
    return owned;
}

// The result text "0.0000" of an operation, or the message of the failure that ended it.
inline std::string TextOrMessage(const std::function<double()>& operation)
{
    try {
        return rt::FormatFloat("0.0000", operation());
    } catch (const rt::Exception& e) {
        return e.Message();
    }
}

}  // namespace calc_cases
