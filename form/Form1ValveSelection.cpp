// The valve selection in the main form: worked out with the cross-check after every calculation
// that completes; "选型…" shows the suggestion and the checks of the case's chosen valve.
#include <QAction>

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
