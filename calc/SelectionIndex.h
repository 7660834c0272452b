// The item indices of the five selections as the sheet's derivation and notes test them (the
// calculation itself compares with literal indices, as its description does).
#pragma once

namespace calc::selection {

inline constexpr int kNone = -1;  // no item chosen
// ComboBoxEx1, insulation
inline constexpr int kInsulated = 0;
inline constexpr int kBare = 1;
// ComboBoxEx2, vessel type
inline constexpr int kHemispherical = 0;
inline constexpr int kElliptical = 1;
inline constexpr int kVertical = 2;
// ComboBoxEx3, outer-wall correction
inline constexpr int kIntactInsulation = 3;
// ComboBoxEx4, opening type
inline constexpr int kFullLift = 0;
inline constexpr int kFlatSeat = 1;
inline constexpr int kConicalSeat = 2;
// ComboBoxEx5, medium
inline constexpr int kGas = 0;
inline constexpr int kSteam = 1;
inline constexpr int kLiquid = 2;

}  // namespace calc::selection
