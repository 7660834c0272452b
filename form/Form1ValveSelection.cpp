// The valve selection in the main form: worked out with the cross-check after every calculation
// that completes; "选型…" shows the suggestion and the checks of the case's chosen valve.
#include <QAction>

#include "calc/ValveSelectionForm.h"
#include "form/CrossCheckDialog.h"
#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/ValveDialog.h"
#include "sheet/Sheet.h"

void TFrm1::CreateValveSelection()
{
    valveAction_ = new QAction(QStringLiteral("选型…"), this);
    valveAction_->setEnabled(false);
    addAction(valveAction_);
    connect(valveAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowValveSelection(); }); });
}

void TFrm1::ClearValveSelection()
{
    lastValveView_.reset();
    valveAction_->setEnabled(false);
}

void TFrm1::UpdateValveSelection(const calc::CalculationValues& values)
{
    auto view = std::make_unique<form::ValveView>();
    view->input = calc::ValveSelectionInputOfForm(values);
    lastValveView_ = std::move(view);
    valveAction_->setEnabled(true);
    RefreshValveSelection();
}

// The selection with the case's cross-check (which follows the drainage option) and valve.
void TFrm1::RefreshValveSelection()
{
    if (!lastValveView_ || !lastCrossCheck_)
        return;
    lastValveView_->cross = lastCrossCheck_->result;
    lastValveView_->invalid = lastCrossCheck_->invalid;
    lastValveView_->input.invalid = !lastCrossCheck_->invalid.empty();
    const calc::ValveSelectionResult selection = form::ValveSelectionOfView(*lastValveView_, caseInfo_.valve);
    RefreshStatus(selection);
    if (lastSheet_)
        sheet::SetValveSelection(*lastSheet_, selection, lastValveView_->cross, caseInfo_.valve,
                                 lastCrossCheck_->verdict);
    if (valveDialog_ != nullptr)
        valveDialog_->SetView(*lastValveView_);
}

void TFrm1::SetValve(const cases::ValveTexts& valve)
{
    caseInfo_.valve = valve;
    UpdateCaption();
    RefreshCrossCheck();  // R takes the chosen valve's coefficient
}

void TFrm1::ShowValveSelection()
{
    if (!lastValveView_ || valveDialog_ != nullptr)
        return;
    form::ValveDialog dialog(this, *lastValveView_, caseInfo_.valve);
    dialog.setObjectName(QStringLiteral("ValveDialog"));
    valveDialog_ = &dialog;
    connect(&dialog, &form::ValveDialog::valveChanged, this,
            [this](const cases::ValveTexts& valve) { form::RunHandler([&] { SetValve(valve); }); });
    dialog.exec();
    valveDialog_ = nullptr;
}
