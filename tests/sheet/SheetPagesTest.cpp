// The calculation sheet on paper, read back from the PDF with pdftotext: one A4 page for an
// ordinary case of each medium, the program, version, tag and time at the head and "第 x 页 共 y
// 页" at the foot of every page, the derivation's values agreeing with the results, a sheet
// that grows (a section added by one call) breaking onto a second page with its table's header
// repeated and no heading left alone at the foot of a page, and the atomic PDF export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calc/WaterNotes.h"
#include "cases/HeadlessForm.h"
#include "runtime/NumberText.h"
#include "sheet/Fonts.h"
#include "sheet/PlantSheets.h"
#include "sheet/SheetPages.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"
#include "tests/support/PdfText.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using testing_support::ExpectedFamily;
using testing_support::PdfFontName;
using testing_support::PdfFonts;
using testing_support::PdfPages;
using testing_support::PrintTo;
using testing_support::Squeezed;

cases::Case CaseOf(const Selection& s, const Edits& edits, const std::string& tag)
{
    cases::Case c;
    c.project = "乙烯装置";
    c.tag = tag;
    const int indices[] = {s.insulation, s.vessel, s.factor, s.opening, s.medium};
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = indices[i];
    for (int i = 0; i < cases::kFieldCount; ++i) {
        const auto it = edits.find(cases::kFields[i].edit);
        c.fields[i] = it == edits.end() ? std::string(cases::kFields[i].startText) : it->second;
    }
    return c;
}

sheet::Sheet SheetOf(const cases::Case& c, cases::CaseReport* shown = nullptr)
{
    cases::HeadlessCalculator calculator;
    const cases::CaseReport result = calculator.Calculate(c);
    if (shown != nullptr)
        *shown = result;
    return sheet::SheetOfResult(c, result, QDateTime(QDate(2026, 5, 4), QTime(9, 30, 0)));
}

QStringList WrittenPages(const sheet::Sheet& s, const QTemporaryDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QString problem;
    EXPECT_TRUE(sheet::WriteSheetPdf(s, pdf, &problem)) << problem.toStdString();
    return PdfPages(pdf);
}

void ExpectHeadAndFootOnEveryPage(const QStringList& pages, const QString& tag)
{
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains(QStringLiteral("安全阀计算软件 ") + QStringLiteral(SVC_VERSION))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("项目：乙烯装置"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("位号：") + tag)) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("计算时间：2026-05-04 09:30:00"))) << "page " << i + 1;
        EXPECT_TRUE(Squeezed(page).contains(QStringLiteral("第%1页共%2页").arg(i + 1).arg(pages.size())))
            << "page " << i + 1 << ":\n" << page.toStdString();
    }
}

// A page's body lines: without the head (program, project, tag, time), the foot and blank lines.
QStringList BodyLines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(u'\n', Qt::SkipEmptyParts)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.contains(QStringLiteral("页 共")) || text.contains(QStringLiteral("安全阀计算软件"))
            || text.startsWith(QStringLiteral("项目：")) || text.startsWith(QStringLiteral("位号："))
            || text.startsWith(QStringLiteral("计算时间：")))
            continue;
        lines << text;
    }
    return lines;
}

// No page ends with a heading: the last line of each page's body is not one of them.
void ExpectNoPageEndsWithAHeading(const QStringList& pages)
{
    for (const QString& page : pages) {
        const QStringList lines = BodyLines(page);
        ASSERT_FALSE(lines.isEmpty());
        for (const char* heading : {"计算结果", "类型选择", "输入数据", "计算过程", "附加对照", "注意", "签署",
                                    "对照计算（API 521 / API 520 / API 526）", "选型与校核", "选型校核清单"})
            EXPECT_NE(lines.last(), QString::fromUtf8(heading)) << page.toStdString();
    }
}

struct MediumCase {
    const char* name;
    Selection selection;
    Edits edits;
    std::vector<std::string> expected;  // texts the page must hold
};

class SheetOnPaper : public ::testing::TestWithParam<MediumCase> {};

