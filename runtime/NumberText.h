// Numbers as the user types and reads them: the reading rule of every input field and the
// fixed-point result text, both with the decimal separator of the regional settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/Extended.h"

namespace rt {

// The decimal separator of the user's regional settings (LC_NUMERIC), asked afresh at every
// call; the point when the settings give none or more than one character.
char DecimalSeparator();

// Test programs pin the separator once at their start; '\0' returns to the regional settings.
void PinDecimalSeparator(char separator);

// While it lives, the separator is the one the regional settings give when it is made (or the
// one already pinned): for a run of many readings and result texts during which the settings
// cannot change, such as a batch, which then asks the C library once instead of at every number.
// The separator pinned before comes back when it ends.
class DecimalSeparatorHeld {
public:
    DecimalSeparatorHeld();
    ~DecimalSeparatorHeld();
    DecimalSeparatorHeld(const DecimalSeparatorHeld&) = delete;
    DecimalSeparatorHeld& operator=(const DecimalSeparatorHeld&) = delete;

private:
    char previous_;
};

// Reads a number typed by a user, in 80-bit extended precision:
//   [spaces] [+|-] digits [sep digits] [(E|e) [+|-] digits] [spaces]
// Only the space is skipped; the mantissa needs a digit or the separator (so "." is zero);
// exponent digits are taken while the exponent read so far is below 500; the value is the
// exact mantissa integer scaled by a power of ten, correctly rounded. Too large fails, too
// small (below the smallest normal extended value) is zero.
// Throws EConvertError "'<text>' is not a valid floating point value".
Extended StrToFloat(const std::string& text);

// The value of a text by that rule, stored into a double; nothing when the text is empty, is no
// number or does not fit a double. Throws nothing.
std::optional<double> NumberOrNothing(const std::string& text);

// Formats a value with a fixed-point pattern "0" or "0.000…" (at most 15 decimals):
// rounds half away from zero on the exact binary value, never shows "-0.0000", switches to
// up to 15 significant digits in scientific notation ("1E20", "-1.5E19") from 10^18 on, and
// shows "NAN", "INF" and "-INF". Throws std::invalid_argument for any other pattern.
std::string FormatFloat(std::string_view format, double value);

}  // namespace rt
