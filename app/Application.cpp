// The error display and the math library's error box.
#include "app/Application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

#include "form/MessageBoxes.h"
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

namespace {

// The error box, never taller than the screen: a message quoting a huge text (a pasted million
// characters) keeps its whole text but shows only what fits above the OK button, instead of
// opening a window hundreds of thousands of pixels tall.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& title, const QString& text)
        : QMessageBox(QMessageBox::Critical, title, form::BoxText(text), QMessageBox::Ok)
    {
        // Selectable text is laid out as a document, which for a huge text takes many seconds
        // on every resize; a plain label lays it out in a moment.
        if (text.size() > kSelectableCharacters)
            setTextInteractionFlags(Qt::NoTextInteraction);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes the box to its text
        const QScreen* screen = this->screen();
        if (screen != nullptr && height() > screen->availableGeometry().height())
            setFixedSize(width(), screen->availableGeometry().height());
    }

private:
    static constexpr int kSelectableCharacters = 10'000;
};

}  // namespace

void TApplication::ShowException(const QString& message)
{
    ErrorBox box(title_, WithPeriod(message));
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
