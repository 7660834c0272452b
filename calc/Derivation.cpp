// The derivation lines of a calculation sheet, worked out by the calculation's own operations.
#include "calc/Derivation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "calc/Calculation.h"
#include "calc/Constants.h"
#include "calc/Formulas.h"
#include "calc/InputRules.h"
#include "calc/Saftvalve.h"
#include "calc/SelectionIndex.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"
#include "runtime/NumberText.h"
#include "runtime/Real.h"

namespace calc {

namespace {

// A formula's text, to substitute into.
std::string Text(const Formula& f) { return std::string(f.text); }

// The snapshot's texts and indices, recording every edit read.
class RecordingForm : public FormBinding {
public:
    explicit RecordingForm(FormSnapshot& snapshot) : snapshot_(snapshot) {}
    std::string EditText(std::string_view name) const override
    {
        snapshot_.editsRead.emplace(name);
        const auto it = snapshot_.texts.find(name);
        return it == snapshot_.texts.end() ? std::string() : it->second;
    }
    int ItemIndex(std::string_view name) const override { return snapshot_.ItemIndex(name); }
    void SetResultText(std::string_view, const std::string&) override {}

private:
    FormSnapshot& snapshot_;
};

using namespace selection;

using method::kSteamBand;
using method::kSteamLimit;
constexpr int kSignificantDigits = 7;
constexpr int kMaxDecimals = 15;

const std::string kAbsolute = " MPa（绝压）";
const std::string kUnknown = "—";

std::string General(const std::optional<double>& v) { return v ? DerivationNumber(*v) : kUnknown; }

// A number inside a formula: a negative one in brackets.
std::string Operand(const std::string& text)
{
    return !text.empty() && (text[0] == '-' || text[0] == '+') ? "(" + text + ")" : text;
}

class Deriver {
public:
    explicit Deriver(FormSnapshot& snapshot) : s_(snapshot), reading_(snapshot) {}

    std::vector<DerivationLine> Lines()
    {
        WettedArea();
        if (Index("ComboBoxEx1") == kBare)
            CorrectionFactor();
        ReliefRate();
        NozzleArea();
        ThroatDiameter();
        return std::move(lines_);
    }

private:
    int Index(const char* combo) const { return s_.ItemIndex(combo); }

    // The text of an edit as typed, blanks trimmed, bracketed when signed.
    std::string In(const char* edit) const
    {
        const auto it = s_.texts.find(edit);
        std::string text = it == s_.texts.end() ? std::string() : it->second;
        const auto first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
        return Operand(text);
    }

    void Add(std::string quantity, std::string formula, std::string value)
    {
        lines_.push_back({std::move(quantity), std::move(formula), std::move(value)});
    }

    void WettedArea()
    {
        const std::optional<double> ar = TryValue([&] { return a_.WettedArea(a_); });
        arText_ = General(ar);
        const std::string value = arText_ + " m²";
        switch (Index("ComboBoxEx2")) {
        case kHemispherical:
            Add("总润湿面积 Ar", Text(formula::kArHemispherical) + " = π × " + In("Edit5") + " × " + In("Edit6"), value);
            break;
        case kElliptical:
            Add("总润湿面积 Ar",
                Text(formula::kArElliptical) + " = π × " + In("Edit5") + " × (" + In("Edit6") + " + 0.3 × " + In("Edit5") + ")",
                value);
            break;
        case kVertical:
            Add("总润湿面积 Ar", Text(formula::kArVertical) + " = π × " + In("Edit5") + " × " + In("Edit7"), value);
            break;
        default:
            Add("总润湿面积 Ar", "未选择压力设备类型：Ar = 0", value);
        }
    }

    void CorrectionFactor()
    {
        const std::optional<double> f = TryValue([&] { return a_.CorrectionFactor(a_); });
        fText_ = Operand(General(f));
        static const char* const constants[] = {"F = 1.0（容器地面上无保温）", "F = 0.3（容器地面下有砂土覆盖）",
                                                "F = 0.6（>10 l/(min·m²) 的水喷淋装置）"};
        const int factor = Index("ComboBoxEx3");
        if (factor >= 0 && factor < kIntactInsulation)
            Add("外壁校正系数 F", constants[factor], fText_);
        else if (factor == kIntactInsulation)
            Add("外壁校正系数 F",
                Text(formula::kFIntactInsulation) + " = 0.0000042 × " + In("Edit2") + " × (904.4 − " + In("Edit1") + ") / " +
                    In("Edit3"),
                fText_);
        else
            Add("外壁校正系数 F", "未选择外壁校正系数：F = 0", fText_);
    }

