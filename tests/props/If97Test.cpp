// IAPWS-IF97 regions 1, 2 and 4 against the release's own computer-program verification values
// (Tables 5, 15, 35 and 36 of the revised release of 2007), each to the nine significant digits
// printed there; and the range this program carries, with its "not available" answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "props/If97.h"
#include "tests/support/NamedRows.h"

namespace {

using namespace props::if97;
using testing_support::PrintTo;

// The value in the release's notation: nine significant digits, "0.ddddddddde±x".
std::string NineDigits(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.8e", value);
    // d.dddddddde±xx -> 0.ddddddddde±x, the mantissa shifted by one place.
    const std::string s = buffer;
    const std::size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1)) + 1;
    const bool negative = s[0] == '-';
    const std::string digits = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    std::string mantissa = "0." + digits.substr(0, 1) + digits.substr(2);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%+d", exponent);
    return (negative ? "-" : "") + mantissa + exp;
}

TEST(NineDigitsNotation, WritesTheReleaseNotation)
{
    EXPECT_EQ(NineDigits(0.00100215168), "0.100215168e-2");
    EXPECT_EQ(NineDigits(115.331273), "0.115331273e+3");
    EXPECT_EQ(NineDigits(0.392294792), "0.392294792e+0");
    EXPECT_EQ(NineDigits(-2.5), "-0.250000000e+1");
}

// One row of a single-phase verification table: T [K], p [MPa] and the printed v, h, u, s, cp, w.
struct PhaseRow {
    const char* name;
    State (*region)(double, double);
    double T, p;
    const char *v, *h, *u, *s, *cp, *w;
};

class VerificationTable : public testing::TestWithParam<PhaseRow> {};

TEST_P(VerificationTable, EveryPrintedDigit)
{
    const PhaseRow& r = GetParam();
    const State s = r.region(r.p, r.T);
    EXPECT_EQ(NineDigits(s.v), r.v);
    EXPECT_EQ(NineDigits(s.h), r.h);
    EXPECT_EQ(NineDigits(s.u), r.u);
    EXPECT_EQ(NineDigits(s.s), r.s);
    EXPECT_EQ(NineDigits(s.cp), r.cp);
    EXPECT_EQ(NineDigits(s.w), r.w);
}