// With the basis, the cross-check and the selection an ordinary sheet takes two or three pages
// (four in the wider fallback family).
TEST_P(SheetOnPaper, AtMostThreeLegiblePagesWithHeadFootAndADerivationThatAgreesWithTheResults)
{
    const MediumCase& m = GetParam();
    cases::CaseReport result;
    const sheet::Sheet s = SheetOf(CaseOf(m.selection, m.edits, m.name), &result);
    ASSERT_EQ(result.error, "");
    // Droid Sans Fallback sets the same text on taller lines: one page more at most.
    const bool wideFamily = testing_support::ExpectedFamily() != QStringLiteral("WenQuanYi Micro Hei");
    EXPECT_LE(sheet::SheetPageCount(s), wideFamily ? 4 : 3);
    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    ASSERT_EQ(pages.size(), sheet::SheetPageCount(s));
    ExpectHeadAndFootOnEveryPage(pages, QString::fromUtf8(m.name));
    const QString text = pages.join(QString());
    for (const std::string& shown : result.results)
        EXPECT_TRUE(text.contains(QString::fromStdString(shown))) << shown;
    for (const std::string& expected : m.expected)
        EXPECT_TRUE(text.contains(QString::fromStdString(expected))) << expected << " missing in:\n" << text.toStdString();
    for (const char* part : {"计算结果", "类型选择", "输入数据", "计算过程", "签署", "签字"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;

    // Each of the four results equals the derivation's value of it to the window's four decimals.
    const sheet::Section* derivation = s.Find(QString::fromUtf8(sheet::kDerivationHeading));
    ASSERT_NE(derivation, nullptr);
    const std::pair<const char*, int> results[] = {{"安全泄放量 W", 0}, {"总润湿面积 Ar", 1}, {"喷嘴面积 A", 2}, {"阀座喉径 d", 3}};
    for (const auto& [quantity, index] : results) {
        for (const QStringList& row : derivation->rows)
            if (row[0] == QString::fromUtf8(quantity)) {
                const double derived = row[2].section(u' ', 0, 0).toDouble();
                EXPECT_EQ(QString::number(derived, 'f', 4).toStdString(), result.results[index]) << quantity;
            }
    }
}

// Values as the window shows them (docs/method.md's worked examples).
INSTANTIATE_TEST_SUITE_P(
    EveryMedium, SheetOnPaper,
    ::testing::Values(
        MediumCase{"V-101", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                   {"Ar = π·Do·L = π × 2 × 10", "临界流动", "留空，按 0 计", "53.1373", "注意"}},
        MediumCase{"D-301", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                   {"N = (229.2·Ps − 7.315)/(190.6·Ps − 6.895)", "不影响本例结果", "1.202985", "绝热指数 k", "注意"}},
        MediumCase{"E-201", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}}),
                   {"A = W/(5.1·K·(ρ·(Pd − Po))^0.5)", "180.6233", "不影响本例结果"}}),
    [](const ::testing::TestParamInfo<MediumCase>& info) {
        return QString::fromUtf8(info.param.name).remove(u'-').toStdString();
    });

TEST(SheetPages, ASectionAddedByOneCallBreaksOntoAnotherPageWithItsHeaderRepeated)
{
    sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
    sheet::Section& added = s.AddSection(QStringLiteral("附加对照"), {QStringLiteral("对照项"), QStringLiteral("公式"),
                                                                   QStringLiteral("数值")});
    for (int i = 1; i <= 40; ++i)
        added.rows.push_back({QStringLiteral("行 %1").arg(i), QStringLiteral("x = %1").arg(i), QString::number(i)});
    added.notes << QStringLiteral("附加说明");
    s.notes << QStringLiteral("附加注意事项");
    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    ASSERT_GE(pages.size(), 2);
    ExpectHeadAndFootOnEveryPage(pages, QStringLiteral("V-101"));
    // The section's last row under its header row again (the notes and signatures may follow
    // on a page of their own).
    qsizetype rowsEnd = pages.size() - 1;
    while (rowsEnd > 0 && !pages[rowsEnd].contains(QStringLiteral("行 40")))
        --rowsEnd;
    EXPECT_TRUE(pages[rowsEnd].contains(QStringLiteral("行 40")));
    EXPECT_GT(rowsEnd, 0) << "forty rows do not fit on the first page";
    EXPECT_TRUE(pages[rowsEnd].contains(QStringLiteral("对照项"))) << "the header row again on the page of the last row";
    EXPECT_TRUE(pages.last().contains(QStringLiteral("附加注意事项")));
    ExpectNoPageEndsWithAHeading(pages);
}

// The notes and the signatures close a sheet together, and no heading ends a page, wherever the
// page end falls: a section of 0 to 64 one-line rows (more than a page) pushes the closing part down past the foot
// of the first page and on. For each length, read back: the page with the signatures holds the
// notes' heading and every note, whole; no page ends with a heading; no text is drawn where the
// body's clip hides it (a heading moved to the next page was also drawn below this page's body); the sheet takes no more
// pages than its body needs with the closing part on one page (at most one more than without
// the notes); and some lengths did make the notes start a page, the case that would otherwise
// have parted them from the signatures.
TEST(SheetPages, TheNotesStayWithTheSignaturesWhereverThePageEnds)
{
    int notesStartAPage = 0;
    for (int filler = 0; filler <= 64; ++filler) {
        SCOPED_TRACE(filler);
        sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
        sheet::Section& added = s.AddSection(QStringLiteral("附加对照"), {QStringLiteral("对照项"), QStringLiteral("数值")});
        for (int i = 1; i <= filler; ++i)
            added.rows.push_back({QStringLiteral("行 %1").arg(i), QString::number(i)});
        s.notes << QStringLiteral("附加注意事项：本条较长，用来占去几行的位置，使注意与签署在各种分页位置上都经受检验；"
                                  "它与其他各条一起，应与签署栏同在一页，供校核人在签字前读到。");
        QTemporaryDir dir;
        const QStringList pages = WrittenPages(s, dir);
        ExpectNoPageEndsWithAHeading(pages);
        testing_support::ExpectEveryWordOnceInItsBand(testing_support::PdfWords(dir.filePath(QStringLiteral("sheet.pdf"))));
        int signed_ = -1;
        for (int p = 0; p < pages.size(); ++p)
            if (BodyLines(pages[p]).contains(QStringLiteral("签署")))
                signed_ = p;
        ASSERT_EQ(signed_, pages.size() - 1);
        const QStringList closing = BodyLines(pages[signed_]);
        EXPECT_TRUE(closing.contains(QStringLiteral("注意"))) << pages[signed_].toStdString();
        const QString page = Squeezed(pages[signed_]).remove(u'\n');
        for (const QString& note : s.notes)
            EXPECT_TRUE(page.contains(Squeezed(note))) << note.toStdString();
        if (closing.first() == QStringLiteral("注意"))
            ++notesStartAPage;
        sheet::Sheet withoutNotes = s;
        withoutNotes.notes.clear();
        EXPECT_LE(pages.size(), sheet::SheetPageCount(withoutNotes) + 1);
    }
    EXPECT_GT(notesStartAPage, 0);
}

