// Reading and formatting numbers: StrToFloat and FormatFloat.
// Both work on exact values: no rounding happens except the one each rule names.
#include "runtime/NumberText.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "runtime/Errors.h"
#include "runtime/Real.h"
#include "runtime/UInt128.h"

namespace rt {

namespace {

char g_pinnedSeparator = '\0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void ConversionFails(const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

// Exponent digits stop being read once the exponent reaches this value.
constexpr long long kExponentCap = 500;

// Decimal exponents beyond which an extended value certainly overflows or underflows;
// anything between is converted exactly.
constexpr long long kExtendedMaxDecimalExp = 4933;   // the largest extended value is about 1.19e4932
constexpr long long kExtendedMinDecimalExp = -4952;  // smallest denormal is about 3.6e-4951

// Where rounding can turn, every value is a midpoint m × 2^-k between two neighbouring results
// (m odd, below 2^65; k at most 64 + 16382 = 16446, the midpoints next to 2^-16382) or an integer
// below 2^16384. Written in decimal, m × 5^k × 10^-k has at most 11,515 significant digits,
// the integers at most 4,933. A mantissa longer than this many digits is therefore read as its
// first digits and one more non-zero digit standing for all the rest: it lies on the same side
// of every midpoint, and is rounded to the same bits, in time linear in the text's length.
constexpr std::size_t kDecidingDigits = 11520;

}  // namespace

char DecimalSeparator()
{
    if (g_pinnedSeparator != '\0')
        return g_pinnedSeparator;
    const std::lconv* conv = std::localeconv();
    if (conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != '\0'
        && conv->decimal_point[1] == '\0')
        return conv->decimal_point[0];
    return '.';
}

void PinDecimalSeparator(char separator) { g_pinnedSeparator = separator; }

DecimalSeparatorHeld::DecimalSeparatorHeld() : previous_(g_pinnedSeparator) { g_pinnedSeparator = DecimalSeparator(); }

DecimalSeparatorHeld::~DecimalSeparatorHeld() { g_pinnedSeparator = previous_; }

Extended StrToFloat(const std::string& text)
{
    const char sep = DecimalSeparator();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Mantissa: significant digits only (leading zeros dropped), with the count of digits
    // after the separator.
    std::string digits;
    long long fractionDigits = 0;
    bool mantissaSeen = false;
    while (i < n && IsDigit(text[i])) {
        if (!digits.empty() || text[i] != '0')
            digits += text[i];
        mantissaSeen = true;
        ++i;
    }
    if (i < n && text[i] == sep) {
        mantissaSeen = true;
        ++i;
        while (i < n && IsDigit(text[i])) {
            if (!digits.empty() || text[i] != '0')
                digits += text[i];
            ++fractionDigits;
            ++i;
        }
    }
    if (!mantissaSeen)
        ConversionFails(text);

    long long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && IsDigit(text[i]) && exponent < kExponentCap) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        ConversionFails(text);

    if (digits.empty())
        return Extended::Zero(negative);

