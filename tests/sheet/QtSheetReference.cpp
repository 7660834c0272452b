// The Qt code that built the calculation sheet's content and wrote its text and HTML, kept as
// the reference for the document without Qt (see QtSheetReference.h).
#include "tests/sheet/QtSheetReference.h"

#include <QDataStream>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "calc/Constants.h"
#include "calc/CrossCheckText.h"
#include "calc/Derivation.h"
#include "calc/SelectionIndex.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelectionText.h"
#include "calc/WaterNotes.h"
#include "cases/CaseKeys.h"
#include "cases/SystemText.h"
#include "runtime/NumberText.h"

namespace reference {

using namespace sheet;

// Declarations the parts below share.
QString StatusLine(const Sheet& sheet);
Section SignatureSection();
QString TitleOf(const Sheet& sheet);
QString ProgramLine();
void SetCrossCheck(Sheet& sheet, const calc::CrossCheckResult& r, bool drainageCredit);
void SetCrossCheckAssumptions(Sheet& sheet, const calc::CrossCheckResult& r, const calc::ValveSelectionResult& selection);
void SetWaterNotes(Sheet& sheet, const std::vector<std::string>& notes);
void SetValveSelection(Sheet& sheet, const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                       const cases::ValveTexts& valve, const calc::CaseVerdict& verdict);
void SetPressureBasis(Sheet& sheet, const std::string& designPressure);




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

}  // namespace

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



// SheetCrossCheck.cpp


namespace {


const QString kWarningStart = QStringLiteral("对照 API");

// Under the steps: the verdict in full, then the assumptions (on the chosen valve when given).
QString CrossCheckNotes(const calc::CrossCheckResult& r, bool drainageCredit, const calc::ValveSelectionResult* selection)
{
    QString notes = Utf8(calc::CrossCheckVerdictDetail(r)) + QStringLiteral("假设：");
    const std::vector<std::string> assumptions = selection != nullptr
                                                     ? calc::CrossCheckAssumptions(r, drainageCredit, *selection)
                                                     : calc::CrossCheckAssumptions(r, drainageCredit);
    for (const std::string& assumption : assumptions)
        notes += Utf8(assumption);
    return notes;
}

}  // namespace

void SetCrossCheck(Sheet& sheet, const calc::CrossCheckResult& r, bool drainageCredit)
{
    const QString heading = QString::fromUtf8(kCrossCheckHeading);
    sheet.sections.erase(std::remove_if(sheet.sections.begin(), sheet.sections.end(),
                                        [&](const Section& s) { return s.heading == heading; }),
                         sheet.sections.end());
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) { return n.startsWith(kWarningStart); }),
                      sheet.notes.end());

    // Every API step as the derivation shows its own: the formula with the values substituted,
    // and the result, so that a checker can redo W_api, A_api and R from what is printed.
    Section& section =
        sheet.AddSection(heading, {QStringLiteral("项目"), QStringLiteral("公式与代入"), QStringLiteral("结果")});
    section.widths = {22, 56, 22};
    for (const calc::CrossStep& step : calc::CrossCheckSteps(r)) {
        QString formula = Utf8(step.formula);
        if (!step.substituted.empty())
            formula += (formula.isEmpty() ? QString() : QStringLiteral(" = ")) + Utf8(step.substituted);
        section.rows.push_back({Utf8(step.name), formula, Utf8(step.value)});
    }
    section.notes << CrossCheckNotes(r, drainageCredit, nullptr);

    // In 注意 one line when the capacity is smaller than API's; the causes go with the section.
    if (r.verdict == calc::CrossVerdict::Shortfall || r.verdict == calc::CrossVerdict::Marginal)
        sheet.notes << Utf8(calc::CrossCheckCornerText(r)) +
                           QStringLiteral("（R = %1），见“对照计算”。").arg(Utf8(calc::CrossRatio(r.ratio, true)));
}

void SetCrossCheckAssumptions(Sheet& sheet, const calc::CrossCheckResult& r, const calc::ValveSelectionResult& selection)
{
    const QString heading = QString::fromUtf8(kCrossCheckHeading);
    for (Section& s : sheet.sections)
        if (s.heading == heading)
            s.notes = QStringList{CrossCheckNotes(r, r.input.drainageCredit, &selection)};
}


