// Fuzz target: the result text rt::FormatFloat("0.0000", v) of any double, against an exact
// decimal expansion of v worked out here with a small big integer, and the text read back
// with rt::StrToFloat, which must land within half a unit of the last digit shown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/FloatEnv.h"
#include "runtime/NumberText.h"
#include "tests/runtime/NativeExtended.h"

#ifndef SVC_X87_LONG_DOUBLE
#error "result_text_fuzz reads back into the 80-bit long double of x86-64"
#endif

namespace {

constexpr int kDecimals = 4;
constexpr std::size_t kFixedIntegerDigitsMax = 18;  // below 10^18 the text is fixed-point
constexpr std::size_t kSignificantDigits = 15;      // scientific notation keeps at most these

// A non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t v)
    {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }

    void Multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t p = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p % kBase);
            carry = p / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    // Multiplies by base^count, in steps whose factor keeps every product within 64 bits.
    void MultiplyByPower(std::uint32_t base, int count, std::uint32_t stepFactor, int stepCount)
    {
        while (count >= stepCount) {
            Multiply(stepFactor);
            count -= stepCount;
        }
        while (count-- > 0)
            Multiply(base);
    }

    std::string Digits() const
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%u", limbs_.back());
        std::string s = buffer;
        for (std::size_t k = limbs_.size() - 1; k-- > 0;) {
            std::snprintf(buffer, sizeof buffer, "%09u", limbs_[k]);
            s += buffer;
        }
        return s;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// The exact decimal value of |v| for a finite v: integer digits without leading zeros ("0"
// when there are none) and every fraction digit (empty for a whole number).
struct ExactDecimal {
    std::string integer;
    std::string fraction;
};

ExactDecimal Expand(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // |v| = mantissa * 2^exponent
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    BigDecimal n(mantissa);
    ExactDecimal d;
    if (exponent >= 0) {
        n.MultiplyByPower(2, exponent, 1u << 29, 29);
        d.integer = n.Digits();
        return d;
    }
    // m * 2^-k = m * 5^k / 10^k: the digits of m * 5^k with the point k places from the right.
    const int k = -exponent;
    n.MultiplyByPower(5, k, 1220703125u, 13);  // 5^13
    std::string digits = n.Digits();
    if (digits.size() < static_cast<std::size_t>(k) + 1)
        digits.insert(0, static_cast<std::size_t>(k) + 1 - digits.size(), '0');
    d.integer = digits.substr(0, digits.size() - static_cast<std::size_t>(k));
    d.fraction = digits.substr(digits.size() - static_cast<std::size_t>(k));
    const std::size_t first = d.integer.find_first_not_of('0');
    d.integer = first == std::string::npos ? "0" : d.integer.substr(first);
    return d;
}

// Adds one unit in the last place of a string of decimal digits; returns true on a carry out.
bool IncrementDigits(std::string& digits)
{
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    return true;
}

std::string ExpectedText(double v, char separator)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    const ExactDecimal d = Expand(v);
    const bool negative = std::signbit(v);

    if (d.integer.size() > kFixedIntegerDigitsMax) {
        // Scientific: the first 15 significant digits, half away from zero, no trailing zeros.
        std::string digits = d.integer;  // a whole number at this size: no fraction digits
        int exponent = static_cast<int>(digits.size()) - 1;
        if (digits.size() > kSignificantDigits) {
            const bool up = digits[kSignificantDigits] >= '5';
            digits.resize(kSignificantDigits);
            if (up && IncrementDigits(digits)) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
        }
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        std::string text = negative ? "-" : "";
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.substr(1);
        return text + "E" + std::to_string(exponent);
    }

    // Fixed: four decimals, half away from zero on the exact value.
    std::string fraction = d.fraction;
    if (fraction.size() < kDecimals + 1)
        fraction.append(kDecimals + 1 - fraction.size(), '0');
    std::string kept = d.integer + fraction.substr(0, kDecimals);
    if (fraction[kDecimals] >= '5' && IncrementDigits(kept))
        kept.insert(kept.begin(), '1');
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::string integer = kept.substr(0, kept.size() - kDecimals);
    const std::size_t first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? "0" : integer.substr(first);
    return std::string(negative && !allZero ? "-" : "") + integer + separator
        + kept.substr(kept.size() - kDecimals);
}

void Fail(double v, const char* what, const std::string& expected, const std::string& got)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    std::fprintf(stderr, "result text: %s\nvalue %.17g (%a, bits %016llx)\nexpected \"%s\"\ngot      \"%s\"\n",
                 what, v, v, static_cast<unsigned long long>(bits), expected.c_str(), got.c_str());
    __builtin_trap();
}

std::string Format(double v, char separator, const char* caseName)
{
    rt::PinDecimalSeparator(separator);
    try {
        return rt::FormatFloat("0.0000", v);
    } catch (const std::exception& e) {
        Fail(v, caseName, "a text", std::string("exception: ") + e.what());
    } catch (...) {
        Fail(v, caseName, "a text", "non-standard exception");
    }
    return {};
}

long double HalfUlp(long double x)
{
    const long double a = std::fabs(x);
    return (std::nextafter(a, HUGE_VALL) - a) / 2;
}

// Reads the text back and checks it lies within `halfUnit` of v (plus the reading's own
// rounding to 64 bits).
void CheckReadBack(double v, const std::string& text, long double halfUnit)
{
    rt::PinDecimalSeparator('.');
    long double r = 0.0L;
    try {
        r = testing_support::Native(rt::StrToFloat(text));
    } catch (const std::exception& e) {
        Fail(v, "the text does not read back", text, e.what());
    }
    const long double distance = std::fabs(r - static_cast<long double>(v));
    const long double bound = halfUnit * (1.0L + 0x1p-58L) + HalfUlp(r);
    if (!(distance <= bound)) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "read back %.25Lg, %.6Lg away (bound %.6Lg)", r, distance, bound);
        Fail(v, "the text reads back too far from the value", text, buffer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    rt::InitFloatingPointEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double v = 0.0;
    std::memcpy(&v, data, sizeof v);

    const std::string expected = ExpectedText(v, '.');
    const std::string got = Format(v, '.', "exception with the point");
    if (got != expected)
        Fail(v, "wrong text with the point as separator", expected, got);

    std::string expectedComma = expected;
    const std::size_t point = expectedComma.find('.');
    if (point != std::string::npos)
        expectedComma[point] = ',';
    const std::string gotComma = Format(v, ',', "exception with the comma");
    if (gotComma != expectedComma)
        Fail(v, "wrong text with the comma as separator", expectedComma, gotComma);

    if (!rt::FloatingPointEnvironmentIsInitial())
        Fail(v, "floating-point environment changed by formatting", "initial", "changed");

    if (!std::isfinite(v))
        return 0;
    const std::size_t mark = got.find('E');
    if (mark == std::string::npos) {
        CheckReadBack(v, got, 0.00005L);
    } else {
        const int exponent = std::stoi(got.substr(mark + 1));
        const int lastDigitPower = exponent - static_cast<int>(kSignificantDigits - 1);
        CheckReadBack(v, got, 0.5L * std::pow(10.0L, static_cast<long double>(lastDigitPower)));
    }
    return 0;
}
