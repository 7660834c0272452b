// The help commands of the main form: "帮助" (F1) opens the user guide in its own non-modal
// window, "关于" shows the program's name, version, Qt version and licence. Neither reads or
// changes a control of the form.
#include <QAction>
#include <QMessageBox>

#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/HelpWindow.h"

void TFrm1::CreateHelpActions()
{
    helpAction_ = new QAction(QStringLiteral("帮助"), this);
    helpAction_->setShortcut(QKeySequence::HelpContents);
    helpAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(helpAction_);
    aboutAction_ = new QAction(QStringLiteral("关于"), this);
    connect(helpAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowHelp(); }); });
    connect(aboutAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowAbout(); }); });
}

// One help window per main form, made on first use and kept (with its place and find text)
// when closed; it closes with the main window.
form::HelpWindow* TFrm1::ShowHelp()
{
    if (helpWindow_ == nullptr)
        helpWindow_ = new form::HelpWindow(this);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
    return helpWindow_;
}

void TFrm1::ShowAbout()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于 安全阀计算软件"), form::AboutText(),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
