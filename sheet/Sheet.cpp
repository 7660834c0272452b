// The content of a calculation sheet and its text and HTML forms.
#include "sheet/Sheet.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "calc/Derivation.h"
#include "calc/SelectionIndex.h"
#include "calc/SheetValues.h"
#include "cases/CaseReport.h"
#include "cases/SystemText.h"

namespace sheet {

namespace {

const QString kUnknown = QStringLiteral("—");
const QString kNotesCaption = QString::fromUtf8(kNotesHeading);
const QString kSignaturesCaption = QString::fromUtf8(kSignaturesHeading);
const QStringList kSignatureHeader{QStringLiteral("职责"), QStringLiteral("姓名"), QStringLiteral("签字"),
                                   QStringLiteral("日期")};
const QStringList kSignatureRoles{QStringLiteral("设计"), QStringLiteral("校核"), QStringLiteral("审核")};
constexpr int kSignaturePadding = 5;  // room to sign by hand

QString Utf8(const std::string& s) { return QString::fromStdString(s); }
QString WhenText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Each input as the sheet names it: quantity, symbol, unit; in the window's order.
struct InputName {
    const char* edit;
    const char* name;
    const char* symbol;
    const char* unit;
};
const InputName kInputs[] = {
    {"Edit1", "排放温度", "t", "°C"},
    {"Edit2", "保温材料导热系数", "λ", "W/(m·°C)"},
    {"Edit3", "保温层厚度", "δ", "m"},
    {"Edit4", "排放条件下汽化热", "q", "kJ/kg"},
    {"Edit5", "容器外径", "Do", "m"},
    {"Edit6", "容器总长", "L", "m"},
    {"Edit7", "容器内最高液位", "h", "m"},
    {"Edit9", "设备最高操作压力", "Pw", "MPa（表压）"},
    // GB/T 12241's term after the window's caption, once; "流量系数 K" on the rest of the sheet.
    {"Edit10", "流量系数", "K（额定排量系数）", "–"},
    {"Edit11", "气体分子量", "M", "kg/kmol"},
    {"Edit12", "压缩因子", "Z", "–"},
    {"Edit13", "进口处介质温度", "T", "°C"},
    {"Edit14", "绝热指数", "k", "–"},
    {"Edit15", "锥形密封面半锥角", "φ", "rad"},
    {"Edit16", "安全阀开启高度", "hv", "mm"},
    {"Edit8", "安全阀出口侧压力", "Po", "MPa（绝压）"},
    {"Edit17", "入口处液体密度", "ρ", "kg/m³"},
};

constexpr const char* kLatentHeatEdit = "Edit4";  // q

const char* const kSelectionNames[] = {"保温类型", "压力设备类型", "外壁校正系数", "安全阀开启方式", "介质类型"};
constexpr int kWallFactorSelection = 2;

struct ResultName {
    const char* name;
    const char* symbol;
    const char* unit;
};
const ResultName kResults[] = {
    {"安全泄放量", "W", "kg/h"}, {"总润湿面积", "Ar", "m²"}, {"喷嘴面积", "A", "mm²"}, {"阀座喉径", "d", "mm"}};

// The head's rows: project, tag, document number, revision and note, each only when set, and the
// time. Pages show the project, the tag, the document number, the revision and the time in their
// heads instead; one their head shortens is given here whole (the tag stands whole in the title),
// marked `shortenedInHeads`.
struct HeadRow {
    QString caption;
    QString text;
    bool shortenedInHeads = false;
};

std::vector<HeadRow> HeadRows(const Sheet& sheet, bool paged)
{
    std::vector<HeadRow> rows;
    const std::array<QString, 4> inHeads = HeadIdentityTexts(sheet);
    const std::tuple<QString, const QString*, const QString*> head[] = {
        {QStringLiteral("项目名称"), &sheet.project, &inHeads[0]},
        {QStringLiteral("位号"), &sheet.tag, nullptr},
        {QStringLiteral("文件编号"), &sheet.docNo, &inHeads[2]},
        {QStringLiteral("版次"), &sheet.revision, &inHeads[3]},
        {QStringLiteral("备注"), &sheet.note, nullptr}};
    for (const auto& [caption, text, inHead] : head) {
        const QString shown = IdentityText(*text);
        const bool shortened = inHead != nullptr && *inHead != shown;
        const bool inPageHeads = text == &sheet.tag || inHead != nullptr;
        if (!shown.isEmpty() && !(paged && inPageHeads && !shortened))
            rows.push_back({caption, shown, shortened});
    }
    if (!paged)
        rows.push_back({QStringLiteral("计算时间"), WhenText(sheet.when)});
    return rows;
}

// Width in units of half a Chinese character: what a text takes in a line of the head.
int DisplayUnits(const QString& text)
{
    int units = 0;
    for (const QChar c : text)
        units += c.isLowSurrogate() ? 0 : (c.unicode() >= 0x1100 ? 2 : 1);
    return units;
}

// A section's table: its header (once for each row placed across) and its rows, `across` to a line.
QString HtmlTable(const Section& s, int padding = 1)
{
    const int across = std::max(1, s.across);
    QString html = QStringLiteral("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"%2\" width=\"100%\"><thead><tr>")
                       .arg(s.emphasised ? 2 : 1)
                       .arg(padding);
    for (int copy = 0; copy < across; ++copy)
        for (int i = 0; i < s.header.size(); ++i) {
            const QString width = i < s.widths.size() ? QStringLiteral(" width=\"%1%\"").arg(s.widths[i] / across) : QString();
            html += QStringLiteral("<th bgcolor=\"#e8e8e8\"%1>%2</th>").arg(width, s.header[i].toHtmlEscaped());
        }
    html += QStringLiteral("</tr></thead>");
    for (std::size_t first = 0; first < s.rows.size(); first += across) {
        html += QStringLiteral("<tr>");
        for (std::size_t r = first; r < first + across; ++r)
            for (int i = 0; i < s.header.size(); ++i) {
                const QString cell = r < s.rows.size() && i < s.rows[r].size() ? s.rows[r][i] : QString();
                html += s.emphasised ? QStringLiteral("<td align=\"center\"><b>%1</b></td>").arg(cell.toHtmlEscaped())
                                     : QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
            }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The status line's colours on screen and paper: red for 无效 and 不合格, amber for 待定, 偏小 and
// 略小, green for 合格 and 有效.
struct StatusColours {
    const char* background;
    const char* text;
};
StatusColours ColoursOf(calc::CaseStatus status)
{
    switch (status) {
    case calc::CaseStatus::Invalid:
    case calc::CaseStatus::Fail: return {"#fde2e2", "#a00000"};
    case calc::CaseStatus::Pending:
    case calc::CaseStatus::Shortfall:
    case calc::CaseStatus::Marginal: return {"#fff3cd", "#7a4a00"};
    case calc::CaseStatus::Pass:
    case calc::CaseStatus::Valid: break;
    }
    return {"#e3f2e3", "#1e5a1e"};
}

// What follows "结论：无效。" and the like: the banner and its reasons for an invalid case, else
// the reasons, worst first.
QString StatusDetail(const Sheet& sheet)
{
    QStringList reasons;
    for (const std::string& reason : sheet.verdict.reasons)
        reasons << Utf8(reason);
    const QString joined = reasons.join(QStringLiteral("；"));
    if (sheet.verdict.status == calc::CaseStatus::Invalid)
        return QString::fromUtf8(kInvalidBanner) + (joined.isEmpty() ? QString() : QStringLiteral("：") + joined) + u'。';
    return joined.isEmpty() ? QString() : joined + u'。';
}

}  // namespace

QString StatusLine(const Sheet& sheet)
{
    return QString::fromUtf8(kStatusLead) + QString::fromUtf8(calc::CaseStatusCaption(sheet.verdict.status)) + u'。' +
           StatusDetail(sheet);
}

Section SignatureSection()
{
    Section s;
    s.heading = kSignaturesCaption;
    s.header = kSignatureHeader;
    s.widths = {16, 28, 28, 28};
    for (const QString& role : kSignatureRoles)
        s.rows.push_back({role, QString(), QString(), QString()});
    return s;
}

QString IdentityText(const QString& text)
{
    return QString::fromStdString(cases::Printable(text.simplified().toStdString(), std::string::npos));
}

std::array<QString, 4> HeadIdentityTexts(const Sheet& sheet)
{
    std::array<QString, 4> texts = {IdentityText(sheet.project), IdentityText(sheet.tag), IdentityText(sheet.docNo),
                                    IdentityText(sheet.revision)};
    // The share of each: the shortest whole, the rest an equal part of what is left.
    std::array<int, 4> units{};
    std::transform(texts.begin(), texts.end(), units.begin(), DisplayUnits);
    std::array<int, 4> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return units[a] < units[b]; });
    int left = kHeadTextUnits;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int share = left / static_cast<int>(order.size() - i);
        const int index = order[i];
        if (units[index] > share)
            texts[index] = ElidedMiddle(texts[index], [share](const QString& t) { return DisplayUnits(t) <= share; });
        left -= std::min(units[index], share);
    }
    return texts;
}