    // Trailing zeros of the integer only scale it; fold them into the exponent.
    long long scale = exponent - fractionDigits;
    while (digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    const auto magnitude = static_cast<long long>(digits.size()) + scale;  // value < 10^magnitude
    if (magnitude > kExtendedMaxDecimalExp + 1)
        ConversionFails(text);
    if (magnitude < kExtendedMinDecimalExp)
        return Extended::Zero(negative);

    if (digits.size() > kDecidingDigits + 1) {  // the last digit is not zero: the rest is not zero
        scale += static_cast<long long>(digits.size() - (kDecidingDigits + 1));
        digits.resize(kDecidingDigits);
        digits += '1';
    }
    const std::optional<Extended> value = Extended::FromDecimal(digits, scale, negative);
    if (!value)
        ConversionFails(text);
    return *value;
}

std::optional<double> NumberOrNothing(const std::string& text)
{
    if (text.empty())  // no number, without the cost of a thrown conversion error
        return std::nullopt;
    try {
        return ToDouble(StrToFloat(text)).value();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

namespace {

// Number of decimals of a pattern "0" or "0.0…0".
int PatternDecimals(std::string_view format)
{
    constexpr int kMaxDecimals = 15;
    const bool plain = format == "0";
    const bool withPoint = format.size() >= 3 && format.substr(0, 2) == "0."
        && format.find_first_not_of('0', 2) == std::string_view::npos;
    if (!plain && !withPoint)
        throw std::invalid_argument("unsupported number format: " + std::string(format));
    const int decimals = plain ? 0 : static_cast<int>(format.size()) - 2;
    if (decimals > kMaxDecimals)
        throw std::invalid_argument("too many decimals in number format: " + std::string(format));
    return decimals;
}

// Values of this magnitude and above are shown in scientific notation.
constexpr double kScientificFrom = 1e18;
constexpr int kScientificDigits = 15;

using Wide = UInt128;  // exact products up to 2^128

// |x| * 10^decimals rounded half away from zero, computed exactly from x = m * 2^e.
Wide ScaledMagnitude(double x, int decimals)
{
    int e = 0;
    const double f = std::frexp(std::fabs(x), &e);  // |x| = f * 2^e, 0.5 <= f < 1
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, DBL_MANT_DIG));
    e -= DBL_MANT_DIG;
    Wide scaled = m;
    for (int k = 0; k < decimals; ++k)
        scaled = scaled * 10;
    if (e >= 0)
        return scaled << e;
    const int shift = -e;
    if (shift >= 127)
        return 0;  // below 2^-24 after scaling: rounds to zero
    const Wide one = 1;
    const Wide quotient = scaled >> shift;
    const Wide remainder = scaled & ((one << shift) - 1);
    return remainder >= (one << (shift - 1)) ? quotient + 1 : quotient;
}

// The decimal digits of v, most significant first: by 128-bit division while the high half is
// in use, then by plain 64-bit division, written from the end of a buffer.
std::string WideToString(Wide v)
{
    char buffer[40];  // 2^128 has 39 digits
    char* const end = buffer + sizeof buffer;
    char* p = end;
    constexpr std::uint64_t kTen = 10;
    while (v.high() != 0) {
        std::uint64_t digit = 0;
        v = v.DivideBy(kTen, digit);
        *--p = static_cast<char>('0' + digit);
    }
    std::uint64_t rest = v.low();
    do {
        *--p = static_cast<char>('0' + rest % kTen);
        rest /= kTen;
    } while (rest != 0);
    return std::string(p, end);
}

std::string FormatFixed(double x, int decimals, char sep)
{
    const Wide q = ScaledMagnitude(x, decimals);
    std::string digits = WideToString(q);
    const auto fraction = static_cast<std::size_t>(decimals);
    if (digits.size() <= fraction)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    std::string out;
    out.reserve(digits.size() + 2);
    if (x < 0 && q != 0)
        out += '-';
    out.append(digits, 0, digits.size() - fraction);
    if (decimals > 0) {
        out += sep;
        out.append(digits, digits.size() - fraction, fraction);
    }
    return out;
}

// |x| >= 10^18 is an integer, so its exact digits come from "%.0f" (exact in glibc).
std::string FormatScientific(double x, char sep)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(x));
    std::string digits = buffer;
    int exponent = static_cast<int>(digits.size()) - 1;
    if (digits.size() > kScientificDigits) {
        const bool up = digits[kScientificDigits] >= '5';  // half away from zero
        digits.resize(kScientificDigits);
        if (up) {
            int k = kScientificDigits - 1;
            while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
                digits[static_cast<std::size_t>(k--)] = '0';
            if (k < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[static_cast<std::size_t>(k)];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = x < 0 ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += sep;
        out += digits.substr(1);
    }
    return out + "E" + std::to_string(exponent);
}

}  // namespace

std::string FormatFloat(std::string_view format, double value)
{
    const int decimals = PatternDecimals(format);
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const char sep = DecimalSeparator();
    if (std::fabs(value) >= kScientificFrom)
        return FormatScientific(value, sep);
    return FormatFixed(value, decimals, sep);
}

}  // namespace rt