    void ReliefRate()
    {
        const int insulation = Index("ComboBoxEx1");
        if (insulation == kInsulated) {
            const std::optional<double> w = TryValue([&] { return a_.ReliefRateInsulated(a_); });
            wText_ = Operand(General(w));
            Add("安全泄放量 W",
                Text(formula::kWInsulated) + " = " + arText_ + "^0.82 × 9.4 × (650 − " + In("Edit1") + ") × " +
                    In("Edit2") + " / (" + In("Edit3") + " × " + In("Edit4") + ")",
                General(w) + " kg/h");
        } else if (insulation == kBare) {
            const std::optional<double> w = TryValue([&] { return a_.ReliefRateBare(a_); });
            wText_ = Operand(General(w));
            Add("安全泄放量 W", Text(formula::kWBare) + " = 255000 × " + fText_ + " × " + arText_ + "^0.82 / " + In("Edit4"),
                General(w) + " kg/h");
        } else {
            wText_ = "0";
            Add("安全泄放量 W", "未选择保温类型：不计算 W（结果框保留原内容），喷嘴面积中按 W = 0 计", kUnknown);
        }
    }

    void SetAndDischargePressure(bool discharge)
    {
        const std::optional<double> pw = TryValue([&] { return a_.MaxOperatingPressure(); });
        const std::optional<double> pz = TryValue([&] { return a_.SetPressure(a_); });
        pzText_ = Operand(General(pz));
        const std::string w = In("Edit9");
        std::string formula = kUnknown;
        // The calculation's own band; a Pw read is a finite double.
        using Band = Aear0::PressureBand;
        if (pw) {
            switch (Aear0::SetPressureBand(*pw)) {
            case Band::Low:
                formula = Text(formula::kPzLow) + " = " + w + " + 0.18 + 0.1（Pw ≤ 1.8 MPa）";
                break;
            case Band::Middle:
                formula = Text(formula::kPzMiddle) + " = 1.1 × " + w + " + 0.1（1.8 < Pw ≤ 4.0 MPa）";
                break;
            case Band::High:
                formula = Text(formula::kPzHigh) + " = " + w + " + 0.4 + 0.1（4.0 < Pw < 8.0 MPa）";
                break;
            case Band::Top:
                formula = Text(formula::kPzTop) + " = 1.05 × " + w + " + 0.1（Pw ≥ 8.0 MPa）";
                break;
            }
        }
        Add("计算用整定压力 Pz", formula, General(pz) + kAbsolute);
        if (!discharge)
            return;
        const std::optional<double> pd = TryValue([&] { return a_.DischargePressure(a_); });
        pdText_ = Operand(General(pd));
        Add("排放压力 Pd", Text(formula::kPd) + " = 1.1 × " + pzText_ + " + 0.1", General(pd) + kAbsolute);
        const std::optional<double> po = TryValue([&] { return a_.OutletPressure(); });
        poText_ = Operand(General(po));
        const auto text = s_.texts.find("Edit8");
        if (text == s_.texts.end() || text->second.empty())
            Add("背压 Po", "留空，按 0 计（不是大气压）", "0" + kAbsolute);
        else
            Add("背压 Po", "输入值", General(po) + kAbsolute);
    }

    void Gas()
    {
        const std::optional<double> t = TryValue([&] { return a_.InletTemperature(); });
        Add("进口温度 T", "T = " + In("Edit13") + " + 273.15", General(t) + " K");
        const std::optional<double> s = TryValue([&] {
            const rt::Real z = a_.Compressibility();
            const rt::Real tk = a_.InletTemperature();
            const rt::Real m = a_.MolecularWeight();
            return rt::pow((z * tk / m).value(), method::kSquareRoot);
        });
        Add("系数 s", Text(formula::kS) + " = (" + In("Edit12") + " × " + Operand(General(t)) + " / " + In("Edit11") + ")^0.5",
            General(s));
        SetAndDischargePressure(true);
        const std::optional<double> r = TryValue([&] { return a_.BackPressureRatio(a_); });
        const std::optional<double> rc = TryValue([&] { return a_.CriticalPressureRatio(a_); });
        const std::string k = In("Edit14");
        Add("背压比 r", Text(formula::kR) + " = " + poText_ + " / " + pdText_, General(r));
        Add("临界压力比 rc", Text(formula::kRc) + " = (2 / (" + k + " + 1))^(" + k + " / (" + k + " − 1))",
            General(rc));
        const bool known = r && rc && !std::isnan(*r) && !std::isnan(*rc);
        const bool subcritical = known && *r > *rc;
        Add("流动状态", known ? (subcritical ? "r > rc" : "r ≤ rc") : kUnknown,
            known ? (subcritical ? "亚临界流动" : "临界流动") : kUnknown);
        const std::optional<double> c = TryValue([&] { return a_.CriticalCoefficient(a_); });
        Add("气体特性系数 C",
            Text(formula::kC) + " = 520 × (" + k + " × (2 / (" + k + " + 1))^((" + k +
                " + 1) / (" + k + " − 1)))^0.5",
            General(c));
        const std::string common = "13.16 × " + wText_ + " × " + Operand(General(s)) + " / (" + pdText_ + " × " + In("Edit10");
        if (subcritical) {
            const std::optional<double> ksub = TryValue([&] { return a_.SubcriticalFactor(a_); });
            const std::string rt = Operand(General(r));
            Add("亚临界流动修正系数 Ksub",
                Text(formula::kKsub) + " = (2 × " + k + " / (" + k + " − 1) × (" + rt + "^(2 / " +
                    k + ") − " + rt + "^((" + k + " + 1) / " + k + ")))^0.5",
                General(ksub));
            AddArea(Text(formula::kAGasSubcritical) + " = " + common + " × " + Operand(General(ksub)) + " × " +
                    Operand(General(c)) + ")");
        } else {
            AddArea(Text(formula::kAGasCritical) + " = " + common + " × " + Operand(General(c)) + ")");
        }
    }

