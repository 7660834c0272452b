// The form's message boxes.
#include "form/MessageBoxes.h"

#include <QMessageBox>

namespace form {

namespace {
QString& Caption()
{
    static QString caption;
    return caption;
}
}  // namespace

void SetMessageCaption(const QString& caption) { Caption() = caption; }
QString MessageCaption() { return Caption(); }

void ShowError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, MessageCaption(), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace form