// Table 5 (region 1) and Table 15 (region 2) of the release.
INSTANTIATE_TEST_SUITE_P(
    If97, VerificationTable,
    testing::Values(
        PhaseRow{"Region1_300K_3MPa", Region1, 300, 3, "0.100215168e-2", "0.115331273e+3", "0.112324818e+3",
                 "0.392294792e+0", "0.417301218e+1", "0.150773921e+4"},
        PhaseRow{"Region1_300K_80MPa", Region1, 300, 80, "0.971180894e-3", "0.184142828e+3", "0.106448356e+3",
                 "0.368563852e+0", "0.401008987e+1", "0.163469054e+4"},
        PhaseRow{"Region1_500K_3MPa", Region1, 500, 3, "0.120241800e-2", "0.975542239e+3", "0.971934985e+3",
                 "0.258041912e+1", "0.465580682e+1", "0.124071337e+4"},
        PhaseRow{"Region2_300K_0p0035MPa", Region2, 300, 0.0035, "0.394913866e+2", "0.254991145e+4",
                 "0.241169160e+4", "0.852238967e+1", "0.191300162e+1", "0.427920172e+3"},
        PhaseRow{"Region2_700K_0p0035MPa", Region2, 700, 0.0035, "0.923015898e+2", "0.333568375e+4",
                 "0.301262819e+4", "0.101749996e+2", "0.208141274e+1", "0.644289068e+3"},
        PhaseRow{"Region2_700K_30MPa", Region2, 700, 30, "0.542946619e-2", "0.263149474e+4", "0.246861076e+4",
                 "0.517540298e+1", "0.103505092e+2", "0.480386523e+3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tables 35 and 36: the saturation pressure at T and the saturation temperature at p.
struct LineRow {
    const char* name;
    double given;
    double (*function)(double);
    const char* printed;
};

class SaturationLine : public testing::TestWithParam<LineRow> {};

TEST_P(SaturationLine, EveryPrintedDigit)
{
    const LineRow& r = GetParam();
    EXPECT_EQ(NineDigits(r.function(r.given)), r.printed);
}

INSTANTIATE_TEST_SUITE_P(
    If97, SaturationLine,
    testing::Values(LineRow{"ps_300K", 300, SaturationPressure, "0.353658941e-2"},
                    LineRow{"ps_500K", 500, SaturationPressure, "0.263889776e+1"},
                    LineRow{"ps_600K", 600, SaturationPressure, "0.123443146e+2"},
                    LineRow{"Ts_0p1MPa", 0.1, SaturationTemperature, "0.372755919e+3"},
                    LineRow{"Ts_1MPa", 1, SaturationTemperature, "0.453035632e+3"},
                    LineRow{"Ts_10MPa", 10, SaturationTemperature, "0.584149488e+3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The range carried: the triple point (611.213 Pa, Eq. 30 at 273.15 K) to 350 °C (16.529 MPa).
TEST(SaturationRange, EndsAreTheSaturationPressuresOfZeroAndThreeHundredFiftyCelsius)
{
    EXPECT_NEAR(MinSaturationPressure(), 611.212677e-6, 1e-12);
    EXPECT_NEAR(MaxSaturationPressure(), 16.5291643, 1e-7);
    EXPECT_NEAR(SaturationTemperature(MaxSaturationPressure()), 623.15, 1e-6);
}

struct RangeRow {
    const char* name;
    double p;
    Availability expected;
};

class SaturationAvailability : public testing::TestWithParam<RangeRow> {};

TEST_P(SaturationAvailability, StatusForAnyNumber)
{
    const RangeRow& r = GetParam();
    const Saturation s = SaturationAtPressure(r.p);
    EXPECT_EQ(s.availability, r.expected);
    EXPECT_EQ(SaturationEnthalpiesAtPressure(r.p).availability, r.expected);
    EXPECT_EQ(s.Available(), r.expected == Availability::Available);
    if (s.Available()) {
        // Every property a finite number, the vapour lighter and richer than the liquid.
        for (double x : {s.T, s.liquid.h, s.vapour.h, s.liquid.v, s.vapour.v, s.liquid.cp, s.vapour.cp,
                         s.liquid.cv, s.vapour.cv, s.LatentHeat(), s.VapourCompressibility(),
                         s.VapourHeatCapacityRatio()})
            EXPECT_TRUE(std::isfinite(x));
        EXPECT_GT(s.vapour.v, s.liquid.v);
        EXPECT_GT(s.LatentHeat(), 0);
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    If97, SaturationAvailability,
    testing::Values(RangeRow{"Atmospheric", 0.101325, Availability::Available},
                    RangeRow{"TriplePoint", 611.212677e-6 + 1e-12, Availability::Available},
                    RangeRow{"JustBelowTriplePoint", 611.2e-6, Availability::BelowRange},
                    RangeRow{"Zero", 0.0, Availability::BelowRange},
                    RangeRow{"NegativeZero", -0.0, Availability::BelowRange},
                    RangeRow{"Negative", -1.0, Availability::BelowRange},
                    RangeRow{"SmallestSubnormal", 4.9e-324, Availability::BelowRange},
                    RangeRow{"Limit350C", 16.529164, Availability::Available},
                    RangeRow{"JustAbove350C", 16.53, Availability::AboveRange},
                    RangeRow{"Critical", 22.064, Availability::AboveRange},
                    RangeRow{"Huge", 1e308, Availability::AboveRange},
                    RangeRow{"PlusInfinity", kInf, Availability::NotANumber},
                    RangeRow{"MinusInfinity", -kInf, Availability::NotANumber},
                    RangeRow{"NaN", kNaN, Availability::NotANumber}),
    [](const auto& info) { return std::string(info.param.name); });

// Published steam tables: the saturation table by pressure of Cengel & Boles, Thermodynamics,
// 7th ed., Table A-5 (computed from IAPWS-95, the scientific formulation), T_s to 0.01 °C and
// h_fg to 0.1 kJ/kg. IF97 reproduces IAPWS-95 to a few tenths of a kJ/kg and hundredths of a
// kelvin; the tolerances allow for that and for the table's rounding.
struct TableRow {
    const char* name;
    double p;    // [MPa]
    double tC;   // T_s [°C]
    double hfg;  // [kJ/kg]
};

class PublishedSteamTable : public testing::TestWithParam<TableRow> {};

TEST_P(PublishedSteamTable, SaturationAtPressure)
{
    const TableRow& r = GetParam();
    const Saturation s = SaturationAtPressure(r.p);
    ASSERT_TRUE(s.Available());
    EXPECT_NEAR(s.T - 273.15, r.tC, 0.015);
    EXPECT_NEAR(s.LatentHeat(), r.hfg, 0.3);
}

INSTANTIATE_TEST_SUITE_P(If97, PublishedSteamTable,
                         testing::Values(TableRow{"p0p1MPa", 0.1, 99.61, 2257.5},
                                         TableRow{"p1MPa", 1.0, 179.88, 2014.6},
                                         TableRow{"p4MPa", 4.0, 250.35, 1713.5},
                                         TableRow{"p8MPa", 8.0, 295.01, 1441.6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ideal-gas ratio of specific heats of steam near 100 °C is the familiar 1.32-1.33 (cp° of
// water vapour 1.89 kJ/(kg·K) at 100 °C in ideal-gas tables: 1.89 / (1.89 - 0.4615) = 1.323);
// the real-gas cp/cv of saturated vapour grows towards the critical point.
TEST(SaturatedVapour, IdealGasRatioAgainstRealGasRatio)
{
    const Saturation low = SaturationAtPressure(0.101325);
    EXPECT_NEAR(low.IdealGasHeatCapacityRatio(), 1.323, 0.002);
    const Saturation high = SaturationAtPressure(8.0);
    EXPECT_LT(high.IdealGasHeatCapacityRatio(), 1.31);
    EXPECT_GT(high.VapourHeatCapacityRatio(), 2.0);
    // Z = p·v/(R·T) below 1 and falling with pressure.
    EXPECT_LT(high.VapourCompressibility(), low.VapourCompressibility());
    EXPECT_LT(low.VapourCompressibility(), 1.0);
}

// The enthalpies-only state gives the whole state's T, h', h'' and latent heat to the last bit,
// from the triple point to 350 °C.
TEST(SaturationEnthalpies, AreTheWholeStatesToTheLastBit)
{
    const double low = MinSaturationPressure(), high = MaxSaturationPressure();
    constexpr int kSteps = 2000;
    for (int i = 0; i <= kSteps; ++i) {
        const double p = low * std::pow(high / low, static_cast<double>(i) / kSteps);
        const Saturation whole = SaturationAtPressure(p), enthalpies = SaturationEnthalpiesAtPressure(p);
        ASSERT_TRUE(enthalpies.Available()) << p;
        ASSERT_EQ(enthalpies.T, whole.T) << p;
        ASSERT_EQ(enthalpies.liquid.h, whole.liquid.h) << p;
        ASSERT_EQ(enthalpies.vapour.h, whole.vapour.h) << p;
        ASSERT_EQ(enthalpies.LatentHeat(), whole.LatentHeat()) << p;
    }
}

}  // namespace
