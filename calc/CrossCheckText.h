// The cross-check's texts, the one place the window, the calculation sheet and the batch take
// them from: the warning, its detail, the causes, the assumptions and the figures.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/CrossCheck.h"

namespace calc {

// "对照 API 520/521：喷嘴面积偏小 58%" when this program's area falls short; empty otherwise.
std::string CrossCheckWarning(const CrossCheckResult& r);

// The shortfall in full: by how much, its relief-rate part and area-formula part, and the known
// causes that apply. Empty when there is no shortfall.
std::string CrossCheckShortfall(const CrossCheckResult& r);

// Why nothing or only part of the comparison can be given ("不适用：…"); empty when it is complete.
std::string CrossCheckLimitation(const CrossCheckResult& r);

// One sentence per known cause.
std::string CrossCauseText(CrossCause cause);

// The assumptions every shown comparison states.
std::vector<std::string> CrossCheckAssumptions(bool drainageCredit);

// Figures as shown: W_api and A_api with four decimals as the results, the ratios with three;
// empty where not applicable.
std::string CrossFigure(double value, bool known);
std::string CrossRatio(double value, bool known);
// "J（830.3209 mm²）", or ">T（需多个安全阀）".
std::string CrossOrificeText(const CrossCheckResult& r);

// The batch's columns W_api, A_api, orifice, A_ratio, check.
inline constexpr std::array<const char*, 5> kCrossCheckColumns = {"W_api", "A_api", "orifice", "A_ratio", "check"};
std::array<std::string, 5> CrossCheckCells(const CrossCheckResult& r);

}  // namespace calc
