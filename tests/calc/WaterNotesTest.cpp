// The water and steam notes of a completed calculation: q against h_fg at the relieving pressure
// (a note only beyond 10 %), the range's end, and the saturated vapour of a liquid marked as water.
// Expected property values from python3-iapws (IAPWS-IF97) at the same pressures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/WaterNotes.h"
#include "tests/support/NamedRows.h"

namespace {

using calc::CrossCheckInput;
using calc::CrossMedium;
using testing_support::PrintTo;

CrossCheckInput Steam(double q, double ps)
{
    CrossCheckInput in;
    in.medium = CrossMedium::Steam;
    in.q = q;
    in.reliefPressure = ps;
    in.pz = (ps - 0.1) / 1.03;
    return in;
}

// A liquid with Pz = 1.28 MPa (Pw = 1.0): Pd = 1.1·1.28 + 0.1 = 1.508 MPa, and the cross-check's
// P1 = 1.21·(1.28 − 0.1) + 0.101325 = 1.529125 MPa.
CrossCheckInput Liquid(double q)
{
    CrossCheckInput in;
    in.medium = CrossMedium::Liquid;
    in.q = q;
    in.pz = 1.28;
    in.reliefPressure = 1.508;
    return in;
}

struct NoteRow {
    const char* name;
    CrossCheckInput in;
    bool water;
    std::vector<std::string> notes;
};

class WaterNotes : public testing::TestWithParam<NoteRow> {};

TEST_P(WaterNotes, TextsAsShown)
{
    const NoteRow& r = GetParam();
    EXPECT_EQ(calc::WaterNotes(r.in, r.water), r.notes);
}

// h_fg at Ps = 8.34 MPa: 1420.2374 kJ/kg; (2257 − 1420.24)/1420.24 = 58.9 %.
const std::string kAtmosphericQAt834 =
    "IAPWS-IF97：q = 2257 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 59%；q 应取泄放压力下的汽化热。";
// h_fg at Pd = 1.508 MPa: 1945.3161 kJ/kg; T_s at P1 = 1.529125 MPa: 199.2093 °C, Z 0.906769,
// real-gas cp/cv 1.444247, ideal-gas cp°/cv° 1.312222.
const std::string kVapourAt153 =
    "IAPWS-IF97：按饱和水蒸气作气相对照时，P1 = 1.53 MPa 下：M = 18.015，Z = 0.9068，T = 199.21 °C，k = 1.3122"
    "（理想气体 cp°/cv°；实际气体 cp/cv = 1.4442）。";
constexpr double kHfg834 = 1420.2373761964318;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CrossCheckInput Gas()
{
    CrossCheckInput in = Steam(2257, 8.34);
    in.medium = CrossMedium::Gas;
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Calc, WaterNotes,
    testing::Values(
        NoteRow{"SteamAtmosphericLatentHeat", Steam(2257, 8.34), false, {kAtmosphericQAt834}},
        NoteRow{"SteamRightLatentHeat", Steam(1420, 8.34), false, {}},
        NoteRow{"SteamTenPercentAboveIsNoNote", Steam(kHfg834 * 1.0999, 8.34), false, {}},
        // Beyond 10 % is never shown as 10 %: (1562.4 − 1420.2374)/1420.2374 = 10.0098 % reads 10.01 %,
        // 10.0027 % (q 1562.3) two decimals rounded up, 10.0150 % below (q 1278) 10.02 %.
        NoteRow{"SteamJustBeyondTenPercentAbove", Steam(1562.4, 8.34), false,
                {"IAPWS-IF97：q = 1562.4 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 10.01%；"
                 "q 应取泄放压力下的汽化热。"}},
        NoteRow{"SteamHundredthsBeyondTenPercentRoundUp", Steam(1562.3, 8.34), false,
                {"IAPWS-IF97：q = 1562.3 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 10.01%；"
                 "q 应取泄放压力下的汽化热。"}},
        NoteRow{"SteamJustBeyondTenPercentBelow", Steam(1278, 8.34), false,
                {"IAPWS-IF97：q = 1278 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 10.02%；"
                 "q 应取泄放压力下的汽化热。"}},
        NoteRow{"SteamFarBelow", Steam(400, 8.34), false,
                {"IAPWS-IF97：q = 400 kJ/kg，而 Ps = 8.34 MPa 下饱和水的汽化热为 1,420 kJ/kg，相差 72%；"
                 "q 应取泄放压力下的汽化热。"}},
        NoteRow{"SteamAbove350C", Steam(2257, 18.4), false,
                {"IAPWS-IF97：Ps = 18.40 MPa 高于 350 °C 的饱和压力，不在本程序所用 IAPWS-IF97 饱和线的范围"
                 "（0 ~ 350 °C，0.000611 ~ 16.529 MPa）内，未核对汽化热 q。"}},
        NoteRow{"SteamPressureNotANumber", Steam(2257, kNaN), false,
                {"IAPWS-IF97：Ps 不是有限数，无法查 IAPWS-IF97 饱和线（0 ~ 350 °C，0.000611 ~ 16.529 MPa），"
                 "未核对汽化热 q。"}},
        NoteRow{"SteamNegativePressure", Steam(2257, -0.5), false,
                {"IAPWS-IF97：Ps = -0.500 MPa 低于 0 °C 的饱和压力，不在 IAPWS-IF97 饱和线的范围"
                 "（0 ~ 350 °C，0.000611 ~ 16.529 MPa）内，未核对汽化热 q。"}},
        NoteRow{"SteamLatentHeatNotANumber", Steam(kNaN, 8.34), false, {}},
        NoteRow{"GasNever", Gas(), true, {}},
        NoteRow{"LiquidNotMarked", Liquid(2257), false, {}},
        NoteRow{"WaterRightLatentHeat", Liquid(1945), true, {kVapourAt153}},
        NoteRow{"WaterAtmosphericLatentHeat", Liquid(2257), true,
                {"IAPWS-IF97：q = 2257 kJ/kg，而 Pd = 1.51 MPa 下饱和水的汽化热为 1,945 kJ/kg，相差 16%；"
                 "q 应取泄放压力下的汽化热。",
                 kVapourAt153}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaterNoteNumbers, GroupedWholeAndPressure)
{
    EXPECT_EQ(calc::GroupedWhole(1420.2374), "1,420");
    EXPECT_EQ(calc::GroupedWhole(2257.5), "2,258");
    EXPECT_EQ(calc::GroupedWhole(931.13), "931");
    EXPECT_EQ(calc::GroupedWhole(1234567), "1,234,567");
    EXPECT_EQ(calc::GroupedWhole(-1234), "-1,234");
    EXPECT_EQ(calc::PressureText(16.0), "16.00");
    EXPECT_EQ(calc::PressureText(0.101325), "0.101");
    EXPECT_EQ(calc::PressureText(0.005), "0.005000");
}

// Out of the range carried there is no latent heat: NaN, never a number a caller could use.
TEST(SaturationOutOfRange, HasNoLatentHeat)
{
    for (const double p : {-0.5, 0.0, 0.0006, 16.6, 22.064, kNaN}) {
        EXPECT_FALSE(props::if97::SaturationAtPressure(p).Available()) << p;
        EXPECT_TRUE(std::isnan(props::if97::SaturationAtPressure(p).LatentHeat())) << p;
        EXPECT_TRUE(std::isnan(props::if97::SaturationEnthalpiesAtPressure(p).LatentHeat())) << p;
    }
    // 611.213 Pa is p_s at 273.15 K, the lower end (the triple point, 611.657 Pa, is within).
    EXPECT_NEAR(props::if97::MinSaturationPressure(), 611.213e-6, 1e-9);
    EXPECT_TRUE(props::if97::SaturationAtPressure(611.657e-6).Available());
    EXPECT_FALSE(std::isnan(props::if97::SaturationAtPressure(611.657e-6).LatentHeat()));
}

TEST(FilledLatentHeat, TextOfQAndWhatWasDone)
{
    std::string note;
    EXPECT_EQ(calc::FilledLatentHeat(8.34, true, note), std::optional<std::string>("1420.2"));
    EXPECT_EQ(note, "IAPWS-IF97：q 已取 Ps = 8.34 MPa 下饱和水的汽化热 1420.2 kJ/kg。");
    EXPECT_EQ(calc::FilledLatentHeat(17.0, false, note), std::nullopt);
    EXPECT_EQ(note, "IAPWS-IF97：Pd = 17.00 MPa 高于 350 °C 的饱和压力，不在本程序所用 IAPWS-IF97 饱和线的范围"
                    "（0 ~ 350 °C，0.000611 ~ 16.529 MPa）内，q 未填，按表中的值计算。");
}

}  // namespace