// SheetWater.cpp


void SetWaterNotes(Sheet& sheet, const std::vector<std::string>& notes)
{
    const QString prefix = QString::fromUtf8(calc::kWaterNotePrefix);
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [&](const QString& n) { return n.startsWith(prefix); }),
                      sheet.notes.end());
    for (const std::string& note : notes)
        sheet.notes << QString::fromStdString(note);
}


// SheetPressure.cpp


namespace {

using calc::method::kAtmosphereAllowance;  // [MPa] this method's step from gauge to Pz
constexpr double kPercent = 100.0;
// Pressures compared as a checker reads them: a difference below this is none [MPa].
constexpr double kSamePressure = 1e-9;

QString N(double value) { return QString::fromStdString(calc::DerivationNumber(value)); }
QString Mpa(double value) { return N(value) + QStringLiteral(" MPa"); }
QString Percent(double fraction) { return QString::fromStdString(rt::FormatFloat("0.0", fraction * kPercent)) + QStringLiteral(" %"); }


}  // namespace

void SetPressureBasis(Sheet& sheet, const std::string& designPressure)
{
    const QString heading = QString::fromUtf8(kPressureHeading);
    auto found = std::find_if(sheet.sections.begin(), sheet.sections.end(),
                              [&](const Section& s) { return s.heading == heading; });
    if (found == sheet.sections.end())  // after the basis, before the cross-check that uses its P1
        found = sheet.sections.insert(sheet.sections.end(), Section{});
    Section& s = *found;
    s = Section{};
    s.heading = heading;
    const calc::MethodPressures& p = sheet.pressures;
    const std::optional<double> design = cases::DesignPressureValue(designPressure);
    const std::optional<double> pset =
        p.pz ? std::optional<double>(*p.pz - kAtmosphereAllowance) : std::nullopt;
    const QString symbol = p.steam ? QStringLiteral("Ps") : QStringLiteral("Pd");
    const QString factor = p.steam ? QStringLiteral("1.03") : QStringLiteral("1.1");  // Ps or Pd over Pz
    const QString basis = design ? QStringLiteral("MAWP") : QStringLiteral("Pset");
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) {
                                         return n.startsWith(QString::fromUtf8(kSetAboveDesignNote)) ||
                                                n.startsWith(QString::fromUtf8(kReliefAboveFireLimitNote));
                                     }),
                      sheet.notes.end());

    // One row: what the valve is set at, what the vessel allows, and where each method sizes it.
    // Pz, which the formulas take, beside the nameplate's gauge Pset, 0.1 MPa below it.
    s.header = {QStringLiteral("计算用整定压力 Pz（绝压）"), QStringLiteral("铭牌整定压力 Pset（表压）"),
                QStringLiteral("设计压力（MAWP，表压）"), QStringLiteral("本方法泄放压力 %1（绝压）").arg(symbol),
                QStringLiteral("API 对照泄放压力 P1（绝压）")};
    s.widths = {17, 17, 18, 24, 24};
    QString accumulation = kUnknown;
    if (p.relief && pset && *pset > 0)
        accumulation = Percent((*p.relief - kAtmosphereAllowance - *pset) / *pset);
    calc::CrossCheckInput in;
    in.pz = p.pz.value_or(0.0);
    in.mawp = design.value_or(0.0);
    s.rows.push_back({p.pz ? Mpa(*p.pz) : kUnknown, pset ? Mpa(*pset) : kUnknown, design ? Mpa(*design) : QStringLiteral("未给出"),
                      p.relief ? Mpa(*p.relief) + QStringLiteral("，超压 ") + accumulation : kUnknown,
                      p.pz ? Mpa(calc::FireRelievingPressure(in)) + QStringLiteral("，超压 21 %") : kUnknown});
    if (p.pz)
        s.notes << QStringLiteral("Pset = Pz − 0.1 = %1 − 0.1；%2 = %3·Pz + 0.1 = %3 × %1 + 0.1，超压 (%2 − 0.1 − Pset)/Pset；"
                                  "P1 = 1.21·%4 + 0.101325 = 1.21 × %5 + 0.101325，超压相对 %4%6。")
                       .arg(N(*p.pz), symbol, factor, basis, N(calc::FireMawp(in)),
                            design ? QString() : QStringLiteral("（未给出设计压力时取 Pset）"));

    if (!design || !pset)
        return;
    if (*pset > *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kSetAboveDesignNote) +
                           QStringLiteral("：Pset = %1（表压）> 设计压力 %2；整定压力不得高于设计压力（MAWP），"
                                          "请核对 Pw 和设计压力。")
                               .arg(Mpa(*pset), Mpa(*design));
    if (p.relief && *p.relief - kAtmosphereAllowance > calc::api::kFireAccumulation * *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kReliefAboveFireLimitNote) +
                           QStringLiteral("：%1 − 0.1 = %2（表压）> 1.21 × 设计压力 = %3，超出火灾工况允许的 21 % 超压，"
                                          "面积按过高的压力算出，偏小。")
                               .arg(symbol, Mpa(*p.relief - kAtmosphereAllowance), Mpa(calc::api::kFireAccumulation * *design));
}


