// The API cross-check: the public worked numbers of API 520 Part I, the environment factors and
// the drainage option, both gas regimes, Napier's band, a liquid on the vapour basis with the
// liquid formula for reference, the vertical vessel's head, the API 526 letters, every reason it
// does not apply, the capacity ratio with its three verdicts, parts, causes and texts, and the
// printed steps redone from their own printed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "calc/CrossCheck.h"
#include "calc/CrossCheckText.h"
#include "calc/Derivation.h"
#include "calc/ValveSelection.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"

namespace {

using calc::CrossCheck;
using calc::CrossCheckInput;
using calc::CrossCheckResult;
using calc::CrossExposure;
using calc::CrossMedium;
using testing_support::PrintTo;

using calc_cases::GasCase;
using calc_cases::kAr;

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

// Water boiled off by the fire, Pw 1.0 (Pset 1.18 MPa), the vapour typed as M 18.015, Z 1,
// t 200 °C, k 1.33. By hand: W_api = 19028.1356 kg/h (as the gas case), P1 = (1.21 × 1.18 +
// 0.101325) × 1000 = 1529.125 kPa, P2 = 101.325 kPa, P2/P1 = 0.0663 below rc = 0.5404: critical;
// C = 0.03948 × (1.33 × (2/2.33)^(2.33/0.33))^0.5 = 0.0265554; A_api = 19028.1356 × (473.15/18.015)^0.5
// /(0.0265554 × 0.975 × 1529.125) = 2463.08 mm² (orifice N, 2800.0 mm²). The liquid formula, for reference:
// Qv = 19028.1356/880 × 1000/60 = 360.381 L/min, P1 = 1.21 × 1.18 × 1000 = 1427.8 kPa gauge,
// A = 11.78 × 360.381/0.65 × (0.88/1427.8)^0.5 = 162.144 mm²: 15 times smaller.
TEST(CrossCheck, ALiquidIsJudgedOnTheVapourItBoilsOffWithTheLiquidFormulaForReference)
{
    CrossCheckInput in = GasCase();
    in.medium = CrossMedium::Liquid;
    in.rho = 880;
    in.m = 18.015;
    in.k = 1.33;
    in.temperature = 473.15;
    in.kRated = 0.65;
    in.area = 7.77;  // what the described liquid formula gives such a case: a few mm²
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_NEAR(r.wApi, 19028.1356, 1e-4);
    EXPECT_NEAR(r.p1, 1529.125, 1e-9);
    EXPECT_NEAR(r.p2, 101.325, 1e-9);
    EXPECT_EQ(r.regime, calc::GasRegime::Critical);
    EXPECT_NEAR(r.coefficient, 0.0265554, 1e-7);
    EXPECT_EQ(r.kd, 0.975);
    EXPECT_NEAR(r.areaApi, 2463.08, 1e-2);
    EXPECT_EQ(r.orifice, "N");
    ASSERT_TRUE(r.liquidReference);
    EXPECT_NEAR(r.liquidFlow, 360.381, 1e-3);
    EXPECT_NEAR(r.liquidP1, 1427.8, 1e-9);
    EXPECT_NEAR(r.liquidArea, 162.144, 1e-3);
    EXPECT_EQ(r.verdict, calc::CrossVerdict::Shortfall);
    EXPECT_NEAR(r.ratio, 7.77 * 0.65 / (2463.0803 * 0.975), 1e-6);
    ASSERT_FALSE(r.causes.empty());
    EXPECT_EQ(r.causes.front(), calc::CrossCause::LiquidAsLiquidFlow);
    const std::string detail = calc::CrossCheckVerdictDetail(r);
    EXPECT_NE(detail.find("液体介质：火灾中应排出的是汽化产生的蒸气；按液体公式的面积远小于所需"), std::string::npos);
    const auto steps = calc::CrossCheckSteps(r);
    const calc::CrossStep* reference = calc::FindStep(steps, calc::CrossStepId::LiquidArea);
    ASSERT_NE(reference, nullptr);
    EXPECT_NE(reference->name.find("仅供参考"), std::string::npos);
    EXPECT_EQ(reference->value, "162.144378 mm²");
    const auto assumptions = calc::CrossCheckAssumptions(r, false);
    EXPECT_NE(assumptions[1].find("M、Z、T、k 取泄放条件下蒸气的数值"), std::string::npos);
    EXPECT_NE(assumptions[1].find("两相流"), std::string::npos);
}

// API 521 wets a vertical vessel's shell up to h and its bottom head: Do 3, h 2 gives
// π·3·2 + 1.084·9 = 28.6056 m² against this program's 18.8496, and (28.6056/18.8496)^0.82 =
// 1.4078: 41 % more heat, and more relief rate.
TEST(CrossCheck, AVerticalVesselsBottomHeadIsWetted)
{
    CrossCheckInput in = GasCase();
    in.vessel = calc::CrossVessel::Vertical;
    in.outerDiameter = 3;
    in.level = 2;
    in.ar = 3.141592654 * 3 * 2;
    const CrossCheckResult vertical = CrossCheck(in);
    in.vessel = calc::CrossVessel::Horizontal;
    const CrossCheckResult horizontal = CrossCheck(in);
    ASSERT_TRUE(vertical.applicable);
    EXPECT_NEAR(vertical.arApi, 28.6055559, 1e-6);
    EXPECT_EQ(horizontal.arApi, in.ar);
    EXPECT_NEAR(vertical.wApi / horizontal.wApi, 1.4078047, 1e-6);
    in.vessel = calc::CrossVessel::Vertical;
    in.w = horizontal.wApi;  // this program's W without the head
    in.area = horizontal.areaApi * 0.8;
    const CrossCheckResult r = CrossCheck(in);
    EXPECT_NE(std::find(r.causes.begin(), r.causes.end(), calc::CrossCause::VerticalBottomHead), r.causes.end());
    EXPECT_NE(calc::CrossCheckVerdictDetail(r).find("未计下封头"), std::string::npos);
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
    bool apiKnown;  // the API side is worked out and only R is not
};

class NotApplicable : public testing::TestWithParam<NotApplicableRow> {};

TEST_P(NotApplicable, SaysWhyEverywhereAndGivesNoVerdict)
{
    CrossCheckInput in = GasCase();
    GetParam().change(in);
    const CrossCheckResult r = CrossCheck(in);
    EXPECT_EQ(r.applicable, GetParam().apiKnown);
    EXPECT_EQ(r.verdict, calc::CrossVerdict::NotApplicable);
    EXPECT_EQ(calc::NotApplicableReason(r), GetParam().reason);
    const std::string shortReason = std::string(GetParam().reason).substr(0, std::string(GetParam().reason).find("（"));
    EXPECT_EQ(calc::CrossCheckCornerText(r), "未对照：" + shortReason);
    EXPECT_FALSE(calc::CrossCheckIsWarning(r));
    EXPECT_EQ(calc::CrossVerdictText(r), "未对照");
    const auto cells = calc::CrossCheckCells(r);
    EXPECT_EQ(cells[3], "");
    EXPECT_EQ(cells[4], "n/a");
    EXPECT_NE(cells[5].find(GetParam().reason), std::string::npos) << cells[5];
    if (!GetParam().apiKnown) {
        EXPECT_EQ(cells[0] + cells[1] + cells[2], "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, NotApplicable,
    testing::Values(
        NotApplicableRow{"ZeroLatentHeat", [](auto& in) { in.q = 0; }, "汽化热 q ≤ 0", false},
        NotApplicableRow{"NegativeLatentHeat", [](auto& in) { in.q = -400; }, "汽化热 q ≤ 0", false},
        NotApplicableRow{"NoWettedArea", [](auto& in) { in.ar = 0; }, "总润湿面积 Ar ≤ 0", false},
        NotApplicableRow{"InsulationTooHot",
                         [](auto& in) {
                             in.exposure = CrossExposure::InsulatedVessel;
                             in.t = 904;
                         },
                         "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）", false},
        NotApplicableRow{"NoConductivity",
                         [](auto& in) {
                             in.exposure = CrossExposure::IntactInsulation;
                             in.lambda = 0;
                         },
                         "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）", false},
        NotApplicableRow{"ExponentOne", [](auto& in) { in.k = 1; }, "绝热指数 k ≤ 1", false},
        NotApplicableRow{"NoMolecularWeight", [](auto& in) { in.m = 0; }, "分子量 M、压缩系数 Z 或温度 T 不为正", false},
        NotApplicableRow{"BelowAbsoluteZero", [](auto& in) { in.temperature = -1; },
                         "分子量 M、压缩系数 Z 或温度 T 不为正", false},
        NotApplicableRow{"BackPressureAboveTheRelievingPressure", [](auto& in) { in.po = 1.6; },
                         "泄放压力 P1 不高于背压 P2", false},
        NotApplicableRow{"SetPressureBelowAtmosphere",
                         [](auto& in) {
                             in.medium = CrossMedium::Steam;
                             in.pz = 0.1;
                         },
                         "泄放压力 P1 不高于大气压", false},
        NotApplicableRow{"SteamAboveTheLimit",
                         [](auto& in) {
                             in.medium = CrossMedium::Steam;
                             in.pz = 20;
                         },
                         "P1 高于 22057 kPa（API 520 的水蒸气公式不适用）", false},
        NotApplicableRow{"LiquidVapourBelowOneExponent",
                         [](auto& in) {
                             in.medium = CrossMedium::Liquid;
                             in.k = 0.9;
                         },
                         "绝热指数 k ≤ 1", false},
        // The insulated vessel at t = 700: W and A negative, API's F still positive.
        NotApplicableRow{"NegativeArea", [](auto& in) { in.area = -5; }, "喷嘴面积 A 不是正数", true},
        NotApplicableRow{"NoArea", [](auto& in) { in.area = 0; }, "喷嘴面积 A 不是正数", true},
        NotApplicableRow{"AreaNotANumber", [](auto& in) { in.area = std::nan(""); }, "喷嘴面积 A 不是正数", true},
        NotApplicableRow{"InfiniteArea", [](auto& in) { in.area = HUGE_VAL; }, "喷嘴面积 A 不是正数", true},
        NotApplicableRow{"RatedCoefficientEmpty",
                         [](auto& in) { in.kRatedState = calc::RatedCoefficient::Empty; },
                         "额定泄放系数 K 未填写", true},
        NotApplicableRow{"RatedCoefficientNotANumber",
                         [](auto& in) { in.kRatedState = calc::RatedCoefficient::NotANumber; },
                         "额定泄放系数 K 不是数", true},
        NotApplicableRow{"RatedCoefficientZero", [](auto& in) { in.kRated = 0; }, "额定泄放系数 K ≤ 0", true},
        NotApplicableRow{"RatedCoefficientNegative", [](auto& in) { in.kRated = -0.65; }, "额定泄放系数 K ≤ 0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The capacity ratio and its verdicts -------------------------------------------------------

// R compares what the valves pass: this program's A with the rated K of the valve to be bought,
// API's A_api with Kd. A gas area scales with 1/K, so R does not depend on the K typed.
TEST(CapacityRatio, IsAreaTimesCoefficientOverApisAndDoesNotFollowTheTypedK)
{
    CrossCheckInput in = GasCase();
    const double api = CrossCheck(in).areaApi;
    for (const double k : {0.65, 0.975}) {
        in.kRated = k;
        in.area = 0.607 * api * 0.975 / k;  // the described gas area at this K
        const CrossCheckResult r = CrossCheck(in);
        EXPECT_NEAR(r.ratio, 0.607, 1e-12) << k;
        EXPECT_EQ(r.verdict, calc::CrossVerdict::Shortfall) << k;
    }
}

struct VerdictRow {
    const char* name;
    double ratio;
    calc::CrossVerdict verdict;
    const char* corner;   // the window's line
    const char* text;     // the dialog's and sheet's word
    const char* key;      // the batch's verdict column
};

class Verdict : public testing::TestWithParam<VerdictRow> {};

TEST_P(Verdict, IsWordedTheSameInEveryPlace)
{
    const VerdictRow& row = GetParam();
    CrossCheckInput in = GasCase();
    in.kRated = 0.65;
    in.area = row.ratio * CrossCheck(in).areaApi * 0.975 / 0.65;
    const CrossCheckResult r = CrossCheck(in);
    EXPECT_EQ(r.verdict, row.verdict);
    EXPECT_EQ(calc::CrossCheckCornerText(r), row.corner);
    EXPECT_EQ(calc::CrossCheckIsWarning(r), row.verdict == calc::CrossVerdict::Shortfall);
    EXPECT_EQ(calc::CrossVerdictText(r), row.text);
    const auto cells = calc::CrossCheckCells(r);
    EXPECT_EQ(cells[4], row.key);
    EXPECT_EQ(cells[5].empty(), row.verdict == calc::CrossVerdict::Ok);
    const std::string detail = calc::CrossCheckVerdictDetail(r);
    EXPECT_EQ(detail.find("不偏小"), std::string::npos) << "never 'not undersized' below 1.0";
    if (row.verdict == calc::CrossVerdict::Ok)
        EXPECT_NE(detail.find("不小于 API"), std::string::npos);
    else
        EXPECT_NE(detail.find(row.text), std::string::npos) << detail;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, Verdict,
    testing::Values(
        VerdictRow{"FarShort", 0.607, calc::CrossVerdict::Shortfall, "对照 API 520/521：泄放能力偏小 39%", "偏小 39%",
                   "shortfall"},
        // A figure near a band's edge is shown on its own side: a shortfall (beyond 10 %) never
        // reads 10 %, a marginal one (at most 10 %, more than 0) never 10 % or 0 % unless it is.
        VerdictRow{"JustBelowNineTenths", 0.9 * (1 - 1e-9), calc::CrossVerdict::Shortfall,
                   "对照 API 520/521：泄放能力偏小 10.01%", "偏小 10.01%", "shortfall"},
        VerdictRow{"ShortfallRoundingToTheEdge", 0.8996, calc::CrossVerdict::Shortfall,
                   "对照 API 520/521：泄放能力偏小 10.04%", "偏小 10.04%", "shortfall"},
        VerdictRow{"MarginalRoundingToTheEdge", 0.904, calc::CrossVerdict::Marginal, "对照 API：略小 9.6%", "略小 9.6%",
                   "marginal"},
        VerdictRow{"MarginalRoundingToNothing", 0.99996, calc::CrossVerdict::Marginal, "对照 API：略小 0.01%",
                   "略小 0.01%", "marginal"},
        VerdictRow{"NineTenths", 0.9 * (1 + 1e-12), calc::CrossVerdict::Marginal, "对照 API：略小 10%", "略小 10%",
                   "marginal"},
        VerdictRow{"FourPerCentShort", 0.96, calc::CrossVerdict::Marginal, "对照 API：略小 4%", "略小 4%", "marginal"},
        VerdictRow{"UnderOnePerCentShort", 0.996, calc::CrossVerdict::Marginal, "对照 API：略小 0.4%", "略小 0.4%",
                   "marginal"},
        VerdictRow{"Equal", 1.0 * (1 + 1e-12), calc::CrossVerdict::Ok, "", "不小于 API", "ok"},
        VerdictRow{"Larger", 1.52, calc::CrossVerdict::Ok, "", "不小于 API", "ok"}),
    [](const auto& info) { return std::string(info.param.name); });

// The share R in the detail keeps to the band as well: 89.96 % on a shortfall, not 90 %.
TEST(CapacityRatio, TheShareNearTheEdgeStaysInItsBand)
{
    CrossCheckInput in = GasCase();
    in.kRated = 0.65;
    in.area = 0.8996 * CrossCheck(in).areaApi * 0.975 / 0.65;
    const std::string detail = calc::CrossCheckVerdictDetail(CrossCheck(in));
    EXPECT_NE(detail.find("本程序的泄放能力只有 API 520/521 所需的 89.96%，偏小 10.04%。"), std::string::npos) << detail;
}

TEST(CapacityRatio, SplitsIntoRateAndTheRestAndNamesTheCausesThatApply)
{
    // Intact insulation on a bare vessel at a low set pressure: this program's W is 1/3.6 of
    // what the API coefficient gives, its Pd above API's P1.
    CrossCheckInput in = GasCase();
    in.exposure = CrossExposure::IntactInsulation;
    in.pz = 0.48;  // Pw 0.2: Pd = 0.628 MPa abs against P1 = 0.561125
    in.reliefPressure = 0.628;
    const CrossCheckResult api = CrossCheck(in);
    in.w = api.wApi * 0.28;
    in.area = api.areaApi * 0.25;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_EQ(r.verdict, calc::CrossVerdict::Shortfall);
    EXPECT_NEAR(r.ratio, 0.25, 1e-12);
    EXPECT_NEAR(r.rateRatio, 0.28, 1e-12);
    EXPECT_NEAR(r.restRatio, 0.25 / 0.28, 1e-12);
    ASSERT_EQ(r.causes.size(), 2u);
    EXPECT_EQ(r.causes[0], calc::CrossCause::IntactInsulationUnits);
    EXPECT_EQ(r.causes[1], calc::CrossCause::AtmosphereTwice);
    EXPECT_EQ(calc::CrossCheckWarning(r), "对照 API 520/521：泄放能力偏小 75%");
    const std::string detail = calc::CrossCheckVerdictDetail(r);
    EXPECT_EQ(detail.rfind("泄放能力之比 R = (A·K)/(A_api·Kd) = 0.250：本程序的泄放能力只有 API 520/521 所需的 25%，偏小 75%。"
                           "其中泄放量之比 W/W_api = 0.280，其余（泄放压力、常数和系数）之比 0.893。已知原因：",
                           0),
              0u)
        << detail;
    EXPECT_NE(detail.find("4.2×10⁻⁶"), std::string::npos);
    EXPECT_NE(detail.find("本程序的泄放压力 0.628 MPa 高于 API 的 P1 = 0.561125 MPa"), std::string::npos) << detail;
    EXPECT_EQ(calc::CrossCheckCells(r)[5], detail);
    EXPECT_EQ(calc::CrossCheckCells(r)[3], "0.250");
}

struct CauseRow {
    const char* name;
    std::function<void(CrossCheckInput&)> change;
    double rateRatio;  // this program's W against W_api
    double restRatio;  // the rest of R
    std::vector<calc::CrossCause> causes;
};

class Causes : public testing::TestWithParam<CauseRow> {};

TEST_P(Causes, AreNamedOnlyWhereTheyMakeTheCapacitySmaller)
{
    CrossCheckInput in = GasCase();
    GetParam().change(in);
    const CrossCheckResult api = CrossCheck(in);
    ASSERT_TRUE(api.applicable) << api.reason;
    in.w = api.wApi * GetParam().rateRatio;
    in.area = api.areaApi * api.kd / in.kRated * GetParam().rateRatio * GetParam().restRatio;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_NE(r.verdict, calc::CrossVerdict::Ok);
    EXPECT_EQ(r.causes, GetParam().causes);
}

INSTANTIATE_TEST_SUITE_P(
    Departures, Causes,
    testing::Values(
        CauseRow{"WaterSprayCredit", [](auto& in) { in.exposure = CrossExposure::WaterSpray; }, 0.6, 1.0,
                 {calc::CrossCause::WaterSprayCredit}},
        CauseRow{"WaterSprayButTheRestIsShort", [](auto& in) { in.exposure = CrossExposure::WaterSpray; }, 1.0, 0.8,
                 {}},
        CauseRow{"SteamDividedByK",
                 [](auto& in) {
                     in.medium = CrossMedium::Steam;
                     in.kRated = 0.65;
                 },
                 1.0, 0.7, {calc::CrossCause::SteamDividedByK}},
        CauseRow{"SteamWithARatedKAboveK",
                 [](auto& in) {
                     in.medium = CrossMedium::Steam;
                     in.kRated = 1.5;
                 },
                 1.0, 0.7, {}},
        CauseRow{"SteamAtALowSetPressure",
                 [](auto& in) {
                     in.medium = CrossMedium::Steam;
                     in.kRated = 0.65;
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
                 1.0, 0.85, {calc::CrossCause::LiquidAsLiquidFlow, calc::CrossCause::AtmosphereTwice}},
        CauseRow{"EarthCoveredNamesNoRateCause", [](auto& in) { in.exposure = CrossExposure::EarthCovered; }, 0.5, 1.0,
                 {}},
        CauseRow{"MarginalNamesItsCausesToo", [](auto& in) { in.exposure = CrossExposure::WaterSpray; }, 0.95, 1.0,
                 {calc::CrossCause::WaterSprayCredit}}),
    [](const auto& info) { return std::string(info.param.name); });

// A design pressure given is the MAWP: P1 = (1.21·1.6 + 0.101325)·1000 = 2037.325 kPa in place of
// (1.21·1.18 + 0.101325)·1000 = 1529.125 from Pset = 1.28 − 0.1. The heat side does not change, and
// in critical flow A_api = W_api·(T·Z/M)^0.5/(C·Kd·P1) goes with 1/P1; a liquid's reference P1液 is
// 1.21·1.6·1000 = 1936 kPa gauge. A design pressure below Pset is used as given (0.9 MPa: P1 =
// (1.21·0.9 + 0.101325)·1000 = 1190.325 kPa); the sheet says Pset is above it.
struct MawpRow {
    const char* name;
    CrossMedium medium;
    double mawp;
    double p1;        // [kPa abs]
    double liquidP1;  // [kPa gauge], 0 when not a liquid
};

class MawpBasis : public testing::TestWithParam<MawpRow> {};

TEST_P(MawpBasis, TheDesignPressureIsTheMawpOfP1AndNothingElseChanges)
{
    const MawpRow& row = GetParam();
    CrossCheckInput in = GasCase();
    in.medium = row.medium;
    const CrossCheckResult assumed = CrossCheck(in);
    in.mawp = row.mawp;
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_FALSE(assumed.mawpGiven);
    EXPECT_DOUBLE_EQ(assumed.mawp, 1.28 - 0.1);
    EXPECT_NEAR(assumed.p1, 1529.125, 1e-9);
    EXPECT_TRUE(r.mawpGiven);
    EXPECT_EQ(r.mawp, row.mawp);
    EXPECT_DOUBLE_EQ(r.pset, 1.18);
    EXPECT_NEAR(r.p1, row.p1, 1e-9);
    EXPECT_EQ(r.wApi, assumed.wApi);
    if (row.medium != CrossMedium::Steam) {
        EXPECT_EQ(r.regime, calc::GasRegime::Critical);
        EXPECT_NEAR(r.areaApi, assumed.areaApi * 1529.125 / row.p1, 1e-9 * r.areaApi);
    }
    EXPECT_NEAR(r.liquidP1, row.liquidP1, 1e-9);
    const std::string assumption = calc::CrossCheckAssumptions(r, false).at(0);
    EXPECT_NE(assumption.find("最高允许工作压力 MAWP 取算例给出的设计压力 " + calc::DerivationNumber(row.mawp) + " MPa（表压）"),
              std::string::npos)
        << assumption;
    EXPECT_NE(assumption.find("P1 = 1.21·MAWP + 0.101325 MPa（绝压）"), std::string::npos) << assumption;
    EXPECT_NE(calc::CrossCheckAssumptions(assumed, false).at(0).find("（未给出设计压力）"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    DesignPressures, MawpBasis,
    testing::Values(MawpRow{"GasAboveTheSetPressure", CrossMedium::Gas, 1.6, 2037.325, 0},
                    MawpRow{"GasBelowTheSetPressure", CrossMedium::Gas, 0.9, 1190.325, 0},
                    MawpRow{"LiquidOnTheVapourBasis", CrossMedium::Liquid, 1.6, 2037.325, 1936},
                    MawpRow{"Steam", CrossMedium::Steam, 1.6, 2037.325, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossCheckText, AssumptionsNameTheSetPressureTheCapacityBasisTheHeadInsulationAndTheDrainageOption)
{
    const CrossCheckResult r = CrossCheck(GasCase());
    const auto without = calc::CrossCheckAssumptions(r, false);
    const auto with = calc::CrossCheckAssumptions(r, true);
    ASSERT_EQ(without.size(), 6u);
    EXPECT_NE(without[0].find("MAWP"), std::string::npos);
    EXPECT_NE(without[1].find("面积 × 系数"), std::string::npos);
    EXPECT_EQ(without[2], "API 所需面积 A_api 按常规式安全阀、背压系数 Kb = 1 计算；无爆破片：Kc = 1。")
        << "without the selection, A_api's own basis and nothing of a valve";
    EXPECT_NE(without[3].find("1.084·Do²"), std::string::npos);
    EXPECT_NE(without[3].find("7.6 m"), std::string::npos);
    EXPECT_NE(without[4].find("火灾中仍保持完好"), std::string::npos);
    EXPECT_EQ(without[5], "无充分的排液和消防措施：C1 = 70900。");
    EXPECT_EQ(with[5], "有充分的排液和消防措施：C1 = 43200。");
}

// The assumption on the correction factors follows the case: the chosen valve's type and where
// its back-pressure factor comes from, and the medium's own factors. The back pressures are those
// of the selection's tests: 41.6 % of Pset = 1.18 MPa on the 16 % curve gives Kb = 0.969 by this
// method (Pd = 1.508, 19.3 % over Pset) and 1 by API (21 %).
struct FactorsRow {
    const char* name;
    CrossMedium medium;
    bool chosen;
    calc::ValveType type;
    double percent;  // superimposed back pressure [% of Pset]; < 0: Po not typed
    double makerKb;  // 0: none given
    std::string expected;
};

class ValveFactors : public testing::TestWithParam<FactorsRow> {};

TEST_P(ValveFactors, NameTheValveTypeTheKbAndTheMediumsFactors)
{
    const FactorsRow& row = GetParam();
    CrossCheckInput in = GasCase();
    in.medium = row.medium;
    const CrossCheckResult r = CrossCheck(in);
    calc::ValveSelectionInput s;
    s.method.known = true;
    s.method.p = 100;
    s.apiKnown = true;
    s.pApi = 100;
    s.wApi = 1000;
    s.w = 1000;
    s.steam = row.medium == CrossMedium::Steam;
    s.pz = 1.28;
    s.relief = 1.1 * 1.28 + 0.1;
    s.poTyped = row.percent >= 0;
    s.po = 0.101325 + row.percent / 100.0 * 1.18;
    s.valve.chosen = row.chosen;
    s.valve.type = row.type;
    s.valve.area = 200;
    s.valve.k = 0.9;
    s.valve.kb = row.makerKb;
    const auto assumptions = calc::CrossCheckAssumptions(r, false, calc::SelectValve(s));
    const std::size_t factors = row.medium == CrossMedium::Liquid ? 3 : 2;  // a liquid states its vapour basis first
    ASSERT_GT(assumptions.size(), factors);
    EXPECT_EQ(assumptions[factors], row.expected);
    for (const std::string& assumption : assumptions)
        EXPECT_EQ(assumption.find("常规安全阀，"), std::string::npos) << "no fixed valve type: " << assumption;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValveFactors,
    testing::Values(
        FactorsRow{"NoValveGas", CrossMedium::Gas, false, calc::ValveType::Conventional, -1, 0,
                   "未选阀门：API 所需面积 A_api 按常规式安全阀、背压系数 Kb = 1 计算；无爆破片：Kc = 1。"},
        FactorsRow{"ConventionalSteam", CrossMedium::Steam, true, calc::ValveType::Conventional, -1, 0,
                   "所选阀门为常规式：背压系数 Kb = 1；无爆破片：Kc = 1；饱和蒸汽：过热修正系数 KSH = 1。"},
        FactorsRow{"BellowsOnTheGenericCurve", CrossMedium::Gas, true, calc::ValveType::Bellows, 41.6, 0,
                   "所选阀门为波纹管平衡式：背压系数 Kb 取 API 520 的波纹管平衡式通用曲线（非制造厂数据），本方法 Kb = 0.969，"
                   "API Kb = 1.000，用于所选阀门的额定泄放量校核；API 所需面积 A_api 按 Kb = 1 计算；无爆破片：Kc = 1。"},
        FactorsRow{"BellowsWithTheMakersKb", CrossMedium::Gas, true, calc::ValveType::Bellows, 59.4, 0.6,
                   "所选阀门为波纹管平衡式：背压系数 Kb = 0.600（制造厂数据），用于两种方法的额定泄放量校核；"
                   "API 所需面积 A_api 按 Kb = 1 计算；无爆破片：Kc = 1。"},
        FactorsRow{"BellowsWithoutBackPressure", CrossMedium::Gas, true, calc::ValveType::Bellows, -1, 0,
                   "所选阀门为波纹管平衡式：无背压数据（未填安全阀出口侧压力，或水蒸气），背压系数 Kb = 1；无爆破片：Kc = 1。"},
        FactorsRow{"PilotLiquid", CrossMedium::Liquid, true, calc::ValveType::Pilot, 30, 0,
                   "所选阀门为先导式：背压系数 Kb = 1；无爆破片：Kc = 1；液体按蒸气对照，不作液体的背压和粘度修正：Kw = Kv = 1。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The API temperature step substitutes the inlet temperature T (Edit13), not the discharge
// temperature t: 20 °C → 293.15 K, with t = 100 °C beside it.
TEST(CrossCheckText, TheTemperatureStepIsTheInletTemperature)
{
    for (const CrossMedium medium : {CrossMedium::Gas, CrossMedium::Liquid}) {
        CrossCheckInput in = GasCase();
        in.medium = medium;
        const auto steps = calc::CrossCheckSteps(CrossCheck(in));
        const calc::CrossStep* step = calc::FindStep(steps, calc::CrossStepId::Temperature);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->name, medium == CrossMedium::Gas ? "进口温度 T" : "蒸气温度 T（进口处介质温度）");
        EXPECT_EQ(step->formula, "T = T进口 + 273.15");
        EXPECT_EQ(step->substituted, "20 + 273.15");
        EXPECT_EQ(step->value, "293.15 K");
    }
}

// ---- The printed steps, redone from their own printed numbers ------------------------------

// The numbers of a printed text, in order ("70900 × 1 × 62.83185^0.82" → 70900, 1, 62.83185, 0.82).
std::vector<double> Numbers(const std::string& text)
{
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(E-?[0-9]+)?)");
    std::vector<double> numbers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

double Printed(const std::vector<calc::CrossStep>& steps, calc::CrossStepId id)
{
    const calc::CrossStep* step = calc::FindStep(steps, id);
    EXPECT_NE(step, nullptr) << static_cast<int>(id);
    return step == nullptr ? std::nan("") : Numbers(step->value).at(0);
}

std::vector<double> Substituted(const std::vector<calc::CrossStep>& steps, calc::CrossStepId id)
{
    const calc::CrossStep* step = calc::FindStep(steps, id);
    EXPECT_NE(step, nullptr) << static_cast<int>(id);
    return step == nullptr ? std::vector<double>{} : Numbers(step->substituted);
}

struct StepsRow {
    const char* name;
    std::function<void(CrossCheckInput&)> change;
};

class PrintedSteps : public testing::TestWithParam<StepsRow> {};

// Each step is redone from the numbers it prints, and each number it takes from an earlier step is
// that step's printed result: a checker with a hand calculator reaches W_api, A_api and R to 1e-6.
TEST_P(PrintedSteps, RedoWApiAApiAndRFromTheirOwnPrintedNumbers)
{
    using Id = calc::CrossStepId;
    CrossCheckInput in = GasCase();
    in.kRated = 0.65;
    in.area = 1234.5678;
    GetParam().change(in);
    const CrossCheckResult r = CrossCheck(in);
    ASSERT_TRUE(r.applicable) << r.reason;
    const auto steps = calc::CrossCheckSteps(r);
    const auto near = [](double redone, double printed) { return std::fabs(redone / printed - 1) < 1e-6; };

    const double ar = Printed(steps, Id::WettedArea);
    if (in.vessel == calc::CrossVessel::Vertical) {
        const auto s = Substituted(steps, Id::WettedArea);  // π × Do × h + 1.084 × Do²
        EXPECT_TRUE(near(3.14159265358979 * s.at(0) * s.at(1) + s.at(2) * s.at(3) * s.at(3), ar));
    }
    auto s = Substituted(steps, Id::HeatInput);  // C1 × F × Ar^0.82
    EXPECT_EQ(s.at(0), Printed(steps, Id::HeatConstant));
    EXPECT_EQ(s.at(1), Printed(steps, Id::EnvironmentFactor));
    EXPECT_EQ(s.at(2), ar);
    const double q = Printed(steps, Id::HeatInput);
    EXPECT_TRUE(near(s.at(0) * s.at(1) * std::pow(s.at(2), s.at(3)), q));
    s = Substituted(steps, Id::ReliefRate);  // 3.6 × Q/q
    EXPECT_EQ(s.at(1), q);
    const double w = Printed(steps, Id::ReliefRate);
    EXPECT_TRUE(near(s.at(0) * s.at(1) / s.at(2), w));
    EXPECT_TRUE(near(w, r.wApi));

    s = Substituted(steps, Id::ReliefPressure);  // (1.21 × Pset + 0.101325) × 1000, or × MAWP when given
    EXPECT_EQ(s.at(1), Printed(steps, in.mawp > 0 ? Id::Mawp : Id::SetPressure));
    EXPECT_EQ(calc::FindStep(steps, Id::Mawp) != nullptr, in.mawp > 0);
    const double p1 = Printed(steps, Id::ReliefPressure);
    EXPECT_TRUE(near((s.at(0) * s.at(1) + s.at(2)) * s.at(3), p1));
    const double kd = Printed(steps, Id::DischargeCoefficient);
    const double area = Printed(steps, Id::Area);
    s = Substituted(steps, Id::Area);
    double redone = 0;
    if (r.regime == calc::GasRegime::Critical) {
        // W × (T × Z/M)^0.5/(C × Kd × P1)
        EXPECT_EQ(s.at(0), w);
        EXPECT_EQ(s.at(1), Printed(steps, Id::Temperature));
        EXPECT_EQ(s.at(5), Printed(steps, Id::Coefficient));
        EXPECT_EQ(s.at(7), p1);
        redone = s.at(0) * std::pow(s.at(1) * s.at(2) / s.at(3), s.at(4)) / (s.at(5) * s.at(6) * s.at(7));
    } else if (r.regime == calc::GasRegime::Subcritical) {
        // 17.9 × W/(F2 × Kd) × (T × Z/(M × P1 × (P1 − P2)))^0.5
        EXPECT_EQ(s.at(1), w);
        EXPECT_EQ(s.at(2), Printed(steps, Id::Coefficient));
        EXPECT_EQ(s.at(7), p1);
        EXPECT_EQ(s.at(9), Printed(steps, Id::BackPressure));
        redone = s.at(0) * s.at(1) / (s.at(2) * s.at(3)) *
                 std::pow(s.at(4) * s.at(5) / (s.at(6) * s.at(7) * (s.at(8) - s.at(9))), s.at(10));
    } else {
        // 190.5 × W/(P1 × Kd × KN)
        EXPECT_EQ(s.at(1), w);
        EXPECT_EQ(s.at(2), p1);
        EXPECT_EQ(s.at(4), Printed(steps, Id::Coefficient));
        redone = s.at(0) * s.at(1) / (s.at(2) * s.at(3) * s.at(4));
    }
    EXPECT_EQ(s.at(r.regime == calc::GasRegime::Subcritical ? 3 : r.regime == calc::GasRegime::Critical ? 6 : 3), kd);
    EXPECT_TRUE(near(redone, area)) << redone << " against " << area;
    EXPECT_TRUE(near(area, r.areaApi));

    s = Substituted(steps, Id::CapacityRatio);  // (A × K)/(A_api × Kd)
    EXPECT_EQ(s.at(2), area);
    EXPECT_EQ(s.at(3), kd);
    EXPECT_TRUE(near(s.at(0) * s.at(1) / (s.at(2) * s.at(3)), Printed(steps, Id::CapacityRatio)));
    EXPECT_NE(calc::FindStep(steps, Id::Verdict), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PrintedSteps,
    testing::Values(StepsRow{"GasCritical", [](auto&) {}},
                    StepsRow{"GasSubcritical", [](auto& in) { in.po = 1.2; }},
                    StepsRow{"GasWithADesignPressure", [](auto& in) { in.mawp = 1.6; }},
                    StepsRow{"SteamWithADesignPressure",
                             [](auto& in) {
                                 in.medium = CrossMedium::Steam;
                                 in.mawp = 0.9;
                             }},
                    StepsRow{"Insulated",
                             [](auto& in) {
                                 in.exposure = CrossExposure::InsulatedVessel;
                                 in.t = 123.4;
                             }},
                    StepsRow{"Steam", [](auto& in) { in.medium = CrossMedium::Steam; }},
                    StepsRow{"SteamPastNapiersBand",
                             [](auto& in) {
                                 in.medium = CrossMedium::Steam;
                                 in.pz = 9.7;
                             }},
                    StepsRow{"LiquidOnTheVapourBasis",
                             [](auto& in) {
                                 in.medium = CrossMedium::Liquid;
                                 in.m = 18.015;
                                 in.temperature = 473.15;
                                 in.k = 1.33;
                             }},
                    StepsRow{"VerticalWithItsHead",
                             [](auto& in) {
                                 in.vessel = calc::CrossVessel::Vertical;
                                 in.outerDiameter = 3.1;
                                 in.level = 2.7;
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
