// The API cross-check: the public worked numbers of API 520 Part I, the environment factors and
// the drainage option, both gas regimes, Napier's band, the liquid formula, the API 526 letters,
// every reason it does not apply, and the shortfall with its parts, causes and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "calc/CrossCheck.h"
#include "calc/CrossCheckText.h"
#include "tests/support/NamedRows.h"

namespace {

using calc::CrossCheck;
using calc::CrossCheckInput;
using calc::CrossCheckResult;
using calc::CrossExposure;
using calc::CrossMedium;
using testing_support::PrintTo;

constexpr double kAr = 62.83185308;  // π·Do·L with π = 3.141592654, Do = 2, L = 10 [m²]

// A bare vessel above ground, gas, Pw = 1.0 MPa (Pz = 1.28), k 1.4, M 29, Z 1, T 293.15 K.
CrossCheckInput GasCase()
{
    CrossCheckInput in;
    in.medium = CrossMedium::Gas;
    in.exposure = CrossExposure::AboveGround;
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
    in.w = 19000;
    in.area = 1500;
    in.reliefPressure = 1.508;
    return in;
}

// ---- The formulas against API 520 Part I's worked numbers --------------------------------

struct FormulaRow {
    const char* name;
    std::function<double()> value;
    double expected;
    double tolerance;
};

class ApiFormula : public testing::TestWithParam<FormulaRow> {};

TEST_P(ApiFormula, MatchesTheWorkedNumber)
{
    EXPECT_NEAR(GetParam().value(), GetParam().expected, GetParam().tolerance);
}

const calc::api::GasState kExampleGas{1.11, 51, 0.90, 348};

INSTANTIATE_TEST_SUITE_P(
    WorkedNumbers, ApiFormula,
    testing::Values(
        FormulaRow{"GasCriticalArea", [] { return calc::api::GasAreaCritical(kExampleGas, 24270, 0.975, 670); },
                   3699.046, 5e-4},
        FormulaRow{"GasSubcriticalArea",
                   [] { return calc::api::GasAreaSubcritical(kExampleGas, 24270, 0.975, 670, 532); }, 4248.359, 5e-4},
        FormulaRow{"SubcriticalF2", [] { return calc::api::SubcriticalF2(1.8, 700.0 / 1000.0); }, 0.86007, 5e-6},
        FormulaRow{"NapierKnAt10500", [] { return calc::api::NapierKn(10500); }, 0.99691, 5e-6},
        FormulaRow{"NapierKnAtTheBandEdge", [] { return calc::api::NapierKn(10339); }, 1.0, 0.0},
        FormulaRow{"NapierKnJustPastTheEdge", [] { return calc::api::NapierKn(std::nextafter(10339.0, 2e4)); },
                   0.995676, 5e-6},
        // Hand calculation: Qv = 19028.1356/800·1000/60 = 396.4195 L/min, ΔP = 1427.8 − 98.675 kPa.
        FormulaRow{"LiquidArea", [] { return calc::api::LiquidArea(19028.135558618, 800, 0.65, 1427.8, 98.675); },
                   176.258071, 5e-6}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Environment factor, heat input and the drainage option -------------------------------

struct ExposureRow {
    const char* name;
    CrossExposure exposure;
    bool drainageCredit;
    double f;     // expected environment factor
    double wApi;  // 3.6·C1·F·Ar^0.82/q, q = 400 [kg/h]
};

class Exposure : public testing::TestWithParam<ExposureRow> {};

TEST_P(Exposure, GivesTheFactorAndTheReliefRate)
{
    CrossCheckInput in = GasCase();
    in.exposure = GetParam().exposure;
    in.drainageCredit = GetParam().drainageCredit;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_NEAR(r.f, GetParam().f, 1e-12);
    EXPECT_NEAR(r.wApi, GetParam().wApi, 1e-6 * GetParam().wApi);
    EXPECT_EQ(r.c1, GetParam().drainageCredit ? 43200.0 : 70900.0);
}

// Insulated: F = 0.046·(904 − 100)/(66570·0.04) = 0.0138891; Q = 70,900·F·Ar^0.82.
INSTANTIATE_TEST_SUITE_P(
    Api521, Exposure,
    testing::Values(ExposureRow{"BareAboveGround", CrossExposure::AboveGround, false, 1.0, 19028.135559},
                    ExposureRow{"BareWithDrainageCredit", CrossExposure::AboveGround, true, 1.0, 11594.012075},
                    ExposureRow{"EarthCovered", CrossExposure::EarthCovered, false, 0.03, 570.844067},
                    ExposureRow{"WaterSprayHasNoCredit", CrossExposure::WaterSpray, false, 1.0, 19028.135559},
                    ExposureRow{"InsulatedVessel", CrossExposure::InsulatedVessel, false, 0.0138891392519,
                                264.284424},
                    ExposureRow{"IntactInsulationOnABareVessel", CrossExposure::IntactInsulation, false,
                                0.0138891392519, 264.284424}),
    [](const auto& info) { return std::string(info.param.name); });

// The area's power is the program's own, the same double everywhere: at this area MinGW's
// pow(Ar, 0.82) is one unit in the last place low (…e849p+5), which would move W_api's
// last digits on Windows.
TEST(CrossCheck, HeatInputTakesTheCorrectlyRoundedAreaPower)
{
    CrossCheckInput in = GasCase();
    in.ar = 0x1.5b59c06672c3ep+6;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_EQ(r.heat, 70900.0 * 0x1.370cded39e84ap+5);
}

// ---- Relieving pressure and the area by medium ---------------------------------------------

TEST(CrossCheck, GasInCriticalFlowUsesTheAccumulatedSetPressure)
{
    const CrossCheckResult r = CrossCheck(GasCase());
    ASSERT_TRUE(r.applicable);
    EXPECT_DOUBLE_EQ(r.pset, 1.18);
    EXPECT_NEAR(r.p1, 1529.125, 1e-9);   // (1.21·1.18 + 0.101325)·1000
    EXPECT_NEAR(r.p2, 101.325, 1e-9);    // an empty Po discharges to the atmosphere
    EXPECT_EQ(r.regime, calc::GasRegime::Critical);
    EXPECT_NEAR(r.areaApi, 1501.056913, 1e-5);
    EXPECT_EQ(r.orifice, "L");  // K 1185.8 < 1501.06 ≤ L 1840.64 mm²
}

TEST(CrossCheck, GasRegimeTurnsSubcriticalJustAboveTheCriticalRatio)
{
    CrossCheckInput in = GasCase();
    const double p1 = 1529.125;
    const double critical = calc::api::CriticalRatio(1.4);
    in.po = critical * p1 / 1000 * (1 - 1e-9);
    EXPECT_EQ(CrossCheck(in).regime, calc::GasRegime::Critical);
    in.po = critical * p1 / 1000 * (1 + 1e-9);
    const CrossCheckResult r = CrossCheck(in);
    EXPECT_EQ(r.regime, calc::GasRegime::Subcritical);
    // Nearly continuous across the switch: the published constants (0.03948, 17.9) are rounded,
    // so the two formulas agree to 0.06 % at the critical ratio.
    in.po = critical * p1 / 1000 * (1 - 1e-9);
    EXPECT_NEAR(r.areaApi / CrossCheck(in).areaApi, 1.0, 1e-3);
}

struct SteamRow {
    const char* name;
    double pz;     // this program's set pressure [MPa]
    bool applicable;
    double kn;
};

class SteamBand : public testing::TestWithParam<SteamRow> {};

TEST_P(SteamBand, TakesNapiersCorrectionWithinItsLimits)
{
    CrossCheckInput in = GasCase();
    in.medium = CrossMedium::Steam;
    in.pz = GetParam().pz;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_EQ(r.applicable, GetParam().applicable) << r.reason;
    if (!GetParam().applicable)
        return;
    EXPECT_NEAR(r.coefficient, GetParam().kn, 5e-6);
    EXPECT_NEAR(r.areaApi, 190.5 * r.wApi / (r.p1 * 0.975 * GetParam().kn), 2e-6 * r.areaApi);
}

// P1 = (1.21·(Pz − 0.1) + 0.101325)·1000: Pz 8.560888 gives 10,339 kPa, Pz 18.245186 gives 22,057.
INSTANTIATE_TEST_SUITE_P(
    Napier, SteamBand,
    testing::Values(SteamRow{"LowPressure", 1.28, true, 1.0},
                    SteamRow{"JustBelowTheBandEdge", 8.5608, true, 1.0},         // P1 10,338.893
                    SteamRow{"JustPastTheBandEdge", 8.5609, true, 0.995676},     // P1 10,339.014
                    SteamRow{"NearTheLimit", 18.24, true, 1.190480},             // P1 22,050.725
                    SteamRow{"AboveTheLimit", 18.25, false, 0}),                 // P1 22,062.825
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossCheck, LiquidUsesGaugePressuresAndTheVolumeFlow)
{
    CrossCheckInput in = GasCase();
    in.medium = CrossMedium::Liquid;
    in.po = 0.2;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_NEAR(r.p1, 1427.8, 1e-9);
    EXPECT_NEAR(r.p2, 98.675, 1e-9);
    EXPECT_NEAR(r.coefficient, 396.41949, 1e-5);
    EXPECT_NEAR(r.areaApi, 176.258071, 1e-5);
    EXPECT_EQ(r.kd, 0.65);
}

// ---- API 526 letters ---------------------------------------------------------------------

TEST(Orifice, EachLetterCoversUpToItsAreaAndTheNextTakesOver)
{
    const auto& table = calc::OrificeTable();
    ASSERT_EQ(table.size(), 14u);
    EXPECT_NEAR(table.front().area, 70.9676, 1e-9);   // D 0.110 in²
    EXPECT_NEAR(table.back().area, 16774.16, 1e-9);   // T 26.0 in²
    EXPECT_STREQ(calc::OrificeFor(0.001)->letter, "D");
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].letter);
        EXPECT_STREQ(calc::OrificeFor(table[i].area)->letter, table[i].letter);
        const calc::Orifice* next = calc::OrificeFor(std::nextafter(table[i].area, 1e9));
        if (i + 1 < table.size())
            EXPECT_STREQ(next->letter, table[i + 1].letter);
        else
            EXPECT_EQ(next, nullptr);
    }
}