// SheetValveSelection.cpp


namespace {


QString Figure(double value) { return QString::fromStdString(rt::FormatFloat("0.0000", value)); }

const QString kNoteStart = QStringLiteral("选型校核：");

void RemoveSection(Sheet& sheet, const QString& heading)
{
    sheet.sections.erase(std::remove_if(sheet.sections.begin(), sheet.sections.end(),
                                        [&](const Section& s) { return s.heading == heading; }),
                         sheet.sections.end());
}

// "A42Y-16C，DN50 × DN80，PN16": what the user wrote of the valve beside its numbers.
QString Identification(const cases::ValveTexts& v)
{
    QStringList parts;
    // Typed texts shown on one line, with what would reorder them (U+202E) as escapes.
    if (!v.model.empty())
        parts << IdentityText(Utf8(v.model));
    if (!v.dnIn.empty() || !v.dnOut.empty())
        parts << IdentityText(Utf8(v.dnIn)) + QStringLiteral(" × ") + IdentityText(Utf8(v.dnOut));
    if (!v.pn.empty())
        parts << IdentityText(Utf8(v.pn));
    return parts.join(QStringLiteral("，"));
}

// The front: the valve's data, then the case's status. Pset beside Pz, so that nobody reads a
// nameplate 0.1 MPa too high.
Section FrontSection(const FrontTexts& f, const calc::CaseVerdict& verdict, bool chosen)
{
    Section s;
    s.heading = QString::fromUtf8(kFrontHeading);
    s.header = {QStringLiteral("项目"), QStringLiteral("内容")};
    s.widths = {24, 76};
    s.rows.push_back({QStringLiteral("铭牌整定压力 Pset（表压）"),
                      f.pset == kUnknown ? kUnknown
                                         : f.pset + QStringLiteral(" MPa（= Pz − 0.1；计算用整定压力 Pz（绝压）= ") + f.pz +
                                               QStringLiteral(" MPa）")});
    if (!f.design.isEmpty())
        s.rows.push_back({QStringLiteral("设计压力（表压）"), f.design + QStringLiteral(" MPa")});
    s.rows.push_back({QStringLiteral("所需 A·K（两种方法取大者）"),
                      f.required.isEmpty() ? f.governing
                                           : QStringLiteral("max(P_m, P_api) = ") + f.required + QStringLiteral(" mm²，") + f.governing});
    s.rows.push_back({f.lowLift ? QStringLiteral("建议（微启式）") : QStringLiteral("建议孔口"), f.suggestion});
    s.rows.push_back({QStringLiteral("所选阀门"), f.valve});
    if (chosen)
        s.rows.push_back({QStringLiteral("所选阀门校核"), f.valveVerdict});
    s.rows.push_back({QStringLiteral("本算例结论"), QString::fromUtf8(calc::CaseStatusCaption(verdict.status))});
    return s;
}

}  // namespace

FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid)
{
    FrontTexts f;
    // The calculation's own Pz and the selection's Pset = Pz − 0.1; Pz is 0 when none was worked out.
    const bool pzKnown = std::isfinite(r.pz) && r.pz != 0.0;
    f.pset = pzKnown ? N(r.pset) : kUnknown;
    f.pz = pzKnown ? N(r.pz) : kUnknown;
    if (cross.input.mawp > 0)
        f.design = N(cross.input.mawp);
    if (r.governing == calc::Governing::None) {
        f.governing = Utf8(calc::SuggestionText(r));
    } else {
        f.required = Figure(r.required);
        f.governing = QString::fromUtf8(calc::GoverningCaption(r.governing));
    }
    f.suggested = r.governing == calc::Governing::None ? QString()
                  : r.lowLift                          ? QStringLiteral("向制造厂选型")
                                                       : Utf8(calc::SuggestedLetter(r));
    // In a few words; the section "选型与校核" gives the suggestion with its figures.
    if (r.governing == calc::Governing::None)
        f.suggestion = kUnknown;
    else if (r.lowLift)
        f.suggestion = QStringLiteral("按所需面积向制造厂选型（A·K ≥ ") + Figure(r.required) + QStringLiteral(" mm²，d = ") +
                       Figure(r.d) + QStringLiteral(" mm）");
    else if (r.suggested == nullptr)
        f.suggestion = QStringLiteral(">T（超过最大孔口，需多个安全阀）");
    else
        f.suggestion = QString::fromLatin1(r.suggested->letter) + QStringLiteral("（有效面积 ") + Figure(r.suggested->area) +
                       QStringLiteral(" mm²）");
    f.lowLift = r.lowLift;

    if (!r.valve.chosen) {
        f.valve = QStringLiteral("未选阀门");
        return f;
    }
    QStringList parts;
    if (const QString id = Identification(valve); !id.isEmpty())
        parts << id;
    parts << QString::fromUtf8(calc::ValveTypeCaption(r.valve.type));
    if (r.valve.orifice != nullptr)
        parts << QStringLiteral("API 526 ") + QString::fromLatin1(r.valve.orifice->letter);
    if (r.valve.area > 0)
        parts << QStringLiteral("A_r = ") + Utf8(valve.area) + QStringLiteral(" mm²，K_r = ") + Utf8(valve.k);
    if (r.kbSource == calc::KbSource::Maker)
        parts << QStringLiteral("Kb = ") + N(r.valve.kb);
    f.valve = parts.join(QStringLiteral("，"));
    f.valveVerdict = invalid ? QStringLiteral("未校核（计算结果无效）") : Utf8(calc::VerdictText(r));
    return f;
}

void SetValveSelection(Sheet& sheet, const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                       const cases::ValveTexts& valve, const calc::CaseVerdict& verdict)
{
    RemoveSection(sheet, QString::fromUtf8(kFrontHeading));
    RemoveSection(sheet, QString::fromUtf8(kValveHeading));
    RemoveSection(sheet, QString::fromUtf8(kValveChecklistHeading));
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) { return n.startsWith(kNoteStart); }),
                      sheet.notes.end());
    sheet.verdict = verdict;
    sheet.sections.insert(sheet.sections.begin(),
                          FrontSection(FrontOf(r, cross, valve, !sheet.invalid.isEmpty()), verdict, r.valve.chosen));
    SetCrossCheckAssumptions(sheet, cross, r);

    Section& section = sheet.AddSection(QString::fromUtf8(kValveHeading), {QStringLiteral("项目"), QStringLiteral("内容及代入")});
    section.widths = {20, 80};
    for (const calc::ValveRow& row : calc::ValveRows(r, cross.areaApi, cross.kd)) {
        section.rows.push_back({Utf8(row.name), Utf8(row.text)});
        if (row.name == "所选阀门" && !Identification(valve).isEmpty())
            section.rows.push_back({QStringLiteral("型号、规格"), Identification(valve)});
    }
    const std::vector<std::string> notes = calc::ValveNotes(r);
    for (const std::string& note : notes)
        section.notes << Utf8(note) + QStringLiteral("。");

    Section& checklist = sheet.AddSection(QString::fromUtf8(kValveChecklistHeading),
                                          {QStringLiteral("须由校核人确认"), QStringLiteral("确认")});
    checklist.widths = {88, 12};
    for (const std::string& line : calc::ValveChecklist(r))
        checklist.rows.push_back({Utf8(line), QString()});

    // A failed capacity check goes into 注意 as well.
    for (const std::string& failure : calc::ValveFailures(r))
        sheet.notes << kNoteStart + Utf8(failure) + QStringLiteral("，见“选型与校核”。");
}


}  // namespace reference