QString ElidedMiddleAt(const QString& text, qsizetype kept)
{
    qsizetype head = (2 * kept + 2) / 3;
    qsizetype tail = kept - head;
    // Neither part ends or starts inside a character written with two UTF-16 units.
    if (head > 0 && head < text.size() && text[head].isLowSurrogate())
        --head;
    qsizetype tailStart = text.size() - tail;
    if (tailStart > 0 && tailStart < text.size() && text[tailStart].isLowSurrogate())
        ++tailStart;
    return text.left(head) + QStringLiteral(" … ") + text.mid(tailStart);
}

QString TitleOf(const Sheet& sheet)
{
    const QString tag = IdentityText(sheet.tag);
    return tag.isEmpty() ? QString::fromUtf8(kTitle) : QString::fromUtf8(kTitle) + QStringLiteral("　位号 ") + tag;
}

QString ProgramLine() { return QStringLiteral("%1 %2").arg(QString::fromUtf8(kProgramName), QStringLiteral(SVC_VERSION)); }

Section& Sheet::AddSection(const QString& heading, const QStringList& header)
{
    Section& s = sections.emplace_back();
    s.heading = heading;
    s.header = header;
    return s;
}

const Section* Sheet::Find(const QString& heading) const
{
    for (const Section& s : sections)
        if (s.heading == heading)
            return &s;
    return nullptr;
}

