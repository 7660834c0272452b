// A share in per cent as a message shows it, kept on its side of the thresholds that chose the
// message: a capacity 9.6 % short (marginal, at most 10 %) never reads "10%".
#pragma once

#include <cmath>
#include <string>

#include "runtime/NumberText.h"

namespace calc {

// The value of a number as FormatFloat wrote it (either decimal separator), to compare with a band.
inline double ShownValue(const std::string& text)
{
    double whole = 0, part = 0, scale = 1;
    bool negative = false, afterSeparator = false;
    for (const char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.' || c == ',') {
            afterSeparator = true;
        } else if (c >= '0' && c <= '9') {
            if (afterSeparator) {
                scale /= 10;
                part += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        }
    }
    return negative ? -(whole + part) : whole + part;
}

// fraction × 100 [%] as text without the sign "%": whole per cent, one decimal below 1 %; where
// that would round onto or across an edge of the band (lower, upper) [-] the fraction lies in,
// two decimals, and if they still reach the edge, two decimals rounded toward the band
// (10.0000001 % above an edge of 10 % reads 10.01). A fraction on an edge may show as that edge.
inline std::string PercentWithin(double fraction, double lower, double upper)
{
    constexpr int kMostDecimals = 2;
    constexpr double kStep = 100.0;  // 10^kMostDecimals
    static const char* const kPatterns[] = {"0", "0.0", "0.00"};
    const double percent = fraction * 100.0;
    if (!std::isfinite(percent))
        return rt::FormatFloat("0", percent);
    // Compared at 10⁻⁹ %, so that 1 − 0.9 (0.09999999999999998) is on the edge 10 %, as meant.
    const auto nominal = [](double x) { return std::isfinite(x) ? std::round(x * 1e9) / 1e9 : x; };
    const double value = nominal(percent);
    const double low = nominal(lower * 100.0);
    const double high = nominal(upper * 100.0);
    const auto within = [&](double shown) { return (!(value < high) || shown < high) && (!(value > low) || shown > low); };
    for (int decimals = std::fabs(percent) < 1.0 ? 1 : 0; decimals <= kMostDecimals; ++decimals) {
        const std::string text = rt::FormatFloat(kPatterns[decimals], percent);
        if (within(ShownValue(text)))
            return text;
    }
    const double rounded = ShownValue(rt::FormatFloat(kPatterns[kMostDecimals], percent));
    const double towardTheBand = value > low && rounded <= low ? std::ceil(value * kStep) / kStep
                                                               : std::floor(value * kStep) / kStep;
    return rt::FormatFloat(kPatterns[kMostDecimals], towardTheBand);
}

}  // namespace calc