// A table row is read across, so it is never broken between pages: a section of eight rows of
// three lines each (a first and a last mark in each row's long cell) is pushed down by 0 to 40
// one-line rows, so that page ends fall at every place in it. For each, the page with a row's
// first mark also has its last, no text is drawn where the body's clip hides it, and no page is
// left with its head and foot alone.
TEST(SheetPages, ATableRowIsNeverBrokenBetweenPages)
{
    for (int filler = 0; filler <= 40; filler += 2) {
        SCOPED_TRACE(filler);
        sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
        sheet::Section& pad = s.AddSection(QStringLiteral("附加填充"), {QStringLiteral("填充项"), QStringLiteral("数值")});
        for (int i = 1; i <= filler; ++i)
            pad.rows.push_back({QStringLiteral("填充 %1").arg(i), QString::number(i)});
        sheet::Section& tall = s.AddSection(QStringLiteral("附加长行"), {QStringLiteral("长行项"), QStringLiteral("说明")});
        tall.widths = {20, 80};
        for (int i = 1; i <= 8; ++i)
            tall.rows.push_back({QStringLiteral("长行 %1").arg(i),
                                 QStringLiteral("起%1号").arg(i) + QString(150, QChar(u'字')) + QStringLiteral("止%1号").arg(i)});
        QTemporaryDir dir;
        const QStringList pages = WrittenPages(s, dir);
        testing_support::ExpectEveryWordOnceInItsBand(testing_support::PdfWords(dir.filePath(QStringLiteral("sheet.pdf"))));
        for (int i = 1; i <= 8; ++i) {
            int first = -1, last = -1;
            for (int p = 0; p < pages.size(); ++p) {
                const QString page = Squeezed(pages[p]).remove(u'\n');
                if (page.contains(QStringLiteral("起%1号").arg(i)))
                    first = p;
                if (page.contains(QStringLiteral("止%1号").arg(i)))
                    last = p;
            }
            ASSERT_GE(first, 0) << "row " << i;
            EXPECT_EQ(first, last) << "row " << i << " broken between pages " << first + 1 << " and " << last + 1;
        }
        for (const QString& page : pages)
            EXPECT_FALSE(BodyLines(page).isEmpty()) << page.toStdString();
    }
}

// The front of the sheet and its status line, one case of each status it can have here. Expected
// values by hand: V-101 (kVessel, kGas) has A = 53.1373 mm², so P_m = A·K = 53.1373 × 0.65 =
// 34.5392 mm², which governs (A_api·Kd is smaller: R = 1.699); the smallest API 526 letter whose
// effective area × 0.975 covers it is D (70.9676 mm² × 0.975 = 69.19); Pw 1.0: Pz = 1.28 MPa,
// Pset = 1.18 MPa. A design pressure of 1.0 MPa is below Pset (a fail); steam with K left empty
// cannot be compared (pending); no opening type makes d = 0 (invalid).
struct FrontCase {
    const char* name;
    Selection selection;
    Edits edits;
    cases::ValveTexts valve;
    const char* designPressure;
    calc::CaseStatus status;
    const char* statusLine;            // the line under the title (its start)
    std::vector<std::string> rows;     // rows of the front, "item|content", in order (all of them)
};

class SheetFront : public ::testing::TestWithParam<FrontCase> {};

