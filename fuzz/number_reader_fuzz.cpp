// Fuzz target: rt::StrToFloat against a second, deliberately plain reading of the same rule.
// Every input text is read twice, with the point and with the comma as decimal separator;
// accepted vs rejected, the failure message and the 80-bit value (bit for bit) must agree.
// The reference is the C library's long double, so this target needs x86-64's 80-bit format.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

#include "fuzz/ExpectedMessages.h"
#include "runtime/Errors.h"
#include "runtime/FloatEnv.h"
#include "runtime/NumberText.h"
#include "tests/runtime/NativeExtended.h"

#ifndef SVC_X87_LONG_DOUBLE
#error "number_reader_fuzz compares with the 80-bit long double of x86-64"
#endif

namespace {

using testing_support::kX87Bytes;
using testing_support::Native;

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

void PrintText(const char* label, const std::string& text)
{
    std::fprintf(stderr, "%s (%zu bytes):", label, text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "  \"");
    for (unsigned char c : text)
        std::fputc(c >= 0x20 && c < 0x7f ? c : '?', stderr);
    std::fprintf(stderr, "\"\n");
}

void PrintValue(const char* label, long double v)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    std::fprintf(stderr, "%s: %.25Lg (%La) bytes", label, v, v);
    for (std::size_t k = kX87Bytes; k-- > 0;)
        std::fprintf(stderr, " %02x", bytes[k]);
    std::fprintf(stderr, "\n");
}

// The reading rule, step by step, with the value taken from the C library's exact
// conversion of a canonical "<sign>0<int>.<frac>0e<exp>" string in the C locale.
// Returns nothing when the text must fail.
std::optional<long double> ReadByRule(const std::string& text, char separator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;

    // Leading blanks: the space only.
    while (i < n && text[i] == ' ')
        ++i;

    std::string sign;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        sign = text[i++];

    // Mantissa: digits, optionally the separator and digits; at least a digit or the separator.
    std::string integerDigits;
    std::string fractionDigits;
    bool separatorSeen = false;
    while (i < n && IsAsciiDigit(text[i]))
        integerDigits += text[i++];
    if (i < n && text[i] == separator) {
        separatorSeen = true;
        ++i;
        while (i < n && IsAsciiDigit(text[i]))
            fractionDigits += text[i++];
    }
    if (integerDigits.empty() && fractionDigits.empty() && !separatorSeen)
        return std::nullopt;

    // Exponent: the mark, an optional sign, digits taken while the exponent is below 500.
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        while (i < n && IsAsciiDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    // Trailing blanks, then the end of the text.
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;

    const std::string canonical =
        sign + "0" + integerDigits + "." + fractionDigits + "0e" + std::to_string(exponent);
    char* end = nullptr;
    errno = 0;
    long double value = strtold_l(canonical.c_str(), &end, CLocale());
    if (end != canonical.c_str() + canonical.size()) {
        PrintText("reference could not read its own canonical string", canonical);
        __builtin_trap();
    }
    if (std::isinf(value))
        return std::nullopt;  // too large for the extended format
    if (std::fpclassify(value) == FP_SUBNORMAL)
        value = std::copysign(0.0L, value);  // below the extended format's normal range
    return value;
}

void CheckOne(const std::string& text, char separator)
{
    rt::PinDecimalSeparator(separator);
    const std::optional<long double> expected = ReadByRule(text, separator);

    bool accepted = false;
    long double got = 0.0L;
    std::string message;
    try {
        got = Native(rt::StrToFloat(text));
        accepted = true;
    } catch (const rt::EConvertError& e) {
        message = e.what();
    } catch (const std::exception& e) {
        PrintText("text", text);
        std::fprintf(stderr, "separator '%c': unexpected exception: %s\n", separator, e.what());
        __builtin_trap();
    } catch (...) {
        PrintText("text", text);
        std::fprintf(stderr, "separator '%c': unexpected non-standard exception\n", separator);
        __builtin_trap();
    }

    const std::string expectedMessage = fuzz_expect::ConversionMessage(text);
    bool fine = true;
    if (accepted != expected.has_value())
        fine = false;
    else if (!accepted && message != expectedMessage)
        fine = false;
    else if (accepted && std::memcmp(&got, &*expected, kX87Bytes) != 0)
        fine = false;
    if (!rt::FloatingPointEnvironmentIsInitial()) {
        std::fprintf(stderr, "floating-point environment changed by the reader\n");
        fine = false;
    }
    if (fine)
        return;

    std::fprintf(stderr, "number reader disagrees with the rule, separator '%c'\n", separator);
    PrintText("text", text);
    if (expected)
        PrintValue("expected value", *expected);
    else
        std::fprintf(stderr, "expected: rejected\n");
    if (accepted)
        PrintValue("got value", got);
    else
        PrintText("got rejection", message);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    rt::InitFloatingPointEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckOne(text, '.');
    CheckOne(text, ',');
    return 0;
}
