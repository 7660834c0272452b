// Intermediate values for the calculation sheet, from the calculation's own operations.
#include "calc/SheetValues.h"

#include <functional>
#include <utility>

#include "calc/Saftvalve.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"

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

}  // namespace

std::vector<SheetValue> IntermediateValues(FormSnapshot& snapshot)
{
    const QuietSnapshotReading reading(snapshot);
    Aear0 a;
    std::vector<SheetValue> values;
    values.push_back(Evaluate("总润湿面积", "Ar", "m²", [&] { return a.WettedArea(a); }));
    if (snapshot.ItemIndex("ComboBoxEx1") == kNotInsulated)
        values.push_back(Evaluate("容器外壁纠正系数", "F", "-", [&] { return a.CorrectionFactor(a); }));
    values.push_back(Evaluate("安全阀整定压力", "Pz", "MPa", [&] { return a.SetPressure(a); }));
    values.push_back(Evaluate("安全阀排放压力", "Pd", "MPa", [&] { return a.DischargePressure(a); }));
    values.push_back(Evaluate("安全阀出口侧压力", "Po", "MPa", [&] { return a.OutletPressure(); }));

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
        const SheetValue ps = Evaluate("蒸汽排放压力", "Ps", "MPa", [&] { return a.SteamReliefPressure(a); });
        values.push_back(ps);
        if (ps.known && ps.value > kSteamBand && ps.value <= kSteamLimit)
            values.push_back(Evaluate("高压蒸汽修正系数", "N", "-", [&] { return Aear0::SteamCorrection(ps.value); }));
    }
    return values;
}

}  // namespace calc
