// Intermediate values for the calculation sheet, from the calculation's own operations.
#include "calc/SheetValues.h"

#include <functional>
#include <utility>

#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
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

namespace {

// While it lives the calculation reads the snapshot and the math library reports nothing.
class QuietSnapshotReading {
public:
    explicit QuietSnapshotReading(FormSnapshot& snapshot)
        : previousForm_(std::exchange(Frm1, &snapshot)),
          previousHook_(rt::SetMathErrorHook(nullptr))
    {
    }
    ~QuietSnapshotReading()
    {
        Frm1 = previousForm_;
        rt::SetMathErrorHook(previousHook_);
    }
    QuietSnapshotReading(const QuietSnapshotReading&) = delete;
    QuietSnapshotReading& operator=(const QuietSnapshotReading&) = delete;

private:
    FormBinding* previousForm_;
    rt::MathErrorHook previousHook_;
};

SheetValue Evaluate(std::string name, std::string symbol, std::string unit, const std::function<double()>& f)
{
    SheetValue v;
    v.name = std::move(name);
    v.symbol = std::move(symbol);
    v.unit = std::move(unit);
    try {
        v.value = f();
        v.known = true;
    } catch (const rt::Exception&) {
    } catch (const FormSnapshot::FieldNotRead&) {
    }
    return v;
}

constexpr int kNotInsulated = 1;
constexpr int kGas = 0;
constexpr int kSteam = 1;
constexpr double kSteamBand = 10.0;
constexpr double kSteamLimit = 22.0;
const char* const kAbsolute = "MPa(绝压)";

}  // namespace

std::vector<SheetValue> IntermediateValues(FormSnapshot& snapshot)
{
    const QuietSnapshotReading reading(snapshot);
    Aear0 a;
    std::vector<SheetValue> values;
    values.push_back(Evaluate("总润湿面积", "Ar", "m²", [&] { return a.WettedArea(a); }));
    if (snapshot.ItemIndex("ComboBoxEx1") == kNotInsulated)
        values.push_back(Evaluate("容器外壁纠正系数", "F", "-", [&] { return a.CorrectionFactor(a); }));
    values.push_back(Evaluate("整定压力", "Pz", kAbsolute, [&] { return a.SetPressure(a); }));
    values.push_back(Evaluate("排放压力", "Pd", kAbsolute, [&] { return a.DischargePressure(a); }));
    values.push_back(Evaluate("背压（安全阀出口侧压力）", "Po", kAbsolute, [&] { return a.OutletPressure(); }));

    const int medium = snapshot.ItemIndex("ComboBoxEx5");
    if (medium == kGas) {
        const SheetValue r = Evaluate("背压比", "r", "-", [&] { return a.BackPressureRatio(a); });
        const SheetValue rc = Evaluate("临界压力比", "rc", "-", [&] { return a.CriticalPressureRatio(a); });
        values.push_back(r);
        values.push_back(rc);
        SheetValue regime;
        regime.name = "流动状态";
        // The same test the nozzle area makes: a not-a-number leaves the regime unknown.
        const bool comparable = r.known && rc.known && r.value == r.value && rc.value == rc.value;
        if (comparable) {
            regime.known = true;
            regime.text = r.value > rc.value ? "亚临界流动 (r > rc)" : "临界流动 (r ≤ rc)";
        }
        values.push_back(regime);
        values.push_back(Evaluate("气体特性系数", "C", "-", [&] { return a.CriticalCoefficient(a); }));
        if (comparable && r.value > rc.value)
            values.push_back(Evaluate("亚临界流动修正系数", "Ksub", "-", [&] { return a.SubcriticalFactor(a); }));
    }
    if (medium == kSteam) {
        const SheetValue ps = Evaluate("蒸汽排放压力", "Ps", kAbsolute, [&] { return a.SteamReliefPressure(a); });
        values.push_back(ps);
        if (ps.known && ps.value > kSteamBand && ps.value <= kSteamLimit)
            values.push_back(Evaluate("高压蒸汽修正系数", "N", "-", [&] { return Aear0::SteamCorrection(ps.value); }));
    }
    return values;
}

