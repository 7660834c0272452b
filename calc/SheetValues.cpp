// The snapshot a calculation sheet is worked out from, its quiet reading, and the traps of a case.
#include "calc/SheetValues.h"

#include <functional>
#include <optional>
#include <utility>

#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
#include "calc/SelectionIndex.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"
#include "runtime/NumberText.h"

namespace calc {

std::string FormSnapshot::EditText(std::string_view name) const
{
    if (editsRead.find(name) == editsRead.end())
        throw FieldNotRead("the calculation did not read " + std::string(name));
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
}

int FormSnapshot::ItemIndex(std::string_view name) const
{
    const auto it = indices.find(name);
    return it == indices.end() ? -1 : it->second;
}

QuietReading::QuietReading(FormBinding& form)
    : previousForm_(std::exchange(Frm1, &form)), previousHook_(rt::SetMathErrorHook(nullptr))
{
}

QuietReading::~QuietReading()
{
    Frm1 = previousForm_;
    rt::SetMathErrorHook(previousHook_);
}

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
constexpr double kSteamLimit = 22.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

std::string Pressure(double v) { return rt::FormatFloat("0.0000", v) + " MPa（绝压）"; }

}  // namespace

MethodPressures MethodPressuresOf(FormSnapshot& snapshot)
{
    const QuietReading reading(snapshot);
    Aear0 a;
    MethodPressures p;
    p.steam = snapshot.ItemIndex("ComboBoxEx5") == kSteam;
    p.pz = TryValue([&] { return a.SetPressure(a); });
    p.relief = TryValue([&] { return p.steam ? a.SteamReliefPressure(a) : a.DischargePressure(a); });
    return p;
}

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
    if (insulation == kBare && snapshot.ItemIndex("ComboBoxEx3") == kNone)
        notes.emplace_back("非保温设备未选择外壁校正系数：F 按 0 计，W = 0，A、d 的 0.0000 不是计算结果。");
    if (medium == kNone)
        notes.emplace_back("未选择介质类型：喷嘴面积 A 按 0 计，A、d 的 0.0000 不是计算结果。");
    if (opening == kNone)
        notes.emplace_back("未选择安全阀开启方式：阀座喉径 d 按 0 计，其 0.0000 不是计算结果。");

    const std::optional<double> w =
        TryValue([&] { return insulation == kInsulated ? a.ReliefRateInsulated(a) : a.ReliefRateBare(a); });
    if (insulation != kNone && w && *w < 0)
        notes.emplace_back("安全泄放量 W < 0：排放温度 t 高于火焰温度 650 °C（完好保温的外壁校正系数在 t 高于 904.4 °C 时为负），"
                           "W、A、d 没有物理意义。");

    if (medium == kSteam) {
        const std::optional<double> ps = TryValue([&] { return a.SteamReliefPressure(a); });
        if (ps && *ps > kSteamLimit)
            notes.emplace_back("蒸汽排放压力 Ps = " + Pressure(*ps) + " 高于 22 MPa：水蒸气公式不适用，A、d 的 0.0000 不是计算结果。");
        notes.emplace_back("水蒸气的喷嘴面积除以绝热指数 k 而非额定泄放系数 K：A 约为常用做法的 K/k 倍"
                           "（K = 0.65、k = 1.4 时约 0.46），偏小。");
    }
    if (medium == kGas || medium == kLiquid) {
        if (snapshot.texts["Edit8"].empty()) {
            notes.emplace_back("背压 Po 留空，按 0 MPa（绝压）计算，不是大气压（排向大气应为 0.1）。");
        } else {
            const std::optional<double> po = TryValue([&] { return a.OutletPressure(); });
            const std::optional<double> pd = TryValue([&] { return a.DischargePressure(a); });
            if (po && pd && *po >= *pd)
                notes.emplace_back("背压 Po = " + Pressure(*po) + " 不低于排放压力 Pd = " + Pressure(*pd) +
                                   "：安全阀无法排放，A、d 没有意义（NAN、INF 或除以零）。");
        }
    }
    if (opening == kConicalSeat) {
        const std::optional<double> phi = TryValue([] { return detail::Number("Edit15"); });
        if (phi)
            notes.emplace_back("锥形密封面的半锥角 φ 按弧度计算：φ = " + snapshot.texts["Edit15"] + " rad，即 " +
                               rt::FormatFloat("0.00", *phi * kDegreesPerRadian) +
                               "°。若本意是角度，结果错误（45° 应输入 0.7854）。");
    }
    return notes;
}

std::vector<std::string> InvalidReasons(FormSnapshot& snapshot, const std::array<std::string, 4>& results)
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
    if (!w.empty() && w[0] == '-' && w != "-INF")
        reasons.emplace_back("安全泄放量 W = " + w + " kg/h 为负：排放温度 t（“排放温度(℃)”）高于火焰温度 650 °C");
    if (medium == kSteam) {
        const std::optional<double> ps = TryValue([&a] { return a.SteamReliefPressure(a); });
        if (ps && *ps > kSteamLimit)
            reasons.emplace_back("蒸汽排放压力 Ps = " + Pressure(*ps) +
                                 " 高于 22 MPa（“设备最高操作压力(Mpa表)”过高），喷嘴面积 A 未计算");
    }
    static const char* const kNames[] = {"安全泄放量 W", "总润湿面积 Ar", "喷嘴面积 A", "阀座喉径 d"};
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i] == "NAN" || results[i] == "INF" || results[i] == "-INF")
            reasons.push_back(std::string(kNames[i]) + " = " + results[i] + "：计算中数学库报错（如负数开方），见“注意”");
    if (reasons.empty() && medium != kNone && (area.empty() || area == "0.0000" || area[0] == '-'))
        reasons.push_back("喷嘴面积 A = " + (area.empty() ? std::string("（空）") : area) + " mm² 不是正数");
    return reasons;
}

}  // namespace calc
