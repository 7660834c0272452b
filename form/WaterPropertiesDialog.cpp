// The water and steam look-up.
#include "form/WaterPropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/Constants.h"
#include "calc/WaterNotes.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"

namespace form {

namespace {

namespace if97 = props::if97;

using calc::units::kCelsiusToKelvin;
const QString kMolarMass = QStringLiteral("18.015");

QString Text(const std::string& s) { return QString::fromStdString(s); }

struct Row {
    const char* name;
    const char* caption;
};

constexpr Row kRows[] = {
    {"tSat", "饱和温度 T_sat"},
    {"hf", "饱和水比焓 h_f"},
    {"hg", "饱和水蒸气比焓 h_g"},
    {"hfg", "汽化热 h_fg = h_g − h_f"},
    {"rhoF", "饱和水密度 ρ_f"},
    {"rhoG", "饱和水蒸气密度 ρ_g"},
    {"zG", "饱和水蒸气压缩因子 Z_g = p·v/(R·T)"},
    {"kG", "饱和水蒸气 k_g = cp/cv（实际气体）"},
    {"k0", "理想气体 k = cp°/cv°（填入 k 用此值）"},
};

}  // namespace

WaterPropertiesDialog::WaterPropertiesDialog(std::optional<double> pressure, const QString& symbol, bool water,
                                             QWidget* parent, std::optional<double> vapourPressure)
    : QDialog(parent),
      water_(water),
      pressure_(new QLineEdit),
      status_(new QLabel),
      fillQ_(new QPushButton(QStringLiteral("填入 q"))),
      fillVapour_(new QPushButton(QStringLiteral("填入 M、Z、T、k")))
{
    setWindowTitle(QStringLiteral("水和水蒸气物性（IAPWS-IF97）"));
    pressure_->setObjectName(QStringLiteral("pressure"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    fillQ_->setObjectName(QStringLiteral("fillQ"));
    fillVapour_->setObjectName(QStringLiteral("fillVapour"));
    fillQ_->setToolTip(QStringLiteral("把 h_fg 填入汽化热 q（如同键入）"));
    fillVapour_->setToolTip(QStringLiteral("把饱和水蒸气的 M = 18.015、Z_g、T_sat（°C）和理想气体 k 填入 M、Z、T、k（如同键入）；"
                                           "用于在“算例信息”中标为水的液体算例"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("压力 p（MPa，绝压）"), pressure_);
    auto* source = new QLabel(pressure ? QStringLiteral("默认为本算例的泄放压力 %1（q 应取此压力下的汽化热）").arg(symbol)
                                       : QStringLiteral("本算例的泄放压力无法由当前输入算出，请输入压力"));
    source->setObjectName(QStringLiteral("pressureSource"));
    source->setWordWrap(true);
    form->addRow(source);
    if (water && vapourPressure) {
        // The vapour basis of the comparison: its note gives M, Z, T, k at P1, so the fill does too.
        vapourState_ = if97::SaturationAtPressure(*vapourPressure);
        auto* vapourSource = new QLabel(
            vapourState_->Available()
                ? QStringLiteral("“填入 M、Z、T、k”取 API 对照的泄放压力 P1 = %1 MPa 下的饱和水蒸气（与对照说明一致）")
                      .arg(Text(calc::PressureText(*vapourPressure)))
                : Text(calc::SaturationUnavailable(*vapourState_, "P1")) + QStringLiteral("，饱和水蒸气的物性不能填入。"));
        vapourSource->setObjectName(QStringLiteral("vapourSource"));
        vapourSource->setWordWrap(true);
        form->addRow(vapourSource);
    }
    for (const Row& row : kRows) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromUtf8(row.name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values_[value->objectName()] = value;
        form->addRow(QString::fromUtf8(row.caption), value);
    }
    auto* note = new QLabel(QStringLiteral("适用范围：饱和线 0 ~ 350 °C（0.000611 ~ 16.529 MPa）。"));
    note->setWordWrap(true);

    auto* fills = new QHBoxLayout;
    fills->addWidget(fillQ_);
    fills->addWidget(fillVapour_);
    fills->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(note);
    layout->addLayout(fills);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pressure_, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(fillQ_, &QPushButton::clicked, this, [this] {
        if (state_.Available())
            emit fillLatentHeat(LatentHeatText());
    });
    connect(fillVapour_, &QPushButton::clicked, this, [this] {
        const if97::Saturation& vapour = vapourState_ ? *vapourState_ : state_;
        if (vapour.Available())
            emit fillVapour(kMolarMass, Text(calc::FillText(vapour.VapourCompressibility(), 4)),
                            Text(calc::FillText(vapour.T - kCelsiusToKelvin, 2)),
                            Text(calc::FillText(vapour.IdealGasHeatCapacityRatio(), 4)));
    });

    pressure_->setText(pressure ? Text(rt::FormatFloat("0.0000", *pressure)) : QString());
    Update();
}

QString WaterPropertiesDialog::LatentHeatText() const
{
    return state_.Available() ? Text(calc::FillText(state_.LatentHeat(), 1)) : QString();
}

void WaterPropertiesDialog::Update()
{
    state_ = {};
    QString problem;
    const std::string text = pressure_->text().trimmed().toStdString();
    if (text.empty()) {
        problem = QStringLiteral("请输入压力。");
    } else {
        try {
            state_ = if97::SaturationAtPressure(rt::StrToFloat(text).ToNearestDouble());
            if (!state_.Available())
                problem = Text(calc::SaturationUnavailable(state_, "p")) + QStringLiteral("：不可用。");
        } catch (const rt::Exception&) {
            problem = QStringLiteral("“%1”不是数。").arg(pressure_->text());
        }
    }
    status_->setText(problem);
    const bool ok = state_.Available();
    fillQ_->setEnabled(ok);
    fillVapour_->setEnabled(water_ && (vapourState_ ? vapourState_->Available() : ok));
    if (!ok) {
        for (const auto& [name, label] : values_)
            label->setText(QStringLiteral("—"));
        return;
    }
    auto show = [this](const char* name, const std::string& value) {
        values_.at(QString::fromUtf8(name))->setText(Text(value));
    };
    show("tSat", calc::FillText(state_.T - kCelsiusToKelvin, 2) + " °C（" + calc::FillText(state_.T, 2) + " K）");
    show("hf", calc::FillText(state_.liquid.h, 1) + " kJ/kg");
    show("hg", calc::FillText(state_.vapour.h, 1) + " kJ/kg");
    show("hfg", calc::FillText(state_.LatentHeat(), 1) + " kJ/kg");
    show("rhoF", calc::FillText(1.0 / state_.liquid.v, 2) + " kg/m³");
    show("rhoG", calc::FillText(1.0 / state_.vapour.v, 4) + " kg/m³");
    show("zG", calc::FillText(state_.VapourCompressibility(), 4));
    show("kG", calc::FillText(state_.VapourHeatCapacityRatio(), 4));
    show("k0", calc::FillText(state_.IdealGasHeatCapacityRatio(), 4));
}

}  // namespace form
