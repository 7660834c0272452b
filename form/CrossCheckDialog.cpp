// The comparison dialog.
#include "form/CrossCheckDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/Constants.h"
#include "calc/CrossCheckText.h"
#include "runtime/NumberText.h"

namespace form {

namespace {

using calc::units::kKiloPascalPerMegaPascal;

QString Q(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString Row(const QString& caption, const QString& ours, const QString& api)
{
    return QStringLiteral("<tr><td>%1</td><td align=right>%2</td><td align=right>%3</td></tr>").arg(caption, ours, api);
}

// API's relieving pressure in this program's unit, MPa absolute.
QString ApiPressure(const calc::CrossCheckResult& r)
{
    if (!r.pressureKnown)
        return QStringLiteral("—");
    return Q(rt::FormatFloat("0.0000", r.p1 / kKiloPascalPerMegaPascal)) + QStringLiteral("（P1）");
}

QString Figure(double value, bool known) { return known ? Q(rt::FormatFloat("0.0000", value)) : QStringLiteral("—"); }

}  // namespace

QString CrossCheckHtml(const CrossCheckView& view)
{
    const calc::CrossCheckResult& r = view.result;
    const calc::CrossCheckInput& in = view.crossCase.input;
    const bool gathered = view.crossCase.notApplicable.empty();
    QString html = QStringLiteral("<h3>对照计算（API 521 / API 520 / API 526）</h3>");
    // The case's one status first, as the corner, the sheet and the batch give it.
    html += QStringLiteral("<p><b>结论：%1</b>　%2</p>")
                .arg(QString::fromUtf8(calc::CaseStatusCaption(view.verdict.status)), Q(view.verdict.Reason()));
    html += QStringLiteral("<table border=1 cellspacing=0 cellpadding=3>"
                           "<tr><th></th><th>本程序</th><th>API 521 / 520 / 526</th></tr>");
    html += Row(QStringLiteral("安全泄放量 W（kg/h）"), view.shown[0].toHtmlEscaped(), Figure(r.wApi, r.heatKnown));
    html += Row(QStringLiteral("泄放压力（MPa，绝压）"),
                gathered ? Q(rt::FormatFloat("0.0000", in.reliefPressure)) + (in.medium == calc::CrossMedium::Steam
                                                                                  ? QStringLiteral("（Ps）")
                                                                                  : QStringLiteral("（Pd）"))
                         : QStringLiteral("—"),
                ApiPressure(r));
    html += Row(QStringLiteral("喷嘴面积 A（mm²）"), view.shown[2].toHtmlEscaped(), Figure(r.areaApi, r.applicable));
    html += Row(QStringLiteral("泄放能力 A·K ／ A_api·Kd（mm²）"), Figure(r.input.area * r.input.kRated, r.ratioKnown),
                Figure(r.areaApi * r.kd, r.applicable));
    html += Row(QStringLiteral("阀座喉径 d（mm）／API 526 孔口"), view.shown[3].toHtmlEscaped(),
                r.applicable ? Q(calc::CrossOrificeText(r)) : QStringLiteral("—"));
    html += QStringLiteral("</table>");

    const QString verdict = Q(calc::CrossCheckVerdictDetail(r));
    if (r.verdict == calc::CrossVerdict::Shortfall)
        html += QStringLiteral("<p style='color:#7a4a00; background:#fff3cd'><b>%1</b><br>%2</p>")
                    .arg(Q(calc::CrossCheckCornerText(r)), verdict);
    else
        html += QStringLiteral("<p><b>%1</b><br>%2</p>").arg(Q(calc::CrossVerdictText(r)), verdict);

    for (const std::string& note : view.waterNotes)
        html += QStringLiteral("<p style='color:#7a4a00'>%1</p>").arg(Q(note));

    const std::vector<calc::CrossStep> steps = calc::CrossCheckSteps(r);
    if (!steps.empty()) {
        html += QStringLiteral("<p><b>API 计算步骤</b>（每一步的公式、代入的数值和结果，可用计算器复核）</p>"
                               "<table border=1 cellspacing=0 cellpadding=2>"
                               "<tr><th>项目</th><th>公式</th><th>代入</th><th>结果</th></tr>");
        for (const calc::CrossStep& step : steps)
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=right>%4</td></tr>")
                        .arg(Q(step.name), Q(step.formula), Q(step.substituted), Q(step.value));
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<p><b>假设</b></p><ul>");
    for (const std::string& assumption : calc::CrossCheckAssumptions(r, view.drainageCredit, view.selection))
        html += QStringLiteral("<li>%1</li>").arg(Q(assumption));
    html += QStringLiteral("</ul>");
    return html;
}

QScrollArea* ScrollingPage(QLabel* page, const QString& name)
{
    page->setObjectName(name);
    page->setTextFormat(Qt::RichText);
    page->setWordWrap(true);
    page->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    return scroll;
}

CrossCheckDialog::CrossCheckDialog(QWidget* parent)
    : QDialog(parent), page_(new QLabel), drainage_(new QCheckBox(QStringLiteral("有充分的排液和消防措施（C1 = 43200）")))
{
    setWindowTitle(QStringLiteral("对照计算"));
    QScrollArea* scroll = ScrollingPage(page_, QStringLiteral("page"));
    drainage_->setObjectName(QStringLiteral("drainageCredit"));
    drainage_->setToolTip(QStringLiteral("API 521：有充分的排液和消防措施时热输入常数 C1 取 43200，否则 70900。随算例保存。"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* valve = buttons->addButton(QStringLiteral("选型…"), QDialogButtonBox::ActionRole);
    valve->setObjectName(QStringLiteral("openValveSelection"));
    connect(valve, &QPushButton::clicked, this, &CrossCheckDialog::valveSelectionRequested);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(drainage_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(drainage_, &QCheckBox::toggled, this, &CrossCheckDialog::drainageCreditChanged);
    resize(620, 560);
}

void CrossCheckDialog::SetView(const CrossCheckView& view)
{
    page_->setText(CrossCheckHtml(view));
    const QSignalBlocker blocker(drainage_);
    drainage_->setChecked(view.drainageCredit);
}

}  // namespace form
