// "水和水蒸气物性…" in the main form: the IAPWS-IF97 look-up at the case's relieving pressure, and
// its values put into the fields as if typed (each edit's change handler runs, the case becomes
// modified; the user's own retyping undoes it).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "calc/SelectionIndex.h"
#include "calc/WaterNotes.h"
#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/WaterPropertiesDialog.h"

void TFrm1::CreateWaterProperties()
{
    waterPropertiesAction_ = new QAction(QStringLiteral("水和水蒸气物性…"), this);
    waterPropertiesAction_->setObjectName(QStringLiteral("waterPropertiesAction"));
    addAction(waterPropertiesAction_);
    connect(waterPropertiesAction_, &QAction::triggered, this,
            [this] { form::RunHandler([this] { ShowWaterProperties(); }); });
}

bool TFrm1::IsWaterCase() const
{
    return combos_.at("ComboBoxEx5")->currentIndex() == calc::selection::kLiquid && caseInfo_.water;
}

void TFrm1::ShowWaterProperties()
{
    const bool steam = combos_.at("ComboBoxEx5")->currentIndex() == calc::selection::kSteam;
    const std::optional<double> p = calc::LatentHeatPressureOfForm(*this);
    // q at the pressure the area uses; the vapour at the cross-check's P1, as its note gives it.
    const std::optional<double> p1 = IsWaterCase()
        ? calc::VapourBasisPressureOfForm(*this, cases::DesignPressureValue(caseInfo_.designPressure).value_or(0.0))
        : std::nullopt;
    form::WaterPropertiesDialog dialog(p, steam ? QStringLiteral("Ps") : QStringLiteral("Pd"), IsWaterCase(), this, p1);
    dialog.setObjectName(QStringLiteral("WaterPropertiesDialog"));
    connect(&dialog, &form::WaterPropertiesDialog::fillLatentHeat, this,
            [this](const QString& q) { form::RunHandler([&] { edits_.at("Edit4")->setText(q); }); });
    connect(&dialog, &form::WaterPropertiesDialog::fillVapour, this,
            [this](const QString& m, const QString& z, const QString& t, const QString& k) {
                form::RunHandler([&] {
                    edits_.at("Edit11")->setText(m);
                    edits_.at("Edit12")->setText(z);
                    edits_.at("Edit13")->setText(t);
                    edits_.at("Edit14")->setText(k);
                });
            });
    dialog.exec();
}
