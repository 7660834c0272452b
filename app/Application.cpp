// The error display and the math library's error box.
#include "app/Application.h"

#include <QFileInfo>
#include <QMessageBox>

#include "runtime/Errors.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString TApplication::WithPeriod(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > QChar(u'.').unicode())
        return message + u'.';
    return message;
}

void TApplication::HandleException(std::exception_ptr error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const rt::Exception& e) {
        message = QString::fromStdString(e.Message());
    } catch (const std::exception& e) {
        message = QString::fromStdString(e.what());
    } catch (...) {
        // Not an exception class of the program: shown with an empty message.
    }
    ShowException(message);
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