TEST_P(SheetFront, GivesTheValvesDataAndTheCasesOneStatusFirst)
{
    const FrontCase& f = GetParam();
    cases::Case c = CaseOf(f.selection, f.edits, "V-101");
    c.valve = f.valve;
    c.designPressure = f.designPressure;
    cases::CaseReport result;
    const sheet::Sheet s = SheetOf(c, &result);
    ASSERT_EQ(result.error, "");
    // The sheet reads the calculation's own status, reasons and all.
    EXPECT_EQ(s.verdict.status, result.verdict.status);
    EXPECT_EQ(s.verdict.reasons, result.verdict.reasons);
    EXPECT_EQ(s.verdict.status, f.status);
    EXPECT_TRUE(sheet::StatusLine(s).startsWith(QString::fromUtf8(f.statusLine))) << sheet::StatusLine(s).toStdString();
    EXPECT_EQ(s.PlainText().split(u'\n').at(1), sheet::StatusLine(s)) << "under the title";

    ASSERT_FALSE(s.sections.empty());
    const sheet::Section& front = s.sections.front();
    EXPECT_EQ(front.heading.toStdString(), sheet::kFrontHeading);
    EXPECT_EQ(s.sections.at(1).heading.toStdString(), sheet::kResultsHeading) << "the described results follow";
    EXPECT_EQ(s.sections.at(1).notes, QStringList{QString::fromUtf8(sheet::kResultsNote)});
    std::vector<std::string> rows;
    for (const QStringList& row : front.rows)
        rows.push_back(row.join(u'|').toStdString());
    EXPECT_EQ(rows, f.rows);

    // On paper: the status line before the front, the front before the described results.
    QTemporaryDir dir;
    const QString text = Squeezed(WrittenPages(s, dir).join(QString())).remove(u'\n');
    const qsizetype status = text.indexOf(Squeezed(QString::fromUtf8(f.statusLine)));
    const qsizetype data = text.indexOf(QString::fromUtf8(sheet::kFrontHeading));
    const qsizetype results = text.indexOf(Squeezed(QString::fromUtf8(sheet::kResultsNote)));
    EXPECT_GE(status, 0) << text.toStdString();
    EXPECT_GT(data, status);
    EXPECT_GT(results, data);
}

const char* const kSetRow = "铭牌整定压力 Pset（表压）|1.18 MPa（= Pz − 0.1；计算用整定压力 Pz（绝压）= 1.28 MPa）";
const char* const kRequiredRow = "所需 A·K（两种方法取大者）|max(P_m, P_api) = 34.5392 mm²，按本方法";
const char* const kSuggestedRow = "建议孔口|D（有效面积 70.9676 mm²）";

