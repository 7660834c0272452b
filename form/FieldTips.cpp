// Tips of the inputs and selections, and the filter that hands each to its control on first hover.
#include "form/FieldTips.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "calc/Formulas.h"

namespace form {

namespace {

const char* const kHalfWidth = "\n数字和小数点请用半角输入（全角不被接受）。";

// Each tip: symbol, unit and meaning; the cases that read it; its traps. The formulas are the
// method's own texts (calc/Formulas.h).
const std::vector<std::pair<std::string_view, std::string>>& Tips()
{
    static const std::vector<std::pair<std::string_view, std::string>> tips = [] {
        namespace f = calc::formula;
        const auto t = [](const calc::Formula& formula) { return std::string(formula.text); };
        return std::vector<std::pair<std::string_view, std::string>>{
            {"Edit1", "t — 排放温度 [℃]\n泄放时容器内介质的温度。\n用于：保温设备的泄放量 " + t(f::kWInsulated) +
                          "；\n非保温设备选“容器地面有完好保温”时的纠正系数 F。\n注意：t 高于 650 ℃ 时泄放量为负值，程序不提示。"},
            {"Edit2", "λ — 保温材料的导热系数 [W/(m·℃)]\n用于：保温设备的泄放量 W；非保温设备选“容器地面有完好保温”时的 F。"
                      "\n典型值 0.046（启动时已填）。"},
            {"Edit3", "δ — 保温厚度 [m]\n用于：保温设备的泄放量 W；非保温设备选“容器地面有完好保温”时的 F。\n典型值 0.04（启动时已填）。"
                      "\n注意：δ = 0 时报 “Floating point division by zero.”。"},
            {"Edit4", "q — 排放条件下汽化热 [kJ/kg]\n泄放条件下液体的汽化潜热。\n用于：选了保温类型就读取（泄放量 W，任何介质）。"
                      "\n注意：q = 0 时报 “Floating point division by zero.”。"},
            {"Edit5", "Do — 压力容器外径 [m]\n用于：选了容器类型就读取（润湿面积 Ar）。"},
            {"Edit6", "L — 压力容器总长 [m]\n用于：卧式容器的润湿面积：半球封头 " + t(f::kArHemispherical) + "，椭圆封头 " +
                          t(f::kArElliptical) + "。"},
            {"Edit7", "h — 压力容器内最高液位 [m]\n用于：立式容器的润湿面积 " + t(f::kArVertical) + "。"},
            {"Edit8", "Po — 安全阀出口侧压力（背压） [MPa，绝压]\n用于：气体（背压比 " + t(f::kR) +
                          "）和液体（Pd − Po）；水蒸气不用。"
                          "\n注意：这是绝对压力。空着按 0 MPa(绝压) 计，不是大气压：排向大气的液体请填 0.1。"
                          "\nPo 高于 Pd 时结果为 NAN。"},
            {"Edit9", "Pw — 设备最高操作压力 [MPa，表压]\n用于：每次计算（整定压力 Pz、排放压力 Pd）。"
                      "\n注意：Pw 是表压；Pz、Pd、Ps 是程序加了 0.1 MPa 的绝压，Pd 中 0.1 MPa 加了两次，"
                      "\n使喷嘴面积偏小（Pw = 1.0 MPa 的气体约 7 %）。"},
            {"Edit10", "K — 流量系数（额定排放系数） [–]\n用于：气体、液体的喷嘴面积；水蒸气不用。\n典型值 0.65。"
                       "\n注意：水蒸气面积公式除以的是绝热系数 k 而不是 K，结果约为常用做法的 K/k 倍（0.65/1.4 ≈ 0.46）。"},
            {"Edit11", "M — 气体分子量 [–]\n用于：每次计算都读取，任何介质（" + t(f::kS) + "）；水蒸气、液体也要填。"},
            {"Edit12", "Z — 气体在 Pm 时的压缩系数 [–]\n用于：每次计算都读取，任何介质；水蒸气、液体也要填。\n典型值 1。"},
            {"Edit13", "T — 进口处介质温度 [输入 ℃，计算中用 K = T + 273.15]\n用于：每次计算都读取，任何介质；水蒸气、液体也要填。"
                       "\n注意：低于 −273.15 ℃ 时结果为 NAN。"},
            {"Edit14", "k — 气体绝热系数 [–]\n用于：每次计算都读取，任何介质（临界压力比 rc）；气体的 C、Ksub；水蒸气的面积公式。"
                       "\n注意：k = 1 时报 “Floating point division by zero.”，液体也如此。典型值 1.4。"},
            {"Edit15", "φ — 锥形密封面的半锥角 [弧度 rad]\n用于：微启式锥面密封，" + t(f::kDConical) +
                           "。\n注意：按弧度计算！45° 应输入 0.7854（度数 × π/180）。"
                           "\n直接输入 45 时 sin 45 rad = 0.851 而不是 0.707，喉径约小 17 %，程序不提示。"},
            {"Edit16", "hv — 安全阀开启高度 [mm]\n用于：微启式平面密封 " + t(f::kDFlat) + " 和锥面密封。"},
            {"Edit17", "ρ — 入口处液体密度 [kg/m³]\n用于：液体，" + t(f::kALiquid) + "。"},
            {"ComboBoxEx1", "保温类型\n保温设备：" + t(f::kWInsulated) + "，需要 t、λ、δ、q。\n非保温设备：" + t(f::kWBare) +
                                "，需要外壁纠正系数 F 和 q。\n注意：未选择时不计算泄放量，喷嘴面积中 W 按 0 计，结果为 0.0000。"},
            {"ComboBoxEx2", "压力设备类型（润湿面积 Ar）\n半球封头卧式：" + t(f::kArHemispherical) + "；椭圆封头卧式：" +
                                t(f::kArElliptical) + "；立式：" + t(f::kArVertical) +
                                "。\n注意：未选择时 Ar = 0，各结果为 0.0000（不是真的为零）。"},
            {"ComboBoxEx3", "容器外壁纠正系数 F（仅非保温设备）\n地面上无保温 1.0；地面下有砂土覆盖 0.3；水喷淋 > 10 l/(min·m²) 0.6；"
                            "\n地面有完好保温 " + t(f::kFIntactInsulation) +
                                "（需要 t、λ、δ）。\n注意：非保温设备未选择时 F = 0，W = 0，结果为 0.0000。"},
            {"ComboBoxEx4", "安全阀开启方式（阀座喉径 d）\n全启式：" + t(f::kDFullLift) + "；微启式平面密封：" + t(f::kDFlat) +
                                "，需要 hv；\n微启式锥面密封：" + t(f::kDConical) +
                                "，需要 φ（弧度）和 hv。\n注意：未选择时 d = 0.0000。"},
            {"ComboBoxEx5", "介质类型（喷嘴面积 A）\n气体：需要 Po、K、M、Z、T、k；水蒸气：需要 k（不用 K、Po），Ps 高于 22 MPa 时 A = 0.0000；"
                            "\n液体：需要 Po、ρ、K。M、Z、T、k 对任何介质都读取。\n注意：未选择时 A = 0.0000。"},
        };
    }();
    return tips;
}

bool IsEdit(std::string_view name) { return name.substr(0, 4) == "Edit"; }

// Gives a control its tip just before its first tool-tip event is handled.
class TipOnHover : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTip().isEmpty())
                widget->setToolTip(FieldTip(widget->objectName().toStdString()));
        }
        return false;
    }
};

}  // namespace

QString FieldTip(std::string_view controlName)
{
    for (const auto& [name, tip] : Tips()) {
        if (controlName == name) {
            QString text = QString::fromStdString(tip);
            if (IsEdit(controlName))
                text += QString::fromUtf8(kHalfWidth);
            return text;
        }
    }
    return QString();
}

void InstallFieldTips(QWidget* clientArea)
{
    auto* filter = new TipOnHover(clientArea);
    for (QWidget* w : clientArea->findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr)
            && !FieldTip(w->objectName().toStdString()).isEmpty())
            w->installEventFilter(filter);
    }
}

}  // namespace form
