// The snapshot a calculation sheet is worked out from, its quiet reading, and the traps of a case.
#include "calc/SheetValues.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "calc/Constants.h"
#include "calc/Formulas.h"
#include "calc/CrossCheck.h"
#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
#include "calc/SelectionIndex.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"
#include "runtime/NumberText.h"

namespace calc {

// Two lookups with different outcomes: an edit absent from editsRead throws, while one that was
// read but has no stored text comes back as an empty string. TryValue catches the exception, so an
// operation needing an unread edit yields nothing instead of a value built on a text the user was
// never asked about.
std::string FormSnapshot::EditText(std::string_view name) const
{
    if (editsRead.find(name) == editsRead.end())
        throw FieldNotRead("the calculation did not read " + std::string(name));
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
}

// An unknown name gives -1, the same value as selection::kNone, so callers treat it as a selection
// left unmade. Unlike EditText there is no check on what the calculation read.
int FormSnapshot::ItemIndex(std::string_view name) const
{
    const auto it = indices.find(name);
    return it == indices.end() ? -1 : it->second;
}

// Swaps the global Frm1 and the math error hook, keeping the former values. Objects may nest, as
// when CaseBasis calls MethodPressuresOf: the inner one restores the outer one's form and null
// hook, so later reads still go to the snapshot. This holds only while they end in reverse order,
// as locals do.
QuietReading::QuietReading(FormBinding& form)
    : previousForm_(std::exchange(Frm1, &form)), previousHook_(rt::SetMathErrorHook(nullptr))
{
}

// Runs on every way out of the scope, including an exception, so the live form is put back even
// when an operation throws past TryValue.
QuietReading::~QuietReading()
{
    Frm1 = previousForm_;
    rt::SetMathErrorHook(previousHook_);
}

// Only these two exception types become nothing; anything else passes to the caller. A NaN that f
// returns is handed on as a value, so callers rely on comparisons with NaN being false, or test
// for it themselves.
std::optional<double> TryValue(const std::function<double()>& f)
{
    try {
        return f();
    } catch (const rt::Exception&) {
    } catch (const FormSnapshot::FieldNotRead&) {
    }
    return std::nullopt;
}

namespace {

using namespace selection;
using method::kAtmosphereAllowance;
using method::kSteamLimit;
using units::kDegreesPerRadian;

std::string Pressure(double v) { return rt::FormatFloat("0.0000", v) + " MPa（绝压）"; }

// A number as typed, parsed by the calculation's own reader; nothing when it is not one. The
// steam area does not read K, so the snapshot is not asked.
std::optional<double> TypedNumber(const FormSnapshot& snapshot, const char* edit)
{
    // Looks in texts directly, past the editsRead check of EditText. A missing entry and a text
    // that is no number both give nothing.
    const auto it = snapshot.texts.find(edit);
    return it == snapshot.texts.end() ? std::nullopt : rt::NumberOrNothing(it->second);
}

// "（本例 K = 0.65、k = 1.3，K/k = 0.50）", or nothing when K or k is not a positive number.
std::string SteamRatio(FormSnapshot& snapshot)
{
    const std::optional<double> kRated = TypedNumber(snapshot, "Edit10");
    const std::optional<double> k = TypedNumber(snapshot, "Edit14");
    // Written as !(x > 0) so that NaN is refused along with zero and negative values; the last
    // test refuses a quotient that overflows.
    if (!kRated || !k || !(*kRated > 0) || !(*k > 0) || !std::isfinite(*kRated / *k))
        return {};
    // K and k are quoted as typed and only the quotient is formatted: 0.65 and 1.3 give 0.50. Both
    // keys exist here, since TypedNumber found them, so operator[] adds nothing to the map.
    return "（本例 K = " + snapshot.texts["Edit10"] + "、k = " + snapshot.texts["Edit14"] + "，K/k = " +
           rt::FormatFloat("0.00", *kRated / *k) + "）";
}

// How much larger or smaller an area is than the one it is compared with: "偏小 6.8 %".
std::string Against(double ratio)
{
    // The ratio is the area in question over the reference area. 0.932 gives (1 − 0.932) × 100 =
    // 6.8 % smaller; exactly 1 falls to the last line and reads 0.0 % larger. NaN, infinity, zero
    // and negative ratios cannot be compared.
    if (!std::isfinite(ratio) || ratio <= 0)
        return "无法比较";
    if (ratio < 1)
        return "偏小 " + rt::FormatFloat("0.0", (1 - ratio) * 100) + " %";
    return "偏大 " + rt::FormatFloat("0.0", (ratio - 1) * 100) + " %";
}

// Held as a std::string so that the rows below can join literals to it with +.
const std::string kAppendixB(formula::kAppendixB);

}  // namespace

MethodPressures MethodPressuresOf(FormSnapshot& snapshot)
{
    const QuietReading reading(snapshot);
    Aear0 a;
    MethodPressures p;
    p.steam = snapshot.ItemIndex("ComboBoxEx5") == kSteam;
    p.pz = TryValue([&] { return a.SetPressure(a); });
    // p.steam must be set before this line, because the lambda reads it to choose between Ps and
    // Pd. An unmade medium takes the Pd branch. Pz and the relieving pressure are tried
    // separately, so a failure here leaves a Pz already found in place.
    p.relief = TryValue([&] { return p.steam ? a.SteamReliefPressure(a) : a.DischargePressure(a); });
    return p;
}

// The checks are independent and several may add a note; their order here is the order on the
// sheet. The snapshot is not const because operator[] on its texts may insert an empty entry.
std::vector<std::string> CaseNotes(FormSnapshot& snapshot)
{
    const QuietReading reading(snapshot);
    Aear0 a;
    std::vector<std::string> notes;
    const int insulation = snapshot.ItemIndex("ComboBoxEx1");
    const int medium = snapshot.ItemIndex("ComboBoxEx5");
    const int opening = snapshot.ItemIndex("ComboBoxEx4");

    if (insulation == kNone)
        notes.emplace_back("未选择保温类型：安全泄放量未计算（结果框保留原内容），喷嘴面积中 W 按 0 计，"
                           "A、d 的 0.0000 不是计算结果。");
    if (snapshot.ItemIndex("ComboBoxEx2") == kNone)
        notes.emplace_back("未选择压力设备类型：润湿面积 Ar 按 0 计，W、A、d 的 0.0000 不是计算结果。");
    // Asked only for a bare vessel, since ReliefRateInsulated never calls CorrectionFactor.
    if (insulation == kBare && snapshot.ItemIndex("ComboBoxEx3") == kNone)
        notes.emplace_back("非保温设备未选择外壁校正系数：F 按 0 计，W = 0，A、d 的 0.0000 不是计算结果。");
    if (medium == kNone)
        notes.emplace_back("未选择介质类型：喷嘴面积 A 按 0 计，A、d 的 0.0000 不是计算结果。");
    if (opening == kNone)
        notes.emplace_back("未选择安全阀开启方式：阀座喉径 d 按 0 计，其 0.0000 不是计算结果。");

    // With no insulation chosen this still works out the bare rate, but the test below discards
    // it. For an insulated vessel with its other inputs positive, t = 700 gives 650 − 700 = −50
    // and so a negative W.
    const std::optional<double> w =
        TryValue([&] { return insulation == kInsulated ? a.ReliefRateInsulated(a) : a.ReliefRateBare(a); });
    if (insulation != kNone && w && *w < 0)
        notes.emplace_back("安全泄放量 W < 0：排放温度 t 高于火焰温度 650 °C（完好保温的外壁校正系数在 t 高于 904.4 °C 时为负），"
                           "W、A、d 没有物理意义。");

    if (medium == kSteam) {
        const std::optional<double> ps = TryValue([&] { return a.SteamReliefPressure(a); });
        if (ps && *ps > kSteamLimit)
            notes.emplace_back("蒸汽排放压力 Ps = " + Pressure(*ps) + " 高于 22 MPa：水蒸气公式不适用，A、d 的 0.0000 不是计算结果。");
        notes.emplace_back("水蒸气的喷嘴面积除以绝热指数 k 而非流量系数 K：A 为按 K 计算的 K/k 倍" +
                           SteamRatio(snapshot) + "，偏小；选阀时按 A·k 核对额定泄放能力。");
    }
    // Steam is left out because its area formula, W/(5.25·K·Ps), has no back pressure in it.
    if (medium == kGas || medium == kLiquid) {
        if (snapshot.texts["Edit8"].empty()) {
            notes.emplace_back("背压 Po 留空，按 0 MPa（绝压）计算，不是大气压（排向大气应为 0.1）。");
        } else {
            const std::optional<double> po = TryValue([&] { return a.OutletPressure(); });
            const std::optional<double> pd = TryValue([&] { return a.DischargePressure(a); });
            // Equality counts too: with Po = Pd the pressure difference under the liquid formula's
            // root is zero.
            if (po && pd && *po >= *pd)
                notes.emplace_back("背压 Po = " + Pressure(*po) + " 不低于排放压力 Pd = " + Pressure(*pd) +
                                   "：安全阀无法排放，A、d 没有意义（NAN、INF 或除以零）。");
        }
    }
    if (opening == kConicalSeat) {
        // Aear0 has no reader for Edit15, so it is read through Number, which sees the snapshot
        // while the QuietReading lives. If the calculation did not read the edit there is no note.
        // A typed 0.7854 shows as 45.00°, while a typed 45 shows as 2578.31°.
        const std::optional<double> phi = TryValue([] { return detail::Number("Edit15"); });
        if (phi)
            notes.emplace_back("锥形密封面的半锥角 φ 按弧度计算：φ = " + snapshot.texts["Edit15"] + " rad，即 " +
                               rt::FormatFloat("0.00", *phi * kDegreesPerRadian) +
                               "°。若本意是角度，结果错误（45° 应输入 0.7854）。");
    }
    return notes;
}

// Rows follow the calculation: W, Ar, Pz, the relieving pressure, then A. A selection left unmade
// drops the rows that depend on it, and a figure that cannot be worked out shortens the departure
// text but keeps the row.
std::vector<BasisRow> CaseBasis(FormSnapshot& snapshot)
{
    const QuietReading reading(snapshot);
    Aear0 a;
    std::vector<BasisRow> rows;
    const int insulation = snapshot.ItemIndex("ComboBoxEx1");
    const int vessel = snapshot.ItemIndex("ComboBoxEx2");
    const int wall = snapshot.ItemIndex("ComboBoxEx3");
    const int medium = snapshot.ItemIndex("ComboBoxEx5");

    // The relief rate, and what the wall factor or the insulation assume.
    if (insulation == kInsulated) {
        // The factor 3.6 turns λ from W/(m·°C) into kJ/(m·h·°C): 2.61 × 3.6 = 9.396, rounded to
        // 9.4.
        rows.push_back({"安全泄放量 W（有保温）",
                        kAppendixB + "：W = 2.61·(650 − t)·λ·Ar^0.82/(δ·q)，λ 以 kJ/(m·h·°C) 计（9.4 = 2.61 × 3.6）",
                        "假定保温层在火灾中完好（不烧损、不脱落、不被水冲掉），否则应按无保温计算"});
    } else if (insulation == kBare) {
        // Indexed by the ComboBoxEx3 item, so the order must match the cases of CorrectionFactor;
        // item 0 has no departure to report.
        static const char* const kWall[] = {
            "",
            "覆土 F = 0.3，API 521 取 0.03：W 为其 10 倍，偏于保守",
            "水喷淋 F = 0.6，API 521 不折减（F = 1.0）：W 为其 60 %，偏小",
            "完好保温的 F 系数对应 λ 以 kJ/(m·h·°C) 计，按 W/(m·°C) 输入时 F 只有 API 521 的 1/3.58，W 偏小；"
            "并假定保温层在火灾中完好"};
        // The range test keeps an unmade selection (-1) from indexing kWall, and its upper bound
        // must stay the last entry of that table. The two forms quoted agree: 70 900 W × 3.6 = 255
        // 240 kJ/h, the 2.55e5 of the bare formula.
        rows.push_back({"安全泄放量 W（无保温）",
                        kAppendixB + "：" + std::string(formula::kWBare.text) + "（即 API 521 的 70 900·F·Ar^0.82 W 除以 q）",
                        wall >= 0 && wall <= kIntactInsulation ? kWall[wall] : ""});
    }

    // The wetted area.
    if (vessel == kHemispherical || vessel == kElliptical) {
        // WettedArea does not read the liquid level for these two types, hence the whole outer
        // surface.
        rows.push_back({"润湿面积 Ar（卧式）",
                        kAppendixB + "：" + (vessel == kHemispherical ? "半球封头 " + std::string(formula::kArHemispherical.text)
                                                                   : "椭圆封头 " + std::string(formula::kArElliptical.text)),
                        "按整个外表面计，不按液位折算，偏于保守"});
    } else if (vessel == kVertical) {
        std::string departure = "不计底封头（API 521 计入，2:1 椭圆封头约 1.084·Do²）";
        const std::optional<double> d = TryValue([&] { return a.OuterDiameter(); });
        const std::optional<double> h = TryValue([&] { return a.MaxLiquidLevel(); });
        // Both must be positive for the share to mean anything. With Do = 2, h = 5 and a head of
        // 1.084·Do², the side is 31.416 and the head 4.336, so Ar is 31.416/35.752 = 87.9 % of the
        // area with the head.
        if (d && h && *d > 0 && *h > 0) {
            const double side = units::kPi * *d * *h;
            departure += "：本例 Ar 为其 " + rt::FormatFloat("0.0", side / (side + api::kEllipsoidalHead * *d * *d) * 100) + " %，W 偏小";
        }
        rows.push_back({"润湿面积 Ar（立式）", kAppendixB + "：" + std::string(formula::kArVertical.text) + "，h 为最高液位", departure});
    }

    // The set and relieving pressures (Pd, or Ps for steam): the program adds 0.1 MPa in both.
    const MethodPressures pressures = MethodPressuresOf(snapshot);
    const std::optional<double>& pz = pressures.pz;
    const std::optional<double>& relief = pressures.relief;
    if (medium != kNone) {
        std::string departure;
        // Takes the 0.1 MPa back off to reach the gauge value: Pz = 1.28 gives Pset = 1.18.
        if (pz)
            departure = "Pz 已含 0.1 MPa（绝压）；铭牌整定压力 Pset = Pz − 0.1 = " + rt::FormatFloat("0.0000", *pz - kAtmosphereAllowance) + " MPa（表压）";
        rows.push_back({"计算用整定压力 Pz",
                        "HG/T 20570 按 Pw（表压）分档：≤ 1.8 加 0.18，≤ 4.0 乘 1.1，< 8.0 加 0.4，其余乘 1.05",
                        departure});
    }
    if (medium == kGas || medium == kLiquid) {
        std::string departure = "0.1 MPa 加了两次";
        const std::optional<double> po = TryValue([&] { return a.OutletPressure(); });
        // Po is required for a gas as well, although only the liquid comparison uses it; without
        // it the row carries no figures.
        if (pz && relief && po) {
            // Pz = 1.28 gives 1.1 × 1.18 + 0.1 = 1.398. For a gas relieving at 1.508 the area
            // ratio is then 1.398/1.508 = 0.927, shown as 7.3 % smaller.
            const double tenPercent = method::kDischargeFactor * (*pz - kAtmosphereAllowance) + kAtmosphereAllowance;  // on the gauge set pressure Pset
            CrossCheckInput fireCase;
            fireCase.pz = *pz;
            const double fire = FireRelievingPressure(fireCase);  // API's P1 on Pset
            // A is inversely proportional to Pd for a gas, to (Pd − Po)^0.5 for a liquid.
            const auto area = [&](double p) { return medium == kGas ? 1 / p : 1 / std::sqrt(p - *po); };
            // Only ratios of areas are formed, so every factor other than the pressure cancels.
            // For a liquid, a pressure at or below Po makes the area infinite or NaN, and Against
            // then says that no comparison is possible.
            departure += "：比 10 % 超压的 1.1·Pset + 0.1 = " + rt::FormatFloat("0.0000", tenPercent) + " A " +
                         Against(area(*relief) / area(tenPercent)) + "，比火灾 21 % 超压的 1.21·Pset + 0.101325 = " +
                         rt::FormatFloat("0.0000", fire) + " A " + Against(area(*relief) / area(fire));
        }
        rows.push_back({"排放压力 Pd", kAppendixB + "：Pd（绝压）= 1.1 × 整定压力（表压）+ 0.1", departure});
    }
    if (medium == kSteam) {
        std::string departure = "0.1 MPa 加了两次";
        if (pz && relief) {
            const double common = method::kSteamReliefFactor * (*pz - kAtmosphereAllowance) + kAtmosphereAllowance;
            // The steam area goes as 1/Ps, so the ratio of areas is the inverse ratio of
            // pressures. Pz = 1.28 gives 1.3154 against Ps = 1.4184, a ratio of 0.927 or 7.3 %
            // smaller.
            departure += "：比 1.03·Pset + 0.1 = " + rt::FormatFloat("0.0000", common) + " A " + Against(common / *relief);
        }
        rows.push_back({"蒸汽排放压力 Ps", "本程序取 Ps = 1.03·Pz + 0.1（3 % 超压）", departure});
    }

    // The nozzle area by medium.
    if (medium == kGas) {
        const std::optional<double> r = TryValue([&] { return a.BackPressureRatio(a); });
        const std::optional<double> rc = TryValue([&] { return a.CriticalPressureRatio(a); });
        const std::optional<double> c = TryValue([&] { return a.CriticalCoefficient(a); });
        // The subcritical row needs both ratios known and r strictly above rc; equality, or a
        // ratio that could not be worked out, gives the critical row.
        if (r && rc && *r > *rc) {
            std::string departure = "Ksub 没有除以 C/520 归一化";
            // C = 356, for example, gives 520/356 = 1.461.
            if (c && *c > 0)
                departure += "：A 为其 520/C = " + rt::FormatFloat("0.000", method::kCriticalFlowConstant / *c) + " 倍，偏于保守；r 刚超过 rc 时 A 突增";
            rows.push_back({"喷嘴面积 A（气体，亚临界）",
                            kAppendixB + " 亚临界流动公式（同 API 520-I，r = rc 时与临界公式相等）", departure});
        } else {
            rows.push_back({"喷嘴面积 A（气体，临界）",
                            kAppendixB + " 临界流动：A = W/(0.076·C·K·Pd·(M/(Z·T))^0.5)，13.16 = 1/0.076（同 API 520-I）",
                            ""});
        }
    } else if (medium == kSteam) {
        std::string departure = "除以绝热指数 k 而非流量系数 K" + SteamRatio(snapshot) + "，A 偏小";
        // The higher limit is tested first, because a pressure above 22 MPa is above 10 MPa as
        // well.
        if (relief && *relief > kSteamLimit)
            departure += "；Ps > 22 MPa 超出公式的适用范围，A = 0";
        else if (relief && *relief > method::kSteamBand)
            departure += "；Ps > 10 MPa 乘 N（10–22 MPa 间约 1.203，A 在 10 MPa 处突增约 20 %）";
        rows.push_back({"喷嘴面积 A（水蒸气）",
                        kAppendixB + " 饱和蒸汽公式：A = W/(5.25·K·Ps)，高压时计入修正系数（同 API 520-I）",
                        departure});
    } else if (medium == kLiquid) {
        rows.push_back({"喷嘴面积 A（液体）",
                        kAppendixB + " 液体公式：A = W/(5.1·K·(ρ·Δp)^0.5)（同 API 520-I，不计粘度和背压修正）",
                        "火灾中应排出的是汽化产生的蒸气，按液体公式的面积远小于所需；对照计算按蒸气判定"});
    }

    return rows;
}

// Judges the result texts as shown and recomputes only Ps. It takes any FormBinding, since it
// needs just the indices and the calculation's own reads, not the stored texts. Reasons accumulate
// in a fixed order.
std::vector<std::string> InvalidReasons(FormBinding& snapshot, const std::array<std::string, 4>& results)
{
    const QuietReading reading(snapshot);
    Aear0 a;
    std::vector<std::string> reasons;
    const int insulation = snapshot.ItemIndex("ComboBoxEx1");
    const int medium = snapshot.ItemIndex("ComboBoxEx5");
    if (insulation == kNone)
        reasons.emplace_back("未选择保温类型，安全泄放量 W 未计算");
    if (snapshot.ItemIndex("ComboBoxEx2") == kNone)
        reasons.emplace_back("未选择压力设备类型，润湿面积 Ar 按 0 计");
    if (insulation == kBare && snapshot.ItemIndex("ComboBoxEx3") == kNone)
        reasons.emplace_back("非保温设备未选择外壁校正系数，F 按 0 计");
    if (medium == kNone)
        reasons.emplace_back("未选择介质类型，喷嘴面积 A 按 0 计");
    if (snapshot.ItemIndex("ComboBoxEx4") == kNone)
        reasons.emplace_back("未选择安全阀开启方式，阀座喉径 d 按 0 计");
    const std::string& w = results[0];
    const std::string& area = results[2];
    // "-INF" also starts with a minus sign but is left to the loop below, which reports it as a
    // math library error and not as a high temperature.
    if (!w.empty() && w[0] == '-' && w != "-INF")
        reasons.emplace_back("安全泄放量 W = " + w + " kg/h 为负：排放温度 t（“排放温度(℃)”）高于火焰温度 650 °C");
    if (medium == kSteam) {
        const std::optional<double> ps = TryValue([&a] { return a.SteamReliefPressure(a); });
        if (ps && *ps > kSteamLimit)
            reasons.emplace_back("蒸汽排放压力 Ps = " + Pressure(*ps) +
                                 " 高于 22 MPa（“设备最高操作压力(Mpa表)”过高），喷嘴面积 A 未计算");
    }
    // Same order as `results`: W, Ar, A, d. The loop pairs the two by index, so they must change
    // together.
    static const char* const kNames[] = {"安全泄放量 W", "总润湿面积 Ar", "喷嘴面积 A", "阀座喉径 d"};
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i] == "NAN" || results[i] == "INF" || results[i] == "-INF")
            reasons.push_back(std::string(kNames[i]) + " = " + results[i] + "：计算中数学库报错（如负数开方），见“注意”");
    // A last resort, used only when nothing above explains the area, so that a known cause is not
    // followed by its consequence. The comparison is with text and depends on A being shown with
    // four decimals; empty() comes before area[0] so that no character is read from an empty text.
    if (reasons.empty() && medium != kNone && (area.empty() || area == "0.0000" || area[0] == '-'))
        reasons.push_back("喷嘴面积 A = " + (area.empty() ? std::string("（空）") : area) + " mm² 不是正数");
    return reasons;
}

}  // namespace calc