namespace {

constexpr int kNotChosen = -1;
constexpr int kInsulated = 0;
constexpr int kLiquid = 2;
constexpr int kConicalSeat = 2;
constexpr double kDegreesPerRadian = 57.29577951308232;

std::string Pressure(const SheetValue& v) { return rt::FormatFloat("0.0000", v.value) + " MPa(绝压)"; }

}  // namespace

std::vector<std::string> CaseNotes(FormSnapshot& snapshot)
{
    const QuietSnapshotReading reading(snapshot);
    Aear0 a;
    std::vector<std::string> notes;
    const int insulation = snapshot.ItemIndex("ComboBoxEx1");
    const int medium = snapshot.ItemIndex("ComboBoxEx5");
    const int opening = snapshot.ItemIndex("ComboBoxEx4");

    if (insulation == kNotChosen)
        notes.emplace_back("未选择保温类型：安全泄放量未计算（结果框保留原内容），喷嘴面积中 W 按 0 计，"
                           "A、d 的 0.0000 不是计算结果。");
    if (snapshot.ItemIndex("ComboBoxEx2") == kNotChosen)
        notes.emplace_back("未选择压力设备类型：润湿面积 Ar 按 0 计，W、A、d 的 0.0000 不是计算结果。");
    if (insulation == kNotInsulated && snapshot.ItemIndex("ComboBoxEx3") == kNotChosen)
        notes.emplace_back("非保温设备未选择容器外壁纠正系数：F 按 0 计，W = 0，A、d 的 0.0000 不是计算结果。");
    if (medium == kNotChosen)
        notes.emplace_back("未选择介质类型：喷嘴面积 A 按 0 计，A、d 的 0.0000 不是计算结果。");
    if (opening == kNotChosen)
        notes.emplace_back("未选择安全阀开启方式：阀座喉径 d 按 0 计，其 0.0000 不是计算结果。");

    const SheetValue w = Evaluate("", "W", "", [&] {
        return insulation == kInsulated ? a.ReliefRateInsulated(a) : a.ReliefRateBare(a);
    });
    if (insulation != kNotChosen && w.known && w.value < 0)
        notes.emplace_back("安全泄放量 W < 0：排放温度 t 高于火焰温度 650 °C（完好保温的纠正系数在 t 高于 904.4 °C 时为负），"
                           "W、A、d 没有物理意义。");

    if (medium == kSteam) {
        const SheetValue ps = Evaluate("", "Ps", "", [&] { return a.SteamReliefPressure(a); });
        if (ps.known && ps.value > kSteamLimit)
            notes.emplace_back("蒸汽排放压力 Ps = " + Pressure(ps) + " 高于 22 MPa：水蒸气公式不适用，A、d 的 0.0000 不是计算结果。");
        notes.emplace_back("水蒸气的喷嘴面积除以气体绝热系数 k 而非流量系数 K：A 约为常用做法的 K/k 倍"
                           "（K = 0.65、k = 1.4 时约 0.46），偏小。");
    }
    if (medium == kGas || medium == kLiquid) {
        if (snapshot.texts["Edit8"].empty()) {
            notes.emplace_back("背压 Po 空着，按 0 MPa(绝压) 计算，不是大气压（排向大气应为 0.1）。");
        } else {
            const SheetValue po = Evaluate("", "Po", "", [&] { return a.OutletPressure(); });
            const SheetValue pd = Evaluate("", "Pd", "", [&] { return a.DischargePressure(a); });
            if (po.known && pd.known && po.value >= pd.value)
                notes.emplace_back("背压 Po = " + Pressure(po) + " 不低于排放压力 Pd = " + Pressure(pd) +
                                   "：安全阀无法排放，A、d 没有意义（NAN、INF 或除以零）。");
        }
    }
    if (opening == kConicalSeat) {
        const SheetValue phi = Evaluate("", "φ", "", [] { return detail::Number("Edit15"); });
        if (phi.known)
            notes.emplace_back("锥形密封面的半锥角 φ 按弧度计算：φ = " + snapshot.texts["Edit15"] + " rad，即 " +
                               rt::FormatFloat("0.00", phi.value * kDegreesPerRadian) +
                               "°。若本意是角度，结果错误（45° 应输入 0.7854）。");
    }
    return notes;
}

}  // namespace calc
