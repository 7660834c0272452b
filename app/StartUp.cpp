// Start-up in order: title, (no help file), form, show, message loop.
#include "app/StartUp.h"

#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/Application.h"
#include "form/Form1.h"
#include "form/FormColors.h"
#include "form/HandlerBoundary.h"
#include "form/MessageBoxes.h"
#include "runtime/ErrorText.h"
#include "runtime/MathLib.h"

void InstallErrorDisplays(TApplication& application)
{
    form::SetExceptionHandler([&application](std::exception_ptr e) { application.HandleException(e); });
    form::SetMessageCaption(application.Title());
    rt::SetMathErrorHook(&TApplication::ShowMathError);
}

bool InstallToolkitTranslation(TApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int RunMainWindow(TApplication& application, const QString& caseFile)
{
    try {
        application.SetTitle(QString::fromUtf8(rt::kApplicationTitle));
        InstallErrorDisplays(application);
        InstallToolkitTranslation(application);
        formcolors::UseLightPaletteUnderDarkSystem();
        const std::unique_ptr<TFrm1> mainForm = CreateFrm1();
        mainForm->show();
        // The case is opened from the running message loop, as a user's command would be: a box
        // shown before the loop runs would leave the toolkit unable to quit on the last window.
        if (!caseFile.isEmpty())
            QTimer::singleShot(0, mainForm.get(), [&mainForm, caseFile] { mainForm->OpenCase(caseFile); });
        application.exec();
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return 0;
}
