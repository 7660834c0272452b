// The case information dialog.
#include "form/CaseInfoDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "calc/Formulas.h"

namespace form {

CaseInfoDialog::CaseInfoDialog(const cases::Case& info, QWidget* parent)
    : QDialog(parent),
      project_(new QLineEdit(QString::fromStdString(info.project))),
      tag_(new QLineEdit(QString::fromStdString(info.tag))),
      docNo_(new QLineEdit(QString::fromStdString(info.docNo))),
      revision_(new QLineEdit(QString::fromStdString(info.revision))),
      designPressure_(new QLineEdit(QString::fromStdString(info.designPressure))),
      designProblem_(new QLabel),
      note_(new QPlainTextEdit(QString::fromStdString(info.note))),
      water_(new QCheckBox(QStringLiteral("液体为水（按 IAPWS-IF97 核对汽化热，给出饱和水蒸气物性）"))),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(QStringLiteral("算例信息"));
    // Each field is named by its case-file key.
    project_->setObjectName(QStringLiteral("project"));
    tag_->setObjectName(QStringLiteral("tag"));
    docNo_->setObjectName(QLatin1String(cases::kDetailKeys[0]));
    revision_->setObjectName(QLatin1String(cases::kDetailKeys[1]));
    designPressure_->setObjectName(QLatin1String(cases::kDetailKeys[cases::kDesignPressureDetail]));
    designPressure_->setPlaceholderText(QStringLiteral("未给出"));
    designPressure_->setToolTip(QStringLiteral("容器的设计压力，作为最高允许工作压力 MAWP（MPa，表压）。不影响本程序的计算结果；"
                                               "计算书据此列出压力基准并核对整定压力，API 对照计算取 %1 MPa。"
                                               "留空时以整定压力为 MAWP。随算例保存。")
                                    .arg(QString::fromUtf8(calc::formula::kApiFireP1.text.data(),
                                                           static_cast<qsizetype>(calc::formula::kApiFireP1.text.size()))));
    designProblem_->setObjectName(QStringLiteral("designPressureProblem"));
    designProblem_->setWordWrap(true);
    designProblem_->setStyleSheet(QStringLiteral("color: #a00000"));
    designProblem_->hide();
    note_->setObjectName(QStringLiteral("note"));
    note_->setTabChangesFocus(true);
    water_->setObjectName(QStringLiteral("water"));
    water_->setChecked(info.water);
    water_->setToolTip(QStringLiteral("介质为液体且液体是水时勾选：计算后将 q 与泄放压力 Pd 下水的汽化热比较，"
                                      "并给出对照计算 P1 下饱和水蒸气的 M、Z、T、k。水蒸气无需勾选。随算例保存。"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("项目名称"), project_);
    layout->addRow(QStringLiteral("位号"), tag_);
    layout->addRow(QStringLiteral("文件编号"), docNo_);
    layout->addRow(QStringLiteral("版次"), revision_);
    layout->addRow(QStringLiteral("设计压力(MPa表)"), designPressure_);
    layout->addRow(designProblem_);
    layout->addRow(QStringLiteral("备注"), note_);
    layout->addRow(water_);
    layout->addRow(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(designPressure_, &QLineEdit::textChanged, this, &CaseInfoDialog::CheckDesignPressure);
    CheckDesignPressure();
    resize(360, sizeHint().height());
}

void CaseInfoDialog::CheckDesignPressure()
{
    const auto problem = cases::DesignPressureProblem(designPressure_->text().toStdString());
    designProblem_->setText(problem ? QStringLiteral("设计压力") + QString::fromStdString(*problem) : QString());
    designProblem_->setVisible(problem.has_value());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!problem);
}

void CaseInfoDialog::ApplyTo(cases::Case& info) const
{
    info.project = project_->text().toStdString();
    info.tag = tag_->text().toStdString();
    info.docNo = docNo_->text().toStdString();
    info.revision = revision_->text().toStdString();
    info.note = note_->toPlainText().toStdString();
    info.water = water_->isChecked();
    // Only a usable design pressure: OK is not available with any other.
    if (!cases::DesignPressureProblem(designPressure_->text().toStdString()))
        info.designPressure = designPressure_->text().toStdString();
}

}  // namespace form