    void Steam()
    {
        SetAndDischargePressure(false);
        const std::optional<double> ps = TryValue([&] { return a_.SteamReliefPressure(a_); });
        const std::string p = Operand(General(ps));
        Add("蒸汽排放压力 Ps", Text(formula::kPs) + " = 1.03 × " + pzText_ + " + 0.1", General(ps) + kAbsolute);
        const std::string k = In("Edit14");
        if (ps && *ps <= kSteamBand) {
            AddArea(Text(formula::kASteam) + " = " + wText_ + " / (5.25 × " + k + " × " + p + ")（Ps ≤ 10 MPa）");
        } else if (ps && *ps > kSteamBand && *ps <= kSteamLimit) {
            const std::optional<double> n = TryValue([&] { return Aear0::SteamCorrection(*ps); });
            Add("高压蒸汽修正系数 N",
                Text(formula::kN) + " = (229.2 × " + p + " − 7.315) / (190.6 × " + p + " − 6.895)",
                General(n));
            AddArea(Text(formula::kASteamHigh) + " = " + wText_ + " × " + Operand(General(n)) + " / (5.25 × " + k + " × " + p +
                    ")（10 < Ps ≤ 22 MPa）");
        } else {
            AddArea(ps ? "Ps > 22 MPa：水蒸气公式不适用，A = 0" : kUnknown);
        }
    }

    void Liquid()
    {
        SetAndDischargePressure(true);
        AddArea(Text(formula::kALiquid) + " = " + wText_ + " / (5.1 × " + In("Edit10") + " × (" + In("Edit17") +
                " × (" + pdText_ + " − " + poText_ + "))^0.5)");
    }

    void NozzleArea()
    {
        switch (Index("ComboBoxEx5")) {
        case kGas:
            Gas();
            break;
        case kSteam:
            Steam();
            break;
        case kLiquid:
            Liquid();
            break;
        default:
            AddArea("未选择介质类型：A = 0");
        }
    }

    void AddArea(const std::string& formula)
    {
        const std::optional<double> area = TryValue([&] { return a_.NozzleArea(a_); });
        aText_ = Operand(General(area));
        Add("喷嘴面积 A", formula, General(area) + " mm²");
    }

    void ThroatDiameter()
    {
        const std::optional<double> d = TryValue([&] { return a_.ThroatDiameter(a_); });
        const std::string value = General(d) + " mm";
        switch (Index("ComboBoxEx4")) {
        case kFullLift:
            Add("阀座喉径 d", Text(formula::kDFullLift) + " = (4 × " + aText_ + " / π)^0.5", value);
            break;
        case kFlatSeat:
            Add("阀座喉径 d", Text(formula::kDFlat) + " = " + aText_ + " / (" + In("Edit16") + " × π)", value);
            break;
        case kConicalSeat:
            Add("阀座喉径 d",
                Text(formula::kDConical) + " = " + aText_ + " / (sin " + In("Edit15") + " × " + In("Edit16") + " × π)（φ 按弧度）",
                value);
            break;
        default:
            Add("阀座喉径 d", "未选择安全阀开启方式：d = 0", value);
        }
    }

    FormSnapshot& s_;
    QuietReading reading_;
    Aear0 a_;
    std::vector<DerivationLine> lines_;
    std::string arText_, fText_ = "0", wText_ = "0", pzText_, pdText_, poText_ = "0", aText_ = "0";
};

}  // namespace

void RecordReads(FormSnapshot& snapshot)
{
    snapshot.editsRead.clear();
    RecordingForm form(snapshot);
    const QuietReading reading(form);
    try {
        RunCalculation();
    } catch (const rt::Exception&) {
    }
}

bool EntersResults(const FormSnapshot& snapshot, std::string_view edit)
{
    return rules::Uses([&snapshot](std::string_view combo) { return snapshot.ItemIndex(combo); }, edit);
}

std::vector<DerivationLine> Derivation(FormSnapshot& snapshot) { return Deriver(snapshot).Lines(); }

std::string DerivationNumber(double value)
{
    int decimals = kSignificantDigits - 1;
    if (std::isfinite(value) && value != 0.0 && std::fabs(value) < 1.0)
        decimals = kSignificantDigits + static_cast<int>(std::floor(-std::log10(std::fabs(value))));
    decimals = std::min(decimals, kMaxDecimals);
    std::string text = rt::FormatFloat("0." + std::string(static_cast<std::size_t>(decimals), '0'), value);
    const auto separator = text.find(rt::DecimalSeparator());
    if (separator == std::string::npos || text.find('E') != std::string::npos)
        return text;
    const auto last = text.find_last_not_of('0');
    text.erase(last == separator ? separator : last + 1);
    return text;
}

}  // namespace calc
