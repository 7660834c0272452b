// The error display and the math library's error box.
#include "app/Application.h"

#include <QFileInfo>
#include <QMessageBox>

#include "runtime/ErrorText.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString TApplication::WithPeriod(const QString& message)
{
    return QString::fromStdString(rt::WithPeriod(message.toStdString()));
}

void TApplication::HandleException(std::exception_ptr error)
{
    ShowException(QString::fromStdString(rt::ExceptionMessage(error)));
}

void TApplication::ShowException(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title_, WithPeriod(message), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::ShowMathError(const rt::MathError& error)
{
    if (!rt::IsShownToUser(error.kind))
        return;
    const QString caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(rt::MathErrorText(error)),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}
