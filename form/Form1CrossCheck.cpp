// The API cross-check in the main form: worked out after every calculation that completes, its
// line in the free corner (an amber warning on a shortfall, a neutral note when marginal or not
// compared), and "对照计算…" with both methods side by side and the case's drainage option.
#include <QAction>
#include <QLabel>

#include "calc/CaseStatus.h"
#include "calc/CrossCheckText.h"
#include "form/CrossCheckDialog.h"
#include "form/CrossCheckWarning.h"
#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/ValveDialog.h"
#include "sheet/Sheet.h"

// Keeps the cross-check on screen in step with the last calculation and the case information.
// ShowReport builds fresh views from report_, then RefreshCrossCheck assesses them against the
// case and passes the outcome to the corner line, the sheet and any dialog that is open. Later
// changes to the information, such as the drainage credit, call RefreshCrossCheck alone, so
// nothing is calculated from the controls again. The action and the corner widget must be created
// here before ClearCrossCheck or ShowReport uses them.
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

// Dropping report_ and the views makes RefreshCrossCheck return at once, so a later change of the
// case information cannot bring back a sheet from the old numbers.
void TFrm1::ClearCrossCheck()
{
    report_.reset();
    lastCrossCheck_.reset();
    crossCheckAction_->setEnabled(false);
    crossWarning_->Show({}, {});
    ClearValveSelection();
}

// Needs report_ to be set already; it is dereferenced unchecked.
void TFrm1::ShowReport()
{
    auto view = std::make_unique<form::CrossCheckView>();
    view->crossCase = report_->crossCase;
    for (std::size_t i = 0; i < view->shown.size(); ++i)
        view->shown[i] = QString::fromStdString(report_->results[i]);
    view->invalid = report_->invalid;
    lastCrossCheck_ = std::move(view);
    crossCheckAction_->setEnabled(true);
    auto valveView = std::make_unique<form::ValveView>();
    valveView->input = report_->selectionInput;
    lastValveView_ = std::move(valveView);
    valveAction_->setEnabled(true);
    // Comes last because it does nothing until both views exist.
    RefreshCrossCheck();
}

// Starts from reportCase_, not from the controls: text typed after the calculation stays out of
// the sheet, while the case information is taken as it is now.
cases::Case TFrm1::ReportCase() const
{
    cases::Case c = reportCase_;
    CopyCaseInfo(caseInfo_, c);
    return c;
}

void TFrm1::RefreshCrossCheck()
{
    if (!report_ || !lastCrossCheck_ || !lastValveView_)
        return;
    const cases::Case c = ReportCase();
    // Assess updates the report in place, so it must run before the results are copied into the
    // views below.
    cases::Assess(*report_, c);
    form::CrossCheckView& view = *lastCrossCheck_;
    view.drainageCredit = c.drainageCredit;
    view.result = report_->crossCheck;
    view.waterNotes = report_->waterNotes;
    view.selection = report_->selection;
    view.verdict = report_->verdict;
    form::ValveView& valveView = *lastValveView_;
    valveView.cross = report_->crossCheck;
    valveView.invalid = report_->invalid;
    valveView.input.invalid = !report_->invalid.empty();
    ShowStatus();
    // Rebuilt whole on each refresh, so copying, printing and exporting give the same case as the
    // corner line.
    lastSheet_ = std::make_unique<sheet::Sheet>(sheet::SheetOfResult(c, *report_, reportWhen_));
    if (crossDialog_ != nullptr)
        crossDialog_->SetView(view);
    if (valveDialog_ != nullptr)
        valveDialog_->SetView(valveView);
}

// Relies on its caller for a non-null lastCrossCheck_. The outcome only points into the view,
// whose result and selection must therefore be filled in first.
void TFrm1::ShowStatus()
{
    const form::CrossCheckView& view = *lastCrossCheck_;
    const calc::CaseOutcome outcome{{}, view.invalid, &view.result, &view.selection};
    const calc::CaseCorner corner = calc::CaseCornerOf(view.verdict, outcome);
    crossWarning_->Show(QString::fromStdString(corner.line), QString::fromStdString(corner.tip),
                        corner.warning ? form::CrossCheckWarning::Kind::Warning : form::CrossCheckWarning::Kind::Note);
}

void TFrm1::SetDrainageCredit(bool credit)
{
    // Stored first, as both the caption's comparison and the refresh read caseInfo_.
    caseInfo_.drainageCredit = credit;
    UpdateCaption();
    RefreshCrossCheck();
}

void TFrm1::ShowCrossCheck()
{
    // A non-null crossDialog_ means the dialog is already open; a second request is ignored.
    if (!lastCrossCheck_ || crossDialog_ != nullptr)
        return;
    form::CrossCheckDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CrossCheckDialog"));
    crossDialog_ = &dialog;
    // Filled before the connections are made, so no signal sent during this first filling counts
    // as the user's choice.
    dialog.SetView(*lastCrossCheck_);
    connect(&dialog, &form::CrossCheckDialog::drainageCreditChanged, this,
            [this](bool credit) { form::RunHandler([&] { SetDrainageCredit(credit); }); });
    connect(&dialog, &form::CrossCheckDialog::valveSelectionRequested, this,
            [this] { form::RunHandler([this] { ShowValveSelection(); }); });
    dialog.exec();
    // The dialog ends with this scope, and RefreshCrossCheck must not find its address afterwards.
    crossDialog_ = nullptr;
}