TEST(Orifice, AboveTIsNamedAsSeveralValves)
{
    CrossCheckInput in = GasCase();
    in.ar = 5000;  // a very large vessel
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable);
    EXPECT_EQ(r.orifice, ">T");
    EXPECT_EQ(r.orificeArea, 0.0);
    EXPECT_EQ(calc::CrossOrificeText(r), ">T（超过最大孔口，需多个安全阀）");
}

// ---- Not applicable ----------------------------------------------------------------------

struct NotApplicableRow {
    const char* name;
    std::function<void(CrossCheckInput&)> change;
    const char* reason;
};

class NotApplicable : public testing::TestWithParam<NotApplicableRow> {};

TEST_P(NotApplicable, SaysWhyAndGivesNoFigure)
{
    CrossCheckInput in = GasCase();
    GetParam().change(in);
    const CrossCheckResult r = CrossCheck(in);
    EXPECT_FALSE(r.applicable);
    EXPECT_EQ(r.reason, GetParam().reason);
    const auto cells = calc::CrossCheckCells(r);
    EXPECT_EQ(cells[0] + cells[1] + cells[2] + cells[3], "");
    EXPECT_EQ(cells[4], std::string("API 对照不适用：") + GetParam().reason + "。");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, NotApplicable,
    testing::Values(
        NotApplicableRow{"ZeroLatentHeat", [](auto& in) { in.q = 0; }, "汽化热 q ≤ 0"},
        NotApplicableRow{"NegativeLatentHeat", [](auto& in) { in.q = -400; }, "汽化热 q ≤ 0"},
        NotApplicableRow{"NoWettedArea", [](auto& in) { in.ar = 0; }, "总润湿面积 Ar ≤ 0"},
        NotApplicableRow{"InsulationTooHot",
                         [](auto& in) {
                             in.exposure = CrossExposure::InsulatedVessel;
                             in.t = 904;
                         },
                         "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）"},
        NotApplicableRow{"NoConductivity",
                         [](auto& in) {
                             in.exposure = CrossExposure::IntactInsulation;
                             in.lambda = 0;
                         },
                         "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）"},
        NotApplicableRow{"NegativeThickness",
                         [](auto& in) {
                             in.exposure = CrossExposure::InsulatedVessel;
                             in.delta = -0.04;
                         },
                         "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）"},
        NotApplicableRow{"ExponentOne", [](auto& in) { in.k = 1; }, "绝热指数 k ≤ 1"},
        NotApplicableRow{"NoMolecularWeight", [](auto& in) { in.m = 0; }, "分子量 M、压缩系数 Z 或温度 T 不为正"},
        NotApplicableRow{"NegativeCompressibility", [](auto& in) { in.z = -1; },
                         "分子量 M、压缩系数 Z 或温度 T 不为正"},
        NotApplicableRow{"BelowAbsoluteZero", [](auto& in) { in.temperature = -1; },
                         "分子量 M、压缩系数 Z 或温度 T 不为正"},
        NotApplicableRow{"BackPressureAboveTheRelievingPressure", [](auto& in) { in.po = 1.6; },
                         "泄放压力 P1 不高于背压 P2"},
        NotApplicableRow{"SetPressureBelowAtmosphere",
                         [](auto& in) {
                             in.medium = CrossMedium::Steam;
                             in.pz = 0.1;
                         },
                         "泄放压力 P1 不高于大气压"},
        NotApplicableRow{"SteamAboveTheLimit",
                         [](auto& in) {
                             in.medium = CrossMedium::Steam;
                             in.pz = 20;
                         },
                         "泄放压力 P1 高于 22057 kPa，API 520 的水蒸气公式不适用"},
        NotApplicableRow{"NoDensity",
                         [](auto& in) {
                             in.medium = CrossMedium::Liquid;
                             in.rho = 0;
                         },
                         "液体密度 ρ 不为正"},
        NotApplicableRow{"LiquidBackPressureTooHigh",
                         [](auto& in) {
                             in.medium = CrossMedium::Liquid;
                             in.po = 1.6;
                         },
                         "泄放压力 P1 不高于背压 P2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossCheck, RatioAloneIsNotApplicableWhenThisProgramsAreaIsNotAFinitePositiveNumber)
{
    for (const double area : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
        CrossCheckInput in = GasCase();
        in.area = area;
        const CrossCheckResult r = CrossCheck(in);
        EXPECT_TRUE(r.applicable);
        EXPECT_FALSE(r.ratioKnown) << area;
        EXPECT_FALSE(r.shortfall);
        const auto cells = calc::CrossCheckCells(r);
        EXPECT_EQ(cells[0], "19028.1356");
        EXPECT_EQ(cells[2], "L");
        EXPECT_EQ(cells[3], "");
        EXPECT_EQ(cells[4], "面积之比不适用：本程序的喷嘴面积不是有限的正数。");
    }
}

// ---- Shortfall -----------------------------------------------------------------------------

TEST(Shortfall, StartsJustBelowNineTenths)
{
    CrossCheckInput in = GasCase();
    const double api = CrossCheck(in).areaApi;
    in.area = 0.9 * api * (1 + 1e-12);
    EXPECT_FALSE(CrossCheck(in).shortfall);
    EXPECT_EQ(calc::CrossCheckWarning(CrossCheck(in)), "");
    EXPECT_EQ(calc::CrossCheckCells(CrossCheck(in))[4], "");
    in.area = 0.9 * api * (1 - 1e-9);
    EXPECT_TRUE(CrossCheck(in).shortfall);
}

TEST(Shortfall, SplitsIntoRateAndFormulaAndNamesTheCausesThatApply)
{
    // Intact insulation on a bare vessel at a low set pressure: this program's W is 1/3.6 of
    // what the API coefficient gives (W = 73.41 kg/h here), its Pd above API's P1.
    CrossCheckInput in = GasCase();
    in.exposure = CrossExposure::IntactInsulation;
    in.pz = 0.48;  // Pw 0.2: Pd = 0.628 MPa abs against P1 = 0.561125
    in.reliefPressure = 0.628;
    const CrossCheckResult api = CrossCheck(in);
    in.w = api.wApi * 0.28;
    in.area = api.areaApi * 0.25;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.shortfall);
    EXPECT_NEAR(r.ratio, 0.25, 1e-12);
    EXPECT_NEAR(r.rateRatio, 0.28, 1e-12);
    EXPECT_NEAR(r.formulaRatio, 0.25 / 0.28, 1e-12);
    ASSERT_EQ(r.causes.size(), 2u);
    EXPECT_EQ(r.causes[0], calc::CrossCause::IntactInsulationUnits);
    EXPECT_EQ(r.causes[1], calc::CrossCause::AtmosphereTwice);
    EXPECT_EQ(calc::CrossCheckWarning(r), "对照 API 520/521：喷嘴面积偏小 75%");
    const std::string detail = calc::CrossCheckShortfall(r);
    EXPECT_EQ(detail.rfind("本程序的喷嘴面积 A 只有 API 520/521 所需有效面积 A_api 的 25%（A/A_api = 0.250），偏小 75%。"
                           "其中泄放量之比 W/W_api = 0.280，面积公式之比 (A/W)/(A_api/W_api) = 0.893。已知原因：",
                           0),
              0u)
        << detail;
    EXPECT_NE(detail.find("4.2×10⁻⁶"), std::string::npos);
    EXPECT_NE(detail.find("0.1 MPa 在整定压力 Pz 和排放压力中各加了一次"), std::string::npos);
    EXPECT_EQ(calc::CrossCheckCells(r)[4], detail);
    EXPECT_EQ(calc::CrossCheckCells(r)[3], "0.250");
}

struct CauseRow {
    const char* name;
    std::function<void(CrossCheckInput&)> change;
    double rateRatio;     // this program's W against W_api
    double formulaRatio;  // its area formula against API's
    std::vector<calc::CrossCause> causes;
};

class Causes : public testing::TestWithParam<CauseRow> {};

TEST_P(Causes, AreNamedOnlyWhereTheyMakeTheAreaSmaller)
{
    CrossCheckInput in = GasCase();
    GetParam().change(in);
    const CrossCheckResult api = CrossCheck(in);
    ASSERT_TRUE(api.applicable) << api.reason;
    in.w = api.wApi * GetParam().rateRatio;
    in.area = api.areaApi * GetParam().rateRatio * GetParam().formulaRatio;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.shortfall);
    EXPECT_EQ(r.causes, GetParam().causes);
}

INSTANTIATE_TEST_SUITE_P(
    Departures, Causes,
    testing::Values(
        CauseRow{"WaterSprayCredit", [](auto& in) { in.exposure = CrossExposure::WaterSpray; }, 0.6, 1.0,
                 {calc::CrossCause::WaterSprayCredit}},
        CauseRow{"WaterSprayButTheFormulaIsShort", [](auto& in) { in.exposure = CrossExposure::WaterSpray; }, 1.0,
                 0.8, {}},
        CauseRow{"SteamDividedByK", [](auto& in) { in.medium = CrossMedium::Steam; }, 1.0, 0.7,
                 {calc::CrossCause::SteamDividedByK}},
        CauseRow{"SteamAtALowSetPressure",
                 [](auto& in) {
                     in.medium = CrossMedium::Steam;
                     in.pz = 0.48;
                     in.reliefPressure = 1.03 * 0.48 + 0.1;
                 },
                 1.0, 0.7, {calc::CrossCause::SteamDividedByK, calc::CrossCause::AtmosphereTwice}},
        CauseRow{"LiquidAtALowSetPressure",
                 [](auto& in) {
                     in.medium = CrossMedium::Liquid;
                     in.pz = 0.48;
                     in.reliefPressure = 0.628;  // against P1 = 1.21·0.38 + 0.101325 = 0.561125 MPa abs
                 },
                 1.0, 0.85, {calc::CrossCause::AtmosphereTwice}},
        CauseRow{"EarthCoveredNamesNoRateCause", [](auto& in) { in.exposure = CrossExposure::EarthCovered; }, 0.5, 1.0,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossCheckText, AssumptionsNameTheSetPressureTheCoefficientsAndTheDrainageOption)
{
    const auto without = calc::CrossCheckAssumptions(false);
    const auto with = calc::CrossCheckAssumptions(true);
    ASSERT_EQ(without.size(), 4u);
    EXPECT_NE(without[0].find("MAWP"), std::string::npos);
    EXPECT_NE(without[1].find("Kb = Kc = Kw = Kv = KSH = 1"), std::string::npos);
    EXPECT_NE(without[2].find("7.6 m"), std::string::npos);
    EXPECT_EQ(without[3], "无充分的排液和消防措施：C1 = 70900。");
    EXPECT_EQ(with[3], "有充分的排液和消防措施：C1 = 43200。");
}

}  // namespace
