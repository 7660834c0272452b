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
constexpr int kSignaturePadding = 8;  // room to sign by hand

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

QString WhenText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString Cell(const QString& text) { return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped()); }

QString Table(const QString& caption, const QStringList& header, const std::vector<QStringList>& rows,
              int cellPadding = 2)
{
    QString html = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"%2\" width=\"100%\"><tr>")
                       .arg(caption.toHtmlEscaped())
                       .arg(cellPadding);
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
const QString kNotesCaption = QStringLiteral("注意");
const QString kSignaturesCaption = QStringLiteral("签署");
const QStringList kSignatureRoles{QStringLiteral("设计"), QStringLiteral("校核"), QStringLiteral("审核")};

// The head's rows: project, tag and note, each only when set; a note keeps to one line.
std::vector<CalculationSheet::Row> HeadRows(const CalculationSheet& sheet)
{
    std::vector<CalculationSheet::Row> rows;
    const std::pair<QString, const QString*> head[] = {
        {QStringLiteral("项目名称"), &sheet.project}, {QStringLiteral("位号"), &sheet.tag}, {QStringLiteral("备注"), &sheet.note}};
    for (const auto& [caption, text] : head) {
        if (!text->trimmed().isEmpty())
            rows.emplace_back(caption, QString(*text).replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' '));
    }
    return rows;
}

}  // namespace

QString SheetBasis()
{
    return QStringLiteral("本程序的外部火灾工况计算方法（公式见《用户指南》第 6 节）；与常用做法不同：Pz、Pd 各加 0.1 MPa"
                          "（0.1 MPa 加两次，A 偏小），水蒸气面积除以绝热系数 k 而非流量系数 K（A 约为 K/k 倍），"
                          "亚临界气体公式在临界压力比处有跳跃，Ps > 22 MPa 时水蒸气面积为 0");
}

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
    QStringList lines{kTitle};
    for (const auto& [caption, text] : HeadRows(*this))
        lines << caption + u'\t' + text;
    lines << QStringLiteral("计算时间\t") + WhenText(when) << QStringLiteral("计算依据\t") + SheetBasis() << QString()
          << kSelectionsCaption;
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
    if (!notes.empty()) {
        lines << QString() << kNotesCaption;
        int number = 0;
        for (const QString& n : notes)
            lines << QStringLiteral("%1. %2").arg(++number).arg(n);
    }
    lines << QString() << kSignaturesCaption << QStringLiteral("职责\t姓名\t日期");
    for (const QString& role : kSignatureRoles)
        lines << role + QStringLiteral("\t\t");
    return lines.join(u'\n') + u'\n';
}

QString CalculationSheet::Html() const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                  "<style>h3 { margin-top: 8px; margin-bottom: 3px; }</style></head><body>"
                                  "<h2>%1</h2>")
                       .arg(kTitle);
    const std::vector<Row> head = HeadRows(*this);
    if (!head.empty()) {
        html += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
        for (const auto& [caption, text] : head)
            html += QStringLiteral("<tr><td><b>%1：</b></td>%2</tr>").arg(caption.toHtmlEscaped(), Cell(text));
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<p>计算时间：%1</p><p>计算依据：%2</p>").arg(WhenText(when), SheetBasis().toHtmlEscaped());
    html += Table(kSelectionsCaption, {QStringLiteral("项目"), QStringLiteral("选择")}, Pairs(selections));
    html += Table(kInputsCaption, {QStringLiteral("输入项"), QStringLiteral("数值")}, Pairs(inputs));
    html += Table(kIntermediatesCaption,
                  {QStringLiteral("名称"), QStringLiteral("符号"), QStringLiteral("数值"), QStringLiteral("单位")},
                  Intermediates(intermediates));
    html += Table(kResultsCaption, {QStringLiteral("结果"), QStringLiteral("数值")}, Pairs(results));
    if (!notes.empty()) {
        html += QStringLiteral("<h3>%1</h3><ol>").arg(kNotesCaption);
        for (const QString& n : notes)
            html += QStringLiteral("<li>%1</li>").arg(n.toHtmlEscaped());
        html += QStringLiteral("</ol>");
    }
    std::vector<QStringList> signatures;
    for (const QString& role : kSignatureRoles)
        signatures.push_back({role, QString(), QString()});
    html += Table(kSignaturesCaption, {QStringLiteral("职责"), QStringLiteral("姓名"), QStringLiteral("日期")}, signatures,
                  kSignaturePadding);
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
