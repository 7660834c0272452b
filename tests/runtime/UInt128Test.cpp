// The 128-bit integer of the number reader: the full product and the 128/64 quotient with known
// results (long-division digits that need one or two corrections, the largest operands), then
// products and quotients of random operands checked against each other. The plain 64-bit
// versions are held to the same rows in every build; the selected ones (the compiler's where it
// has them) in this build.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "runtime/UInt128.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;
using rt::UInt128;

constexpr std::uint64_t kMax = ~std::uint64_t{0};

struct ProductRow {
    const char* name;
    std::uint64_t a;
    std::uint64_t b;
    UInt128 expected;
};

class FullProduct : public ::testing::TestWithParam<ProductRow> {};

TEST_P(FullProduct, IsExact)
{
    const ProductRow& c = GetParam();
    EXPECT_EQ(UInt128::Product(c.a, c.b), c.expected);
    EXPECT_EQ(UInt128::Product(c.b, c.a), c.expected);
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    rt::wide::MultiplyPortable(c.a, c.b, high, low);
    EXPECT_EQ(UInt128(high, low), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    UInt128, FullProduct,
    ::testing::Values(
        ProductRow{"zero", 0, kMax, UInt128(0, 0)},
        ProductRow{"one", 1, kMax, UInt128(0, kMax)},
        ProductRow{"largest", kMax, kMax, UInt128(kMax - 1, 1)},
        ProductRow{"carry_of_the_middle_digits", 0xffffffff00000001u, 0xffffffffffffffffu,
                   UInt128(0xffffffff00000000u, 0x00000000ffffffffu)},
        ProductRow{"mixed_digits", 0x123456789ABCDEF0u, 0x0FEDCBA987654321u,
                   UInt128(0x0121fa00ad77d742u, 0x2236d88fe5618cf0u)},
        ProductRow{"significand_times_5_to_the_27", 0xfffffffffffffffbu, 7450580596923828125u,
                   UInt128(0x6765c793fa10079au, 0xfb031a1c1dafd9efu)}),
    [](const auto& info) { return info.param.name; });

struct QuotientRow {
    const char* name;
    UInt128 n;
    std::uint64_t d;
    UInt128 quotient;
    std::uint64_t remainder;
};

class Quotient : public ::testing::TestWithParam<QuotientRow> {};

TEST_P(Quotient, AndRemainderAreExact)
{
    const QuotientRow& c = GetParam();
    std::uint64_t remainder = 1234;
    EXPECT_EQ(c.n.DivideBy(c.d, remainder), c.quotient);
    EXPECT_EQ(remainder, c.remainder);
    if (c.n.high() < c.d) {
        std::uint64_t portableRemainder = 1234;
        EXPECT_EQ(rt::wide::DividePortable(c.n.high(), c.n.low(), c.d, portableRemainder), c.quotient.low());
        EXPECT_EQ(portableRemainder, c.remainder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UInt128, Quotient,
    ::testing::Values(
        QuotientRow{"largest_by_largest", UInt128(kMax, kMax), kMax, UInt128(1, 1), 0},
        QuotientRow{"by_one", UInt128(kMax, 7), 1, UInt128(kMax, 7), 0},
        QuotientRow{"top_bit_divisor_no_shift", UInt128(0x7fffffffffffffffu, kMax), 0x8000000000000000u,
                    UInt128(0, kMax), 0x7fffffffffffffffu},
        QuotientRow{"one_correction", UInt128(0x8000000000000000u, 0), 0x8000000000000001u,
                    UInt128(0, 0xfffffffffffffffeu), 2},
        QuotientRow{"two_corrections", UInt128(0x5d333b651c5252u, 0xf6ced90a71d2af72u), 0x5d333b651c5253u,
                    UInt128(0, 0xffffffffffffffe6u), 0x460d12b6b30be0u},
        QuotientRow{"corrections_in_both_digits", UInt128(0x212d6d4abcc4e3u, 0x76f7f138456bb11bu),
                    0x212d6d4abcc4e4u, UInt128(0, 0xfffffffffffffbdeu), 0x15aee725916763u},
        QuotientRow{"short_divisor", UInt128(0x479061595u, 0x633a50eee0f9e038u), 0x479061596u,
                    UInt128(0, 0xffffffffdcf310cfu), 0x33e530bee},
        QuotientRow{"quotient_beyond_64_bits_by_5_to_the_27", UInt128(0xfffffffffffffffbu, 0), 7450580596923828125u,
                    UInt128(2, 0x79d346de4781f915u), 3619124215320062751u},
        QuotientRow{"decimal_digit", UInt128(0, 1234567), 10, UInt128(0, 123456), 7}),
    [](const auto& info) { return info.param.name; });

TEST(UInt128, ProductsAndQuotientsOfRandomOperandsUndoEachOther)
{
    std::mt19937_64 random(18);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t a = random() >> (random() % 64);
        const std::uint64_t b = (random() >> (random() % 64)) | 1;
        const UInt128 p = UInt128::Product(a, b);
        std::uint64_t remainder = 1;
        ASSERT_EQ(p.DivideBy(b, remainder), UInt128(a)) << a << " × " << b;
        ASSERT_EQ(remainder, 0u);

        // n = q·d + r with r < d, rebuilt from the parts.
        const UInt128 n(random(), random());
        const UInt128 q = n.DivideBy(b, remainder);
        ASSERT_LT(remainder, b);
        ASSERT_EQ(q * b + UInt128(remainder), n) << n.high() << ":" << n.low() << " / " << b;

        std::uint64_t high = 0;
        std::uint64_t low = 0;
        rt::wide::MultiplyPortable(a, b, high, low);
        ASSERT_EQ(UInt128(high, low), p);
        std::uint64_t portableRemainder = 0;
        const std::uint64_t nHigh = n.high() % b;
        const UInt128 reduced(nHigh, n.low());
        ASSERT_EQ(UInt128(rt::wide::DividePortable(nHigh, n.low(), b, portableRemainder)), reduced.DivideBy(b, remainder));
        ASSERT_EQ(portableRemainder, remainder);
    }
}

TEST(UInt128, ShiftsMoveBitsAcrossTheHalvesAndPastTheEnds)
{
    const UInt128 v(0x8000000000000001u, 0x8000000000000001u);
    EXPECT_EQ(v << 0, v);
    EXPECT_EQ(v << 1, UInt128(0x0000000000000003u, 0x0000000000000002u));
    EXPECT_EQ(v << 64, UInt128(0x8000000000000001u, 0));
    EXPECT_EQ(v << 127, UInt128(0x8000000000000000u, 0));
    EXPECT_EQ(v << 128, UInt128(0));
    EXPECT_EQ(v >> 1, UInt128(0x4000000000000000u, 0xc000000000000000u));
    EXPECT_EQ(v >> 64, UInt128(0x8000000000000001u));
    EXPECT_EQ(v >> 127, UInt128(1));
    EXPECT_EQ(v >> 128, UInt128(0));
    EXPECT_EQ(UInt128(0, kMax) + UInt128(1), UInt128(1, 0));
    EXPECT_EQ(UInt128(1, 0) - UInt128(1), UInt128(0, kMax));
    EXPECT_EQ(UInt128(0) - UInt128(1), UInt128(kMax, kMax));
    EXPECT_LT(UInt128(0, kMax), UInt128(1, 0));
    EXPECT_EQ(UInt128(1, 0).BitLength(), 65);
    EXPECT_EQ(UInt128(0).BitLength(), 0);
    EXPECT_EQ(UInt128(kMax, 0).BitLength(), 128);
}

}  // namespace
