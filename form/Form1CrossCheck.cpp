// The API cross-check in the main form: worked out after every calculation that completes, its
// line in the free corner (an amber warning on a shortfall, a neutral note when marginal or not
// compared), and "对照计算…" with both methods side by side and the case's drainage option.
#include <QAction>
#include <QLabel>

#include "calc/CaseStatus.h"
#include "calc/CrossCheckText.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelection.h"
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
    std::array<std::string, 4> shown;
    int i = 0;
    for (const char* field : {"StaticText1", "StaticText2", "StaticText3", "StaticText4"}) {
        view->shown[i] = results_.at(field)->text();
        shown[i] = view->shown[i].toStdString();
        ++i;
    }
    view->invalid = calc::InvalidReasons(*this, shown);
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
    // R takes the chosen valve's coefficient: the gathered case itself keeps the K field.
    calc::CrossCheckCase crossCase = view.crossCase;
    crossCase.input.mawp = cases::DesignPressureValue(caseInfo_.designPressure).value_or(0.0);
    calc::UseChosenCoefficient(crossCase.input, cases::ValveChoiceOf(caseInfo_.valve));
    view.result = calc::CrossCheckOf(crossCase, view.drainageCredit);
    view.waterNotes = crossCase.notApplicable.empty() ? calc::WaterNotes(crossCase.input, caseInfo_.water)
                                                      : std::vector<std::string>{};
    if (lastSheet_)
        sheet::SetCrossCheck(*lastSheet_, view.result, view.drainageCredit);
    if (lastSheet_)
        sheet::SetWaterNotes(*lastSheet_, view.waterNotes);
    RefreshValveSelection();
}

// The one status: in the corner (two lines, the reasons on hover) and in the open comparison.
void TFrm1::RefreshStatus(const calc::ValveSelectionResult& selection)
{
    if (!lastCrossCheck_)
        return;
    form::CrossCheckView& view = *lastCrossCheck_;
    view.selection = selection;
    const calc::CaseOutcome outcome{{}, view.invalid, &view.result, &view.selection};
    view.verdict = calc::CaseVerdictOf(outcome);
    QString line = QString::fromStdString(calc::CaseCornerText(view.verdict, outcome));
    if (const qsizetype colon = line.indexOf(u'：'); colon >= 0)
        line.insert(colon + 1, u'\n');
    const std::string detail = view.verdict.status == calc::CaseStatus::Shortfall
                                       || view.verdict.status == calc::CaseStatus::Marginal
                                   ? calc::CrossCheckVerdictDetail(view.result)
                                   : "结论：" + std::string(calc::CaseStatusCaption(view.verdict.status)) + "。"
                                         + view.verdict.Reason() + "。";
    crossWarning_->Show(line, QString::fromStdString(detail) + QStringLiteral("\n（单击查看对照计算）"),
                        calc::CaseCornerIsWarning(view.verdict.status) ? form::CrossCheckWarning::Kind::Warning
                                                                       : form::CrossCheckWarning::Kind::Note);
    if (crossDialog_ != nullptr)
        crossDialog_->SetView(view);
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
