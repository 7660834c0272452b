// Plain-text, HTML and printed forms of the calculation sheet.
#include "form/CalculationSheet.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QTextDocument>

#include "runtime/NumberText.h"

namespace form {

namespace {

const QString kTitle = QStringLiteral("安全阀计算书");
const QString kUnknown = QStringLiteral("—");
constexpr int kPrintPointSize = 9;

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

QString WhenText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString Cell(const QString& text) { return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped()); }

QString Table(const QString& caption, const QStringList& header, const std::vector<QStringList>& rows)
{
    QString html = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>")
                       .arg(caption.toHtmlEscaped());
    for (const QString& h : header)
        html += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += Cell(cell);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

std::vector<QStringList> Pairs(const std::vector<CalculationSheet::Row>& rows)
{
    std::vector<QStringList> out;
    for (const auto& [caption, text] : rows)
        out.push_back({caption, text});
    return out;
}

std::vector<QStringList> Intermediates(const std::vector<calc::SheetValue>& values)
{
    std::vector<QStringList> out;
    for (const calc::SheetValue& v : values)
        out.push_back({Utf8(v.name), Utf8(v.symbol), SheetValueText(v), Utf8(v.unit)});
    return out;
}

// The first installed family that writes Simplified Chinese, else the application font's.
QString ChineseFamily()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return families.isEmpty() ? QString() : families.first();
}

const QString kSelectionsCaption = QStringLiteral("类型选择");
const QString kInputsCaption = QStringLiteral("输入数据");
const QString kIntermediatesCaption = QStringLiteral("中间计算值");
const QString kResultsCaption = QStringLiteral("计算结果");

}  // namespace

QString SheetValueText(const calc::SheetValue& value)
{
    if (!value.known)
        return kUnknown;
    if (!value.text.empty())
        return Utf8(value.text);
    return Utf8(rt::FormatFloat("0.000000", value.value));
}

QString CalculationSheet::PlainText() const
{
    QStringList lines{kTitle, QStringLiteral("计算时间\t") + WhenText(when), QString(), kSelectionsCaption};
    for (const auto& [caption, text] : selections)
        lines << caption + u'\t' + text;
    lines << QString() << kInputsCaption;
    for (const auto& [caption, text] : inputs)
        lines << caption + u'\t' + text;
    lines << QString() << kIntermediatesCaption;
    for (const QStringList& row : Intermediates(intermediates))
        lines << row.join(u'\t');
    lines << QString() << kResultsCaption;
    for (const auto& [caption, text] : results)
        lines << caption + u'\t' + text;
    return lines.join(u'\n') + u'\n';
}

QString CalculationSheet::Html() const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                  "<style>h3 { margin-top: 8px; margin-bottom: 3px; }</style></head><body>"
                                  "<h2>%1</h2><p>计算时间：%2</p>")
                       .arg(kTitle, WhenText(when));
    html += Table(kSelectionsCaption, {QStringLiteral("项目"), QStringLiteral("选择")}, Pairs(selections));
    html += Table(kInputsCaption, {QStringLiteral("输入项"), QStringLiteral("数值")}, Pairs(inputs));
    html += Table(kIntermediatesCaption,
                  {QStringLiteral("名称"), QStringLiteral("符号"), QStringLiteral("数值"), QStringLiteral("单位")},
                  Intermediates(intermediates));
    html += Table(kResultsCaption, {QStringLiteral("结果"), QStringLiteral("数值")}, Pairs(results));
    return html + QStringLiteral("</body></html>");
}

void CalculationSheet::Print(QPagedPaintDevice* device) const
{
    QTextDocument document;
    QFont font(ChineseFamily(), kPrintPointSize);
    document.setDefaultFont(font);
    document.setHtml(Html());
    document.print(device);
}

QMimeData* CalculationSheet::MimeData() const
{
    auto* data = new QMimeData;
    data->setText(PlainText());
    data->setHtml(Html());
    return data;
}

}  // namespace form
