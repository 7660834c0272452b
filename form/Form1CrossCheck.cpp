// The API cross-check in the main form: worked out after every calculation that completes, its
// line in the free corner (an amber warning on a shortfall, a neutral note when marginal or not
// compared), and "对照计算…" with both methods side by side and the case's drainage option.
#include <QAction>
#include <QLabel>

#include "calc/CrossCheckText.h"
#include "calc/WaterNotes.h"
#include "form/CrossCheckDialog.h"
#include "form/CrossCheckWarning.h"
#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "sheet/Sheet.h"

void TFrm1::CreateCrossCheck()
{
    crossWarning_ = new form::CrossCheckWarning(clientArea_);
    connect(crossWarning_, &form::CrossCheckWarning::clicked, this,
            [this] { form::RunHandler([this] { ShowCrossCheck(); }); });
    crossCheckAction_ = new QAction(QStringLiteral("对照计算…"), this);
    crossCheckAction_->setEnabled(false);
    addAction(crossCheckAction_);
    connect(crossCheckAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowCrossCheck(); }); });
}

void TFrm1::ClearCrossCheck()
{
    lastCrossCheck_.reset();
    crossCheckAction_->setEnabled(false);
    crossWarning_->Show({}, {});
    ClearValveSelection();
}

void TFrm1::UpdateCrossCheck(const calc::CalculationValues& values)
{
    auto view = std::make_unique<form::CrossCheckView>();
    view->crossCase = calc::CrossCheckCaseOfForm(values);
    int i = 0;
    for (const char* field : {"StaticText1", "StaticText2", "StaticText3", "StaticText4"})
        view->shown[i++] = results_.at(field)->text();
    lastCrossCheck_ = std::move(view);
    crossCheckAction_->setEnabled(true);
    RefreshCrossCheck();
}

// Runs the comparison with the case's drainage option and shows its warning (or none).
void TFrm1::RefreshCrossCheck()
{
    if (!lastCrossCheck_)
        return;
    form::CrossCheckView& view = *lastCrossCheck_;
    view.drainageCredit = caseInfo_.drainageCredit;
    view.crossCase.input.mawp = cases::DesignPressureValue(caseInfo_.designPressure).value_or(0.0);
    view.result = calc::CrossCheckOf(view.crossCase, view.drainageCredit);
    view.waterNotes = view.crossCase.notApplicable.empty() ? calc::WaterNotes(view.crossCase.input, caseInfo_.water)
                                                           : std::vector<std::string>{};
    // Two lines in the corner: the method, then the verdict (or why there is none).
    QString line = QString::fromStdString(calc::CrossCheckCornerText(view.result));
    if (const qsizetype colon = line.indexOf(u'：'); colon >= 0)
        line.insert(colon + 1, u'\n');
    crossWarning_->Show(line,
                        QString::fromStdString(calc::CrossCheckVerdictDetail(view.result)) +
                            QStringLiteral("\n（单击查看对照计算）"),
                        calc::CrossCheckIsWarning(view.result) ? form::CrossCheckWarning::Kind::Warning
                                                               : form::CrossCheckWarning::Kind::Note);
    if (lastSheet_)
        sheet::SetCrossCheck(*lastSheet_, view.result, view.drainageCredit);
    if (lastSheet_)
        sheet::SetWaterNotes(*lastSheet_, view.waterNotes);
    if (crossDialog_ != nullptr)
        crossDialog_->SetView(view);
    RefreshValveSelection();
}

void TFrm1::SetDrainageCredit(bool credit)
{
    caseInfo_.drainageCredit = credit;
    UpdateCaption();
    RefreshCrossCheck();
}

void TFrm1::ShowCrossCheck()
{
    if (!lastCrossCheck_ || crossDialog_ != nullptr)
        return;
    form::CrossCheckDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CrossCheckDialog"));
    crossDialog_ = &dialog;
    dialog.SetView(*lastCrossCheck_);
    connect(&dialog, &form::CrossCheckDialog::drainageCreditChanged, this,
            [this](bool credit) { form::RunHandler([&] { SetDrainageCredit(credit); }); });
    connect(&dialog, &form::CrossCheckDialog::valveSelectionRequested, this,
            [this] { form::RunHandler([this] { ShowValveSelection(); }); });
    dialog.exec();
    crossDialog_ = nullptr;
}