cases::ValveTexts LetterD()
{
    cases::ValveTexts v;
    v.model = "A42Y-16C";
    v.dnIn = "DN25";
    v.dnOut = "DN40";
    v.pn = "PN16";
    v.letter = "D";
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStatus, SheetFront,
    ::testing::Values(
        FrontCase{"ValidWithoutAValve", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}), {}, "", calc::CaseStatus::Valid,
                  "结论：有效。泄放能力不小于 API（未选阀门）。",
                  {kSetRow, kRequiredRow, kSuggestedRow, "所选阀门|未选阀门", "本算例结论|有效"}},
        FrontCase{"PassWithALetter", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}), LetterD(), "1.6", calc::CaseStatus::Pass,
                  "结论：合格。所选孔口按 API 526 有效值合格（须以制造厂的额定值复核）。",
                  {kSetRow, "设计压力（表压）|1.6 MPa", kRequiredRow, kSuggestedRow,
                   "所选阀门|A42Y-16C，DN25 × DN40，PN16，常规式，API 526 D", "所选阀门校核|按 API 526 有效值合格",
                   "本算例结论|合格"}},
        FrontCase{"FailSetAboveTheDesignPressure", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}), {}, "1.0",
                  calc::CaseStatus::Fail, "结论：不合格。整定压力高于设计压力：铭牌整定压力 Pset = 1.1800 MPa（表压）高于设计压力 1.0000 MPa",
                  {kSetRow, "设计压力（表压）|1 MPa", kRequiredRow, kSuggestedRow, "所选阀门|未选阀门", "本算例结论|不合格"}},
        FrontCase{"PendingSteamWithoutK", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit10", ""}}}), {}, "",
                  calc::CaseStatus::Pending, "结论：待定。未对照：额定泄放系数 K 未填写",
                  // Steam: P_m = W·N/(5.25·Ps) = 443.236875/(5.25 × 1.4184) = 59.5220 mm².
                  {kSetRow, "所需 A·K（两种方法取大者）|max(P_m, P_api) = 59.5220 mm²，按本方法",
                   "建议孔口|D（有效面积 70.9676 mm²）", "所选阀门|未选阀门", "本算例结论|待定"}},
        FrontCase{"InvalidWithoutAnOpeningType", {0, 0, -1, -1, 0}, Merge({kVessel, kGas}), LetterD(), "",
                  calc::CaseStatus::Invalid, "结论：无效。计算结果无效，不能用于选阀：未选择安全阀开启方式",
                  {kSetRow, kRequiredRow, kSuggestedRow, "所选阀门|A42Y-16C，DN25 × DN40，PN16，常规式，API 526 D",
                   "所选阀门校核|未校核（计算结果无效）", "本算例结论|无效"}}),
    [](const ::testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

// A low-lift valve gets no API 526 letter: the front gives the required A·K and the throat d of
// the sheet's own results, to be bought from a maker by area.
TEST(SheetFront, ALowLiftValveIsChosenByItsAreaNotByALetter)
{
    cases::CaseReport result;
    const sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit16", "2"}}}), "V-103"), &result);
    ASSERT_EQ(result.error, "");
    ASSERT_TRUE(result.selection.lowLift);
    const sheet::Section& front = s.sections.front();
    const auto row = std::find_if(front.rows.begin(), front.rows.end(),
                                  [](const QStringList& r) { return r[0] == QStringLiteral("建议（微启式）"); });
    ASSERT_NE(row, front.rows.end());
    // A·K = A × K of the results shown; d the shown throat diameter.
    const double area = std::stod(result.results[2]);
    const std::string product = rt::FormatFloat("0.0000", result.selection.required);
    EXPECT_NEAR(std::stod(product), area * 0.65, 1e-3);
    EXPECT_EQ((*row)[1].toStdString(), "按所需面积向制造厂选型（A·K ≥ " + product + " mm²，d = " + result.results[3] + " mm）");
}

// A q the batch filled from IAPWS-IF97 (q_from_if97) is recorded beside q with the pressure it was
// taken at, as calc::FilledLatentHeat words it for the batch's check column: steam at Pw 1.0,
// Ps = 1.03 × 1.28 + 0.1 = 1.4184 MPa. A q typed by hand has no such remark.
TEST(SheetInputs, AqFilledFromIf97IsRecordedWithItsPressure)
{
    std::string note;
    const std::optional<std::string> q = calc::FilledLatentHeat(1.4184, true, note);
    ASSERT_TRUE(q.has_value());
    cases::Case filled = CaseOf({0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit4", *q}}}), "D-301");
    filled.latentHeatNote = note;
    cases::Case typed = filled;
    typed.latentHeatNote.clear();
    const auto qRow = [](const sheet::Sheet& s) {
        const sheet::Section* inputs = s.Find(QString::fromUtf8(sheet::kInputsHeading));
        EXPECT_NE(inputs, nullptr);
        for (const QStringList& row : inputs->rows)
            if (row[0] == QStringLiteral("排放条件下汽化热 q"))
                return row;
        return QStringList{};
    };
    const sheet::Sheet withNote = SheetOf(filled);
    EXPECT_EQ(qRow(withNote).join(u'|').toStdString(),
              "排放条件下汽化热 q|" + *q + "|kJ/kg|IAPWS-IF97：q 已取 Ps = 1.42 MPa 下饱和水的汽化热 " + *q + " kJ/kg。");
    EXPECT_EQ(qRow(SheetOf(typed)).join(u'|').toStdString(), "排放条件下汽化热 q|" + *q + "|kJ/kg|");
    QTemporaryDir dir;
    const QString text = Squeezed(WrittenPages(withNote, dir).join(QString())).remove(u'\n');
    EXPECT_TRUE(text.contains(Squeezed(QString::fromStdString(note)))) << text.toStdString();
}

// The plant PDF keeps the record too: the batch hands its sink the case with q filled and the note
// set, and the row's sheet, laid out from the spooled row, shows it beside q.
TEST(SheetInputs, TheRecordOfAFilledqReachesThePlantSheet)
{
    std::string note;
    const std::optional<std::string> q = calc::FilledLatentHeat(1.4184, true, note);
    ASSERT_TRUE(q.has_value());
    cases::Case c = CaseOf({0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit4", *q}}}), "D-301");
    c.latentHeatNote = note;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plant.pdf"));
    {
        sheet::PlantSheets sink(pdf.toStdString());
        sink.Begin();
        sink.Row(c, cases::HeadlessCalculator().Calculate(c));
        sink.Finish();
    }
    const QString text = Squeezed(PdfPages(pdf).join(QString())).remove(u'\n');
    EXPECT_TRUE(text.contains(Squeezed(QString::fromStdString(note)))) << text.toStdString();
}

TEST(SheetPages, ExportReplacesAFileOnlyOnceTheNewOneIsWhole)
{
    const sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("V-101.pdf"));
    QString problem;
    ASSERT_TRUE(sheet::WriteSheetPdf(s, pdf, &problem));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("V-101.pdf")}) << "no temporary file left";
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    const QString folder = dir.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(sheet::WriteSheetPdf(s, folder, &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(sheet::WriteSheetPdf(s, dir.filePath(QStringLiteral("missing/x.pdf")), &problem));
}

// Whatever Chinese families a machine has, the sheet is set in the first of one fixed list; this
// run's family (the package's own, or another when a run hides it) is the one in the PDF, and no
// other Chinese family is (a family without some sign, such as "²", borrows that sign from a
// Latin one).
TEST(SheetFonts, TheSheetIsSetInTheFirstInstalledFamilyOfTheList)
{
    EXPECT_EQ(sheet::ChineseFamily(), ExpectedFamily());
    EXPECT_TRUE(sheet::PreferredChineseFamilies().contains(sheet::ChineseFamily()));
    const sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QString problem;
    ASSERT_TRUE(sheet::WriteSheetPdf(s, pdf, &problem)) << problem.toStdString();
    const QStringList fonts = PdfFonts(pdf);
    EXPECT_TRUE(fonts.contains(PdfFontName(ExpectedFamily()))) << fonts.join(u' ').toStdString();
    for (const QString& family : sheet::PreferredChineseFamilies())
        if (family != ExpectedFamily())
            for (const QString& font : fonts)
                EXPECT_FALSE(font.startsWith(PdfFontName(family))) << font.toStdString();
}

// A project name of 60 characters and a long tag: the head wraps instead of cutting, so the
// project, the tag and the time are whole on every page, whichever family draws them.
TEST(SheetPages, ALongProjectNameWrapsTheHeadAndCutsNothing)
{
    cases::Case c = CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "PSV-10101-A/B 乙烯裂解炉出口");
    c.project = std::string("中国石化某某分公司一百二十万吨每年乙烯装置改扩建工程裂解区急冷系统安全阀校核项目第二期（ABCDEFGHIJKLMNO）");
    const sheet::Sheet s = SheetOf(c);
    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    ASSERT_FALSE(pages.isEmpty());
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = Squeezed(pages[i]).remove(u'\n');
        EXPECT_TRUE(page.contains(Squeezed(QStringLiteral("项目：") + QString::fromStdString(c.project))))
            << "page " << i + 1 << ":\n" << pages[i].toStdString();
        EXPECT_TRUE(page.contains(Squeezed(QStringLiteral("位号：") + QString::fromStdString(c.tag)))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("计算时间：2026-05-0409:30:00"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("第%1页共%2页").arg(i + 1).arg(pages.size()))) << "page " << i + 1;
    }
    EXPECT_EQ(pages.size(), sheet::SheetPageCount(s));
}

// The document number and the revision stand in the head of every page beside a project name of
// 60 characters, whole: the head wraps, nothing is cut.
TEST(SheetPages, TheDocumentNumberAndRevisionAreInTheHeadOfEveryPageBesideALongProjectName)
{
    cases::Case c = CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "PSV-10101-A/B");
    c.project = std::string("中国石化某某分公司一百二十万吨每年乙烯装置改扩建工程裂解区急冷系统安全阀校核项目第二期（ABCDEFGHIJKLMNO）");
    c.docNo = "SEI-2026-PSV-10101-JS-001";
    c.revision = "B2";
    c.designPressure = "1.6";
    const sheet::Sheet s = SheetOf(c);
    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    ASSERT_GE(pages.size(), 2) << "a head on more than one page";
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = Squeezed(pages[i]).remove(u'\n');
        for (const QString& part : {QStringLiteral("项目：") + QString::fromStdString(c.project), QStringLiteral("位号：PSV-10101-A/B"),
                                    QStringLiteral("文件编号：SEI-2026-PSV-10101-JS-001"), QStringLiteral("版次：B2"),
                                    QStringLiteral("计算时间：2026-05-0409:30:00")})
            EXPECT_TRUE(page.contains(Squeezed(part))) << part.toStdString() << " on page " << i + 1 << ":\n"
                                                       << pages[i].toStdString();
    }
    EXPECT_EQ(pages.size(), sheet::SheetPageCount(s));
    EXPECT_LE(pages.size(), 4) << "two to four pages, as every sheet";
    // On the clipboard, which has no page heads, they are rows of the head.
    EXPECT_TRUE(s.PlainText().contains(QStringLiteral("\n文件编号\tSEI-2026-PSV-10101-JS-001\n版次\tB2\n")));
}