QString Sheet::PlainText() const
{
    QStringList lines{TitleOf(*this), StatusLine(*this)};
    for (const HeadRow& row : HeadRows(*this, false))
        lines << row.caption + u'\t' + row.text;
    for (const Section& s : sections) {
        lines << QString() << s.heading << s.header.join(u'\t');
        for (const QStringList& row : s.rows)
            lines << row.join(u'\t');
        lines << s.notes;
    }
    if (!notes.isEmpty()) {
        lines << QString() << kNotesCaption;
        int number = 0;
        for (const QString& n : notes)
            lines << QStringLiteral("%1. %2").arg(++number).arg(n);
    }
    lines << QString() << kSignaturesCaption << kSignatureHeader.join(u'\t');
    for (const QString& role : kSignatureRoles)
        lines << role + QStringLiteral("\t\t\t");
    lines << QString() << ProgramLine();
    return lines.join(u'\n') + u'\n';
}

QString Sheet::Html(bool paged) const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                                  "<h2 align=\"center\">%1</h2>")
                       .arg(TitleOf(*this).toHtmlEscaped());
    const StatusColours colours = ColoursOf(verdict.status);
    html += QStringLiteral("<table border=\"2\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>"
                           "<td bgcolor=\"%1\"><font color=\"%2\"><b>%3%4。</b>%5</font></td></tr></table>")
                .arg(QString::fromLatin1(colours.background), QString::fromLatin1(colours.text), QString::fromUtf8(kStatusLead),
                     QString::fromUtf8(calc::CaseStatusCaption(verdict.status)), StatusDetail(*this).toHtmlEscaped());
    // On pages, a text their heads shorten follows as a paragraph, which may run on to the next
    // page: a row of a table taller than a page would be moved whole and leave a page empty.
    const std::vector<HeadRow> rows = HeadRows(*this, paged);
    html += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\">");
    for (const HeadRow& row : rows)
        if (!(paged && row.shortenedInHeads))
            html += QStringLiteral("<tr><td><b>%1：</b></td><td>%2</td></tr>").arg(row.caption.toHtmlEscaped(), row.text.toHtmlEscaped());
    html += QStringLiteral("</table>");
    for (const HeadRow& row : rows)
        if (paged && row.shortenedInHeads)
            html += QStringLiteral("<p><b>%1：</b>%2</p>").arg(row.caption.toHtmlEscaped(), row.text.toHtmlEscaped());
    for (const Section& s : sections) {
        html += QStringLiteral("<h3>%1</h3>").arg(s.heading.toHtmlEscaped()) + HtmlTable(s);
        for (const QString& n : s.notes)
            html += QStringLiteral("<p>%1</p>").arg(n.toHtmlEscaped());
    }
    if (!notes.isEmpty()) {
        html += QStringLiteral("<h3>%1</h3><ol>").arg(kNotesCaption);
        for (const QString& n : notes)
            html += QStringLiteral("<li>%1</li>").arg(n.toHtmlEscaped());
        html += QStringLiteral("</ol>");
    }
    html += QStringLiteral("<h3>%1</h3>").arg(kSignaturesCaption) + HtmlTable(SignatureSection(), kSignaturePadding);
    return html + QStringLiteral("</body></html>");
}

