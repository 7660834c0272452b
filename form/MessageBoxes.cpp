// The form's message boxes.
#include "form/MessageBoxes.h"

#include <QLocale>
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
    QMessageBox box(QMessageBox::Critical, MessageCaption(), BoxText(text), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QString BoxText(const QString& text)
{
    if (text.size() <= kBoxCharacters)
        return text;
    // The start and the end (where a message says what is wrong with the text it quotes), each
    // cut between characters, and how much was left out between them.
    qsizetype head = kBoxCharacters / 2;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = text.size() - kBoxCharacters / 2;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QStringLiteral("…（此处省略 %1 个字符）…").arg(QLocale(QLocale::English).toString(tail - head))
           + text.mid(tail);
}

}  // namespace form