// Identity texts far longer than any real one: the page head keeps its share (together at most
// kHeadTextUnits, the longest shortened with " … ", the others whole), the sheet keeps its body
// from the first page on, and the text stands whole once in the body (the tag in the title).
struct LongIdentity {
    const char* name;
    std::string cases::Case::*field;
    const char* part;  // the text: this part
    int times;         // so many times
    const char* bodyCaption;  // what gives it whole in the body
};
void PrintTo(const LongIdentity& row, std::ostream* os) { *os << row.name; }

std::string Repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

class LongIdentityText : public ::testing::TestWithParam<LongIdentity> {};

TEST_P(LongIdentityText, KeepsTheHeadToItsShareAndStandsWholeOnceInTheBody)
{
    const LongIdentity& row = GetParam();
    cases::Case c = CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101");
    c.docNo = "JS-01";
    c.revision = "B";
    const std::string text = Repeated(row.part, row.times);
    c.*row.field = text;
    const sheet::Sheet s = SheetOf(c);
    const std::array<QString, 4> head = sheet::HeadIdentityTexts(s);
    const std::string cases::Case::*order[] = {&cases::Case::project, &cases::Case::tag, &cases::Case::docNo,
                                               &cases::Case::revision};
    qsizetype total = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        total += head[i].size();
        if (order[i] == row.field)
            EXPECT_TRUE(head[i].contains(QStringLiteral(" … "))) << head[i].toStdString();
        else
            EXPECT_EQ(head[i].toStdString(), c.*order[i]) << "the short ones stay whole";
    }
    EXPECT_LE(total, sheet::kHeadTextUnits);

    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    ASSERT_GE(pages.size(), 2);
    EXPECT_LE(pages.size(), 5) << "the sheet and a page for the long text";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("结论：有效"))) << pages[0].toStdString();
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("计算结果")));
    // Whole in the body: it starts after its caption, longer than any head shows it, and every
    // part of it is there (the heads show some parts more). Hyphens are left out of the
    // comparison: pdftotext joins a line ending in one to the next without it.
    const auto plain = [](const QString& t) { return Squeezed(t).remove(u'\n').remove(u'-'); };
    const QString squeezed = plain(pages.join(QString()));
    const QString whole = plain(QString::fromStdString(text));
    EXPECT_EQ(squeezed.count(QString::fromUtf8(row.bodyCaption) + whole.left(sheet::kHeadTextUnits)), 1);
    EXPECT_GE(squeezed.count(plain(QString::fromUtf8(row.part))), row.times);
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("…"))) << "every head shortens it";
    // The clipboard has no page heads: its head rows give the text whole.
    EXPECT_TRUE(s.PlainText().contains(QString::fromStdString(text).trimmed()));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LongIdentityText,
    ::testing::Values(LongIdentity{"DocumentNumberOf6KB", &cases::Case::docNo, "JS-V101-01 ", 580, "文件编号："},
                      LongIdentity{"ProjectOf3000ChineseCharacters", &cases::Case::project, "中", 3000, "项目名称："},
                      LongIdentity{"TagOf1000Characters", &cases::Case::tag, "T", 1000, "安全阀计算书位号"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet without them has no such captions anywhere.
TEST(SheetPages, NoDocumentNumberOrRevisionLeavesTheHeadAsItWas)
{
    const sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
    QTemporaryDir dir;
    const QString text = WrittenPages(s, dir).join(QString());
    EXPECT_FALSE(text.contains(QStringLiteral("文件编号"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("版次")));
    EXPECT_FALSE(s.PlainText().contains(QStringLiteral("文件编号")));
}

struct PressureCase {
    const char* name;
    int medium;
    const char* pw;
    const char* designPressure;
    std::vector<std::string> expected;    // texts the pages hold (compared without blanks)
    std::vector<std::string> notExpected;
    int maxPages;  // two to four pages, as every sheet (four in a wide fallback family)
};

class PressureBasis : public ::testing::TestWithParam<PressureCase> {};

// The pressure basis on paper, worked by hand from Pz of the set-pressure bands (Pw ≤ 1.8:
// Pz = Pw + 0.18 + 0.1): Pw 1.0 gives Pz 1.28, Pset = 1.18 MPa, Pd = 1.1 × 1.28 + 0.1 = 1.508 MPa,
// its accumulation (1.508 − 0.1 − 1.18)/1.18 = 19.3 %, steam Ps = 1.03 × 1.28 + 0.1 = 1.4184 MPa and
// (1.4184 − 0.1 − 1.18)/1.18 = 11.7 %; the API P1 = 1.21 × 1.18 + 0.101325 = 1.529125 MPa with no
// design pressure, 1.21 × 1.6 + 0.101325 = 2.037325 MPa with 1.6. A design pressure of 1.0 is below
// Pset (the first note) and 1.21 × 1.0 = 1.21 below Pd − 0.1 = 1.408 (the second); 1.18, typed equal
// to the printed Pset, gives neither.
TEST_P(PressureBasis, ShowsSetDesignAndRelievingPressuresWithTheirAccumulation)
{
    const PressureCase& p = GetParam();
    cases::Case c = CaseOf({0, 0, -1, 0, p.medium}, Merge({kVessel, kGas, {{"Edit9", p.pw}}}), "V-101");
    c.designPressure = p.designPressure;
    cases::CaseReport result;
    const sheet::Sheet s = SheetOf(c, &result);
    ASSERT_EQ(result.error, "");
    const sheet::Section* basis = s.Find(QString::fromUtf8(sheet::kPressureHeading));
    ASSERT_NE(basis, nullptr);
    const sheet::Section* cross = s.Find(QString::fromUtf8(sheet::kCrossCheckHeading));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ((cross - 1)->heading.toStdString(), sheet::kPressureHeading) << "just before the cross-check";
    ASSERT_EQ(basis->rows.size(), 1U) << "a small table: one row under its header";
    // Every case here has Pw 1.0: Pz = 1.28 MPa absolute beside the nameplate's 1.18 MPa gauge.
    EXPECT_EQ(basis->rows[0].mid(0, 2).join(u'|').toStdString(), "1.28 MPa|1.18 MPa");
    EXPECT_EQ(basis->header.join(u'|').toStdString(),
              std::string("计算用整定压力 Pz（绝压）|铭牌整定压力 Pset（表压）|设计压力（MAWP，表压）|本方法泄放压力 ") +
                  (p.medium == 1 ? "Ps" : "Pd") +
                  "（绝压）|API 对照泄放压力 P1（绝压）");
    QTemporaryDir dir;
    const QStringList pages = WrittenPages(s, dir);
    EXPECT_LE(pages.size(), p.maxPages) << "its last page:\n" << pages.last().toStdString();
    const QString text = Squeezed(pages.join(QString())).remove(u'\n');
    for (const std::string& expected : p.expected)
        EXPECT_TRUE(text.contains(Squeezed(QString::fromStdString(expected)))) << expected << " missing in:\n"
                                                                               << text.toStdString();
    for (const std::string& unexpected : p.notExpected)
        EXPECT_FALSE(text.contains(Squeezed(QString::fromStdString(unexpected)))) << unexpected;
    // The described results do not move.
    const cases::CaseReport without = cases::HeadlessCalculator().Calculate(CaseOf({0, 0, -1, 0, p.medium},
                                                                                  Merge({kVessel, kGas, {{"Edit9", p.pw}}}), "V-101"));
    EXPECT_EQ(result.results, without.results);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressureBasis,
    ::testing::Values(
        PressureCase{"GasWithoutDesignPressure", 0, "1.0", "",
                     {"压力基准", "Pset = Pz − 0.1 = 1.28 − 0.1", "1.18 MPa", "未给出", "Pd = 1.1·Pz + 0.1 = 1.1 × 1.28 + 0.1", "1.508 MPa", "19.3 %",
                      "P1 = 1.21·Pset + 0.101325 = 1.21 × 1.18 + 0.101325", "1.529125 MPa，超压 21 %", "超压相对 Pset"},
                     {"整定压力高于设计压力", "本方法的泄放压力高于设计压力的 121 %"},
                     4},
        PressureCase{"GasWithDesignPressure", 0, "1.0", "1.6",
                     {"1.6 MPa", "P1 = 1.21·MAWP + 0.101325 = 1.21 × 1.6 + 0.101325",
                      "2.037325 MPa，超压 21 %", "超压相对 MAWP", "1.18 MPa", "19.3 %",
                      "最高允许工作压力 MAWP 取算例给出的设计压力 1.6 MPa（表压）"},
                     {"未给出", "整定压力高于设计压力", "本方法的泄放压力高于设计压力的 121 %"},
                     4},
        PressureCase{"SetAboveTheDesignPressure", 0, "1.0", "1.0",
                     {"整定压力高于设计压力：Pset = 1.18 MPa（表压）> 设计压力 1 MPa；整定压力不得高于设计压力（MAWP）",
                      "本方法的泄放压力高于设计压力的 121 %：Pd − 0.1 = 1.408 MPa（表压）> 1.21 × 设计压力 = 1.21 MPa",
                      "P1 = 1.21·MAWP + 0.101325 = 1.21 × 1 + 0.101325", "1.311325 MPa"},
                     {},
                     4},
        PressureCase{"SteamAtTheSetPressure", 1, "1.0", "1.18",
                     {"Ps = 1.03·Pz + 0.1 = 1.03 × 1.28 + 0.1", "1.4184 MPa", "11.7 %", "1.18 MPa"},
                     {"整定压力高于设计压力", "本方法的泄放压力高于设计压力的 121 %"},
                     4}),
    [](const ::testing::TestParamInfo<PressureCase>& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    Selection selection;
    Edits edits;
    const char* reason;  // part of the banner's reason, naming the field or selection
};

class InvalidSheet : public ::testing::TestWithParam<InvalidCase> {};

// A sheet whose results cannot choose a valve says so under its title, on paper, with the reason
// naming what is behind it; the title names the valve.
TEST_P(InvalidSheet, CarriesTheBannerWithItsReason)
{
    const InvalidCase& c = GetParam();
    cases::CaseReport result;
    const sheet::Sheet s = SheetOf(CaseOf(c.selection, c.edits, "PSV-7"), &result);
    ASSERT_EQ(result.error, "");
    QTemporaryDir dir;
    const QString text = Squeezed(WrittenPages(s, dir).join(QString())).remove(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("安全阀计算书位号PSV-7")) || text.contains(QStringLiteral("安全阀计算书　位号PSV-7")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(sheet::kInvalidBanner))) << text.toStdString();
    EXPECT_TRUE(text.contains(Squeezed(QString::fromUtf8(c.reason)))) << c.reason << "\n" << text.toStdString();
    EXPECT_TRUE(s.PlainText().split(u'\n')[1].startsWith(QStringLiteral("结论：无效。") + QString::fromUtf8(sheet::kInvalidBanner)));
    EXPECT_EQ(s.verdict.status, calc::CaseStatus::Invalid);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, InvalidSheet,
    ::testing::Values(
        InvalidCase{"NegativeReliefRate", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit1", "700"}}}),
                    "排放温度 t（“排放温度(℃)”）高于火焰温度 650 °C"},
        InvalidCase{"SteamAbove22MPa", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "25"}}}),
                    "高于 22 MPa（“设备最高操作压力(Mpa表)”过高），喷嘴面积 A 未计算"},
        InvalidCase{"NoMedium", {0, 0, -1, 0, -1}, Merge({kVessel, kGas}), "未选择介质类型，喷嘴面积 A 按 0 计"},
        InvalidCase{"NoOpeningType", {0, 0, -1, -1, 0}, Merge({kVessel, kGas}), "未选择安全阀开启方式"},
        InvalidCase{"MathLibraryError", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}),
                    "喷嘴面积 A = NAN：计算中数学库报错"}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

TEST(InvalidSheet, AValidSheetHasNoBanner)
{
    const sheet::Sheet s = SheetOf(CaseOf({0, 0, -1, 0, 0}, Merge({kVessel, kGas}), "V-101"));
    EXPECT_TRUE(s.invalid.isEmpty()) << s.invalid.join(u';').toStdString();
    EXPECT_FALSE(s.PlainText().contains(QString::fromUtf8(sheet::kInvalidBanner)));
    EXPECT_TRUE(s.PlainText().startsWith(QStringLiteral("安全阀计算书　位号 V-101\n")));
}

}  // namespace