namespace {

// The text of an edit in the case.
const std::string& FieldText(const cases::Case& c, std::string_view edit)
{
    for (int i = 0; i < cases::kFieldCount; ++i)
        if (edit == cases::kFields[i].edit)
            return c.Field(i);
    throw std::out_of_range("no field " + std::string(edit));
}

constexpr QDataStream::Version kBytesVersion = QDataStream::Qt_6_0;

void Write(QDataStream& out, const std::optional<double>& value)
{
    out << value.has_value() << value.value_or(0.0);
}

void Read(QDataStream& in, std::optional<double>& value)
{
    bool known = false;
    double v = 0;
    in >> known >> v;
    value = known ? std::optional<double>(v) : std::nullopt;
}

void Write(QDataStream& out, const Section& s)
{
    out << s.heading << s.header << static_cast<quint32>(s.rows.size());
    for (const QStringList& row : s.rows)
        out << row;
    out << s.notes << s.emphasised << static_cast<qint32>(s.across) << s.widths;
}

void Read(QDataStream& in, Section& s)
{
    quint32 rows = 0;
    in >> s.heading >> s.header >> rows;
    s.rows.resize(rows);
    for (QStringList& row : s.rows)
        in >> row;
    qint32 across = 1;
    in >> s.notes >> s.emphasised >> across >> s.widths;
    s.across = across;
}

}  // namespace

QByteArray SheetBytes(const Sheet& sheet)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kBytesVersion);
    out << sheet.project << sheet.tag << sheet.note << sheet.docNo << sheet.revision << sheet.when;
    Write(out, sheet.pressures.pz);
    Write(out, sheet.pressures.relief);
    out << sheet.pressures.steam << sheet.invalid << static_cast<qint32>(sheet.verdict.status)
        << static_cast<quint32>(sheet.verdict.reasons.size());
    for (const std::string& reason : sheet.verdict.reasons)
        out << QByteArray::fromStdString(reason);
    out << static_cast<quint32>(sheet.sections.size());
    for (const Section& s : sheet.sections)
        Write(out, s);
    out << sheet.notes;
    return bytes;
}

Sheet SheetFromBytes(const QByteArray& bytes)
{
    Sheet sheet;
    QDataStream in(bytes);
    in.setVersion(kBytesVersion);
    in >> sheet.project >> sheet.tag >> sheet.note >> sheet.docNo >> sheet.revision >> sheet.when;
    Read(in, sheet.pressures.pz);
    Read(in, sheet.pressures.relief);
    qint32 status = 0;
    quint32 count = 0;
    in >> sheet.pressures.steam >> sheet.invalid >> status >> count;
    sheet.verdict.status = static_cast<calc::CaseStatus>(status);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray reason;
        in >> reason;
        sheet.verdict.reasons.push_back(reason.toStdString());
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        Read(in, sheet.sections.emplace_back());
    in >> sheet.notes;
    if (in.status() != QDataStream::Ok || !in.atEnd() || status < 0 || status >= calc::kCaseStatusCount)
        throw std::runtime_error("sheet bytes cut short or malformed");
    return sheet;
}

QMimeData* Sheet::MimeData() const
{
    auto* data = new QMimeData;
    data->setText(PlainText());
    data->setHtml(Html());
    return data;
}

