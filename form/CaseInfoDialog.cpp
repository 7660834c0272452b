// The case information dialog.
#include "form/CaseInfoDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace form {

CaseInfoDialog::CaseInfoDialog(const cases::Case& info, QWidget* parent)
    : QDialog(parent),
      project_(new QLineEdit(QString::fromStdString(info.project))),
      tag_(new QLineEdit(QString::fromStdString(info.tag))),
      note_(new QPlainTextEdit(QString::fromStdString(info.note)))
{
    setWindowTitle(QStringLiteral("算例信息"));
    project_->setObjectName(QStringLiteral("project"));
    tag_->setObjectName(QStringLiteral("tag"));
    note_->setObjectName(QStringLiteral("note"));
    note_->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("项目名称"), project_);
    layout->addRow(QStringLiteral("位号"), tag_);
    layout->addRow(QStringLiteral("备注"), note_);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, sizeHint().height());
}

void CaseInfoDialog::ApplyTo(cases::Case& info) const
{
    info.project = project_->text().toStdString();
    info.tag = tag_->text().toStdString();
    info.note = note_->toPlainText().toStdString();
}

}  // namespace form