Sheet SheetOfResult(const cases::Case& c, const cases::CaseReport& result, const QDateTime& when)
{
    Sheet sheet;
    sheet.project = Utf8(c.project);
    sheet.tag = Utf8(c.tag);
    sheet.note = Utf8(c.note);
    sheet.docNo = Utf8(c.docNo);
    sheet.revision = Utf8(c.revision);
    sheet.when = when;

    const cases::Case resolved = c.Resolved();
    const std::array<std::string, 4>& results = result.results;

    Section& res = sheet.AddSection(QString::fromUtf8(kResultsHeading), {});
    res.emphasised = true;
    res.rows.emplace_back();
    for (std::size_t i = 0; i < results.size(); ++i) {
        QString text = Utf8(results[i]);
        if (i == 0 && resolved.Selection(0) < 0)
            text = QStringLiteral("未计算（未选择保温类型）");
        res.header << QStringLiteral("%1 %2（%3）").arg(QString::fromUtf8(kResults[i].name), QString::fromUtf8(kResults[i].symbol),
                                                     QString::fromUtf8(kResults[i].unit));
        res.rows.back() << text;
    }
    res.notes << QString::fromUtf8(kResultsNote);

    Section& sel = sheet.AddSection(QString::fromUtf8(kSelectionsHeading), {QStringLiteral("项目"), QStringLiteral("选择")});
    sel.across = 2;
    sel.widths = {35, 65};
    for (int i = 0; i < cases::kSelectionCount; ++i) {
        const int index = resolved.Selection(i);
        // An insulated vessel has no use for the wall factor: not "unmade" but not applicable.
        const bool unused = i == kWallFactorSelection && resolved.Selection(0) == calc::selection::kInsulated;
        sel.rows.push_back({QString::fromUtf8(kSelectionNames[i]),
                            index >= 0 ? QString::fromUtf8(cases::kSelections[i].items[index])
                                       : (unused ? QStringLiteral("不适用") : QStringLiteral("未选择"))});
    }

    Section& in = sheet.AddSection(QString::fromUtf8(kInputsHeading), {QStringLiteral("输入项"), QStringLiteral("输入值"),
                                                                      QStringLiteral("单位"), QStringLiteral("说明")});
    in.across = 2;
    in.widths = {32, 14, 26, 28};
    for (const InputName& input : kInputs) {
        const std::size_t bit = cases::EditBit(input.edit);
        if (!result.editsRead.test(bit))
            continue;
        const QString text = Utf8(FieldText(resolved, input.edit));
        QString remark;
        if (!result.entersResults.test(bit))
            remark = QString::fromUtf8(kNotEntering);
        else if (text.isEmpty())
            remark = QString::fromUtf8(kBlankAsZero);
        else if (input.edit == std::string_view(kLatentHeatEdit) && !c.latentHeatNote.empty())
            remark = Utf8(c.latentHeatNote);  // q filled from IAPWS-IF97, with the pressure it was taken at
        in.rows.push_back({QString::fromUtf8(input.name) + u' ' + QString::fromUtf8(input.symbol), text,
                           QString::fromUtf8(input.unit), remark});
    }
    in.notes << QStringLiteral("标“%1”的输入项仍被读取：其中不是数的文字同样会使计算停止。").arg(QString::fromUtf8(kNotEntering));

    Section& derivation = sheet.AddSection(QString::fromUtf8(kDerivationHeading),
                                           {QStringLiteral("项目"), QStringLiteral("公式及代入"), QStringLiteral("结果")});
    derivation.widths = {17, 65, 18};
    for (const calc::DerivationLine& line : result.derivation)
        derivation.rows.push_back({Utf8(line.quantity), Utf8(line.formula), Utf8(line.value)});
    derivation.notes << QStringLiteral("代入值为上方的输入原文或结果；π = 3.141592654，x^0.5 为开平方，sin 按弧度；"
                                       "结果至少取七位有效数字，以便逐行复核。");

    Section& basis = sheet.AddSection(QString::fromUtf8(kBasisHeading),
                                      {QStringLiteral("项目"), QStringLiteral("依据"), QStringLiteral("本例与依据的差异")});
    basis.widths = {15, 44, 41};
    for (const calc::BasisRow& row : result.basis)
        basis.rows.push_back({Utf8(row.item), Utf8(row.source), Utf8(row.departure)});
    basis.notes << QStringLiteral("GB/T 150.1-2011《压力容器 第1部分：通用要求》，HG/T 20570《安全阀的设置和选用》；"
                                  "对照计算：API 521（第 7 版，2020）、API 520 Part I（第 10 版，2020）、API 526（第 7 版，2017）。");

    for (const std::string& note : result.notes)
        sheet.notes << Utf8(note);
    for (const std::string& reason : result.invalid)
        sheet.invalid << Utf8(reason);
    sheet.pressures = result.pressures;
    SetPressureBasis(sheet, c.designPressure);

    // The cross-check, the water notes, the selection and the case's one status, as the
    // calculation gave them.
    calc::CrossCheckResult cross = result.crossCheck;
    if (!result.completed)
        cross.reason = "计算未完成";
    SetCrossCheck(sheet, cross, c.drainageCredit);
    SetWaterNotes(sheet, result.waterNotes);
    if (result.completed)
        SetValveSelection(sheet, result.selection, result.crossCheck, c.valve, result.verdict);
    sheet.verdict = result.verdict;
    return sheet;
}


}  // namespace sheet
