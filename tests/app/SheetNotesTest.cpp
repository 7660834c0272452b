// The calculation sheet as a project document: the case's project, tag and note at its head, the
// basis, pressures marked absolute, a "注意" section with exactly the traps of the case, and
// rows for the signatures, in the copied text, the HTML and the printed PDF.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "sheet/SheetPages.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/DocumentExamples.h"
#include "tests/support/NamedRows.h"
#include "tests/support/PdfText.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using testing_support::BoxCatcher;
using testing_support::PrintTo;

// Drives a calculation through the window and checks the sheet it leaves, both as data and as
// rendered output. A case is a set of list choices and field texts; Calculate enters them, presses
// the button and hands back the form's last sheet. The parameterized fixtures built on it compare
// the sheet's notes and its basis section with tables of expected texts, while the plain tests
// look at page count, copied text, HTML and PDF. Tests that need a project, tag or note copy the
// sheet first and set those fields on the copy, because the returned pointer is const.
class SheetOfCase : public testing_support::WindowFixture {
protected:
    // Filling must come before the click, since the calculation works on what the form then holds.
    // The sheet is reached through the form and not handed over, so callers must not delete it.
    // They assert that it is not null before use, and a sheet is expected even when nothing at all
    // is chosen.
    const sheet::Sheet* Calculate(const Selection& s, const Edits& edits) const
    {
        Fill(s, edits);
        // Has to exist before the click and lives until the return, so it covers boxes raised
        // while the calculation runs.
        BoxCatcher boxes;  // the math-library boxes of the Po > Pd case
        ClickCalculate();
        return form->LastSheet();
    }
};

// One row of the notes table. An empty notes list is a real expectation: with Po given as 0.1 and
// insulated gas chosen, the sheet must carry no note, whereas the same case with Po blank must
// carry exactly one.
struct NotesCase {
    // Also becomes the test's name suffix, so it must be unique within the suite and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Indexes in the order insulation, vessel type, correction factor, opening style, medium; -1
    // leaves that choice unmade. Media are 0 gas, 1 steam, 2 liquid. A missing correction factor
    // earns a note only for bare equipment: {1, 0, -1, 0, 0} expects one, {0, 0, -1, 0, 0} does
    // not.
    Selection selection;
    Edits edits;
    // Figures inside a prefix are checked too. In SteamBelow22MPa the 80% is 1 − 400/1956.4 =
    // 0.796; entering 1956.4 as q makes that note disappear and leaves the other two. In
    // MarginalCapacity, R = 0.963 is 3.7% short, shown as 4%.
    std::vector<std::string> notes;  // the start of each note, in order; nothing else
};

class SheetNotes : public SheetOfCase, public ::testing::WithParamInterface<NotesCase> {};

// Compares count, order and the opening of each note, so an extra, missing or reordered note
// fails, while wording after the listed prefix may change freely.
TEST_P(SheetNotes, ListExactlyTheTrapsOfTheCase)
{
    const NotesCase& c = GetParam();
    const sheet::Sheet* sheet = Calculate(c.selection, c.edits);
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> notes;
    for (const QString& n : sheet->notes)
        notes.push_back(n.toStdString());
    // Fatal on purpose: the loop below indexes c.notes with the positions of the actual notes and
    // would run past its end if there were more of them. The message prints the actual list.
    ASSERT_EQ(notes.size(), c.notes.size()) << ::testing::PrintToString(notes);
    // A note shorter than its expected prefix yields a shorter substring and so compares unequal;
    // starting at position 0, substr cannot throw.
    for (std::size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(notes[i].substr(0, c.notes[i].size()), c.notes[i]);
}

// Pd = 1.1·(1.0 + 0.18 + 0.1) + 0.1 = 1.508; for Pw = 25, Pz = 1.05·25 + 0.1 = 26.35 and
// Ps = 1.03·26.35 + 0.1 = 27.2405; 0.5 rad = 28.65°.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetNotes,
    ::testing::Values(
        NotesCase{"GasWithOutletPressureNoTrap", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.1"}}}), {}},
        NotesCase{"GasOutletPressureEmpty", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                  {"背压 Po 留空，按 0 MPa（绝压）计算"}},
        NotesCase{"ConicalSeatAngleInRadians", {1, 1, 2, 2, 0},
                  Merge({kVessel, kGas, {{"Edit8", "0.1"}, {"Edit15", "0.5"}, {"Edit16", "2"}}}),
                  {"锥形密封面的半锥角 φ 按弧度计算：φ = 0.5 rad，即 28.65°", "对照 API 520/521：泄放能力偏小"}},
        NotesCase{"SteamAbove22MPa", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "25"}}}),
                  {"蒸汽排放压力 Ps = 27.2405 MPa（绝压） 高于 22 MPa", "水蒸气的喷嘴面积除以绝热指数 k",
                   "IAPWS-IF97：Ps = 27.24 MPa 高于 350 °C 的饱和压力"}},
        // h_fg at Ps = 1.03·1.28 + 0.1 = 1.4184 MPa: 1956.4 kJ/kg (IAPWS-IF97), far from q = 400.
        NotesCase{"SteamBelow22MPa", {0, 0, -1, 0, 1}, Merge({kVessel, kGas}),
                  {"水蒸气的喷嘴面积除以绝热指数 k", "对照 API 520/521：泄放能力偏小",
                   "IAPWS-IF97：q = 400 kJ/kg，而 Ps = 1.42 MPa 下饱和水的汽化热为 1,956 kJ/kg，相差 80%"}},
        NotesCase{"SteamWithLatentHeatAtPs", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit4", "1956.4"}}}),
                  {"水蒸气的喷嘴面积除以绝热指数 k", "对照 API 520/521：泄放能力偏小"}},
        NotesCase{"NegativeReliefRateNothingElseChosen", {0, 0, -1, -1, -1}, Merge({kVessel, kGas, {{"Edit1", "700"}}}),
                  {"未选择介质类型", "未选择安全阀开启方式", "安全泄放量 W < 0"}},
        NotesCase{"GasOutletAboveDischargePressure", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}),
                  {"背压 Po = 2.0000 MPa（绝压） 不低于排放压力 Pd = 1.5080 MPa（绝压）"}},
        NotesCase{"LiquidOutletPressureEmpty", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit17", "1000"}}}),
                  {"背压 Po 留空", "对照 API 520/521：泄放能力偏小"}},
        NotesCase{"MarginalCapacity", {1, 0, 0, 0, 0}, Merge({kVessel, kGas, {{"Edit9", "0.5"}, {"Edit8", "0.1"}}}),
                  {"对照 API：略小 4%（R = 0.963），见“对照计算”。"}},
        NotesCase{"BareWithoutCorrectionFactor", {1, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.5"}}}),
                  {"非保温设备未选择外壁校正系数"}},
        NotesCase{"NoVesselType", {0, -1, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.5"}}}), {"未选择压力设备类型"}},
        NotesCase{"NoInsulationType", {-1, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.5"}}}), {"未选择保温类型"}}),
    [](const ::testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

// The basis names the source of each formula the case uses and only the departures that apply to
// it, with the case's own figures.
struct BasisCase {
    const char* name;
    // Works together with the edits to decide which formula rows appear. With k = 1.4 the critical
    // ratio is (2/2.4)^3.5 = 0.528: Po 1.2 over Pd 1.508 is 0.80, hence the sub-critical row,
    // while Po 0.1 gives 0.07 and the critical one.
    Selection selection;
    Edits edits;
    // Compared as a whole, so a row too many fails as well. Steam replaces the Pd row with a Ps
    // row, and with nothing chosen the list is empty.
    std::vector<std::string> items;     // the rows' items, in order
    std::vector<std::string> present;   // texts in the basis
    // Guards against departures that belong to other cases, such as the 1/3.58 factor on a sheet
    // that does not use it.
    std::vector<std::string> absent;    // texts not in it
};

class SheetBasis : public SheetOfCase, public ::testing::WithParamInterface<BasisCase> {};

// The section itself must exist even when it has no rows: the NothingChosen case still looks for
// the three API editions, which are sought in the section's notes and not in its rows.
TEST_P(SheetBasis, NamesTheSourcesAndTheDeparturesOfThisCase)
{
    const BasisCase& c = GetParam();
    const sheet::Sheet* sheet = Calculate(c.selection, c.edits);
    ASSERT_NE(sheet, nullptr);
    const sheet::Section* basis = sheet->Find(QString::fromUtf8(sheet::kBasisHeading));
    ASSERT_NE(basis, nullptr);
    std::vector<std::string> items;
    QString all;
    for (const QStringList& row : basis->rows) {
        items.push_back(row[0].toStdString());
        // Tabs and line ends keep cells apart, so a searched text without them can match only
        // inside a single cell.
        all += row.join(u'\t') + u'\n';
    }
    EXPECT_EQ(items, c.items);
    for (const char* edition : {"API 521（第 7 版，2020）", "API 520 Part I（第 10 版，2020）", "API 526（第 7 版，2017）"})
        EXPECT_TRUE(basis->notes.join(QString()).contains(QString::fromUtf8(edition))) << edition;
    for (const std::string& text : c.present)
        EXPECT_TRUE(all.contains(QString::fromStdString(text))) << text << "\n" << all.toStdString();
    for (const std::string& text : c.absent)
        EXPECT_FALSE(all.contains(QString::fromStdString(text))) << text << "\n" << all.toStdString();
}

// Pw 1.0: Pz 1.28, Pset 1.18, Pd 1.508; 1.1·1.18 + 0.1 = 1.398 (A × 1.398/1.508 = 0.9271, 7.3 %
// smaller); 1.21·1.18 + 0.101325 = 1.529125 (A × 1.0140, 1.4 % larger). Pw 0.2: Pz 0.48, Pd 0.628,
// 1.1·0.38 + 0.1 = 0.518 (17.5 % smaller), 1.21·0.38 + 0.101325 = 0.561125 (10.6 % smaller).
// Steam: Ps = 1.03·1.28 + 0.1 = 1.4184, 1.03·1.18 + 0.1 = 1.3154 (7.3 % smaller); K/k = 0.65/1.3.
// Vertical Do 3, h 2: π·3·2 = 18.850 of 18.850 + 1.084·9 = 28.606, 65.9 %. Sub-critical, k 1.4:
// C = 520·(1.4·(2/2.4)^6)^0.5 = 356.06, 520/C = 1.460.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetBasis,
    ::testing::Values(
        BasisCase{"BareGasCritical", {1, 0, 0, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.1"}}}),
                  {"安全泄放量 W（无保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "排放压力 Pd", "喷嘴面积 A（气体，临界）"},
                  {"GB/T 150.1-2011", "半球封头 Ar = π·Do·L", "HG/T 20570", "铭牌整定压力 Pset = Pz − 0.1 = 1.1800 MPa（表压）",
                   "10 % 超压的 1.1·Pset + 0.1 = 1.3980 A 偏小 7.3 %", "21 % 超压的 1.21·Pset + 0.101325 = 1.5291 A 偏大 1.4 %"},
                  {"保温层在火灾中完好", "K/k", "亚临界", "底封头", "1/3.58"}},
        BasisCase{"LowPressureGasWaterSpray", {1, 1, 2, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.1"}, {"Edit9", "0.2"}}}),
                  {"安全泄放量 W（无保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "排放压力 Pd", "喷嘴面积 A（气体，临界）"},
                  {"椭圆封头", "水喷淋 F = 0.6", "A 偏小 17.5 %", "A 偏小 10.6 %"}, {"覆土"}},
        BasisCase{"InsulatedVerticalGasSubcritical", {0, 2, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit5", "3"}, {"Edit7", "2"}, {"Edit8", "1.2"}}}),
                  {"安全泄放量 W（有保温）", "润湿面积 Ar（立式）", "计算用整定压力 Pz", "排放压力 Pd", "喷嘴面积 A（气体，亚临界）"},
                  {"保温层在火灾中完好", "本例 Ar 为其 65.9 %", "520/C = 1.460 倍"}, {"（气体，临界）"}},
        BasisCase{"BareIntactInsulationFactor", {1, 0, 3, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "0.1"}}}),
                  {"安全泄放量 W（无保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "排放压力 Pd", "喷嘴面积 A（气体，临界）"},
                  {"1/3.58", "保温层在火灾中完好"}, {}},
        BasisCase{"SteamWithTheCasesOwnCoefficients", {0, 0, -1, 1, 1}, Merge({kVessel, kGas, {{"Edit14", "1.3"}, {"Edit16", "2"}}}),
                  {"安全泄放量 W（有保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "蒸汽排放压力 Ps", "喷嘴面积 A（水蒸气）"},
                  {"本例 K = 0.65、k = 1.3，K/k = 0.50", "比 1.03·Pset + 0.1 = 1.3154 A 偏小 7.3 %",
                   "5.25·K·Ps"},
                  {"排放压力 Pd", "0.46", "突增约 20 %", "Ps > 22 MPa"}},
        BasisCase{"SteamAbove22MPa", {0, 0, -1, 2, 1}, Merge({kVessel, kGas, {{"Edit9", "25"}, {"Edit15", "0.5"}, {"Edit16", "2"}}}),
                  {"安全泄放量 W（有保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "蒸汽排放压力 Ps", "喷嘴面积 A（水蒸气）"},
                  {"Ps > 22 MPa 超出公式的适用范围", "K/k = 0.46"}, {}},
        BasisCase{"LiquidOnTheVapourBasis", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.1"}, {"Edit17", "1000"}}}),
                  {"安全泄放量 W（无保温）", "润湿面积 Ar（卧式）", "计算用整定压力 Pz", "排放压力 Pd", "喷嘴面积 A（液体）"},
                  {"应排出的是汽化产生的蒸气", "5.1·K"}, {"13.16"}},
        BasisCase{"NothingChosen", {-1, -1, -1, -1, -1}, Merge({kVessel, kGas}), {}, {}, {"Pz", "GB/T 150.1"}}),
    [](const ::testing::TestParamInfo<BasisCase>& info) { return std::string(info.param.name); });

// The guide states the sheet's length in words ("共二至四页"): every medium's ordinary sheet
// takes a number of pages in that range.
TEST_F(SheetOfCase, TakesAsManyPagesAsTheGuideSays)
{
    const QString guide = testing_support::ReadDocument(QStringLiteral(SVC_USER_GUIDE));
    // The class [^。]* keeps the match within one sentence, so a page range stated elsewhere in the
    // guide is not picked up. Each captured numeral is a single character from one to nine.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("计算书为 A4 幅面[^。]*共([一二三四五六七八九])至([一二三四五六七八九])页")).match(guide);
    // Must hold before the captures are read, as a failed match gives only null strings and no
    // range.
    ASSERT_TRUE(m.hasMatch()) << "the guide's statement of the sheet's pages";
    // With 〇 at index 0, a numeral's position equals its value: 二 is found at 2 and 四 at 4.
    const QString numerals = QStringLiteral("〇一二三四五六七八九");
    const auto fewest = numerals.indexOf(m.captured(1)), most = numerals.indexOf(m.captured(2));
    const struct {
        const char* name;
        Selection selection;
        Edits edits;
    } kCases[] = {
        {"gas", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
        {"steam", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}})},
        {"liquid", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}})},
    };
    for (const auto& c : kCases) {
        // Each sheet is measured before the next calculation, so no pointer is kept across a
        // recalculation.
        const sheet::Sheet* sheet = Calculate(c.selection, c.edits);
        ASSERT_NE(sheet, nullptr) << c.name;
        const int pages = sheet::SheetPageCount(*sheet);
        EXPECT_GE(pages, fewest) << c.name;
        EXPECT_LE(pages, most) << c.name;
    }
}

TEST_F(SheetOfCase, HeadShowsProjectTagAndNoteOnlyWhenSet)
{
    const sheet::Sheet* computed = Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ASSERT_NE(computed, nullptr);
    // The copy takes the head fields and leaves the form's own sheet as calculated.
    sheet::Sheet sheet = *computed;
    EXPECT_FALSE(sheet.PlainText().contains(QStringLiteral("项目名称"))) << "no head rows while nothing is set";
    sheet.project = QStringLiteral("乙烯装置 <扩建>");
    sheet.note = QStringLiteral("第一行\n第二行");
    // The tag is still empty here, so the note's row must follow the project's directly, with no
    // blank row between them.
    const QStringList lines = sheet.PlainText().split(u'\n');
    // Fatal because the lines are then read by index up to 4.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("安全阀计算书"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("结论："))) << "the status line under the title";
    EXPECT_EQ(lines[2], QStringLiteral("项目名称\t乙烯装置 <扩建>"));
    EXPECT_EQ(lines[3], QStringLiteral("备注\t第一行 第二行")) << "a note keeps to one row";
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("计算时间\t")));
    // The angle brackets in the project name show that HTML output escapes user text, while the
    // plain text above keeps them as typed.
    const QString html = sheet.Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<td><b>项目名称：</b></td><td>乙烯装置 &lt;扩建&gt;</td>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("位号")));
    // Set only after the check that its label is absent. The line breaks around the expected text
    // below require a row of its own.
    sheet.tag = QStringLiteral("PSV-101");
    EXPECT_TRUE(sheet.PlainText().contains(QStringLiteral("\n位号\tPSV-101\n")));
}

// Leaves Po blank so that the note section has a known first entry. Expected rows include their
// tabs and line breaks, which pins the columns as well as the wording.
TEST_F(SheetOfCase, BasisAbsolutePressuresNotesAndSignatureRows)
{
    const sheet::Sheet* sheet = Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ASSERT_NE(sheet, nullptr);
    const QString text = sheet->PlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n计算依据\n项目\t依据\t本例与依据的差异\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n计算用整定压力 Pz\tPz = Pw + 0.18 + 0.1 = 1.0 + 0.18 + 0.1（Pw ≤ 1.8 MPa）\t1.28 MPa（绝压）\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n排放压力 Pd\tPd = 1.1·Pz + 0.1 = 1.1 × 1.28 + 0.1\t1.508 MPa（绝压）\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n注意\n1. 背压 Po 留空")));
    // Checks the very end of the text, so nothing may follow the version line. Three tabs after
    // each duty stand for the empty name, signature and date cells.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n签署\n职责\t姓名\t签字\t日期\n设计\t\t\t\n校核\t\t\t\n审核\t\t\t\n\n安全阀计算软件 ") +
                              QStringLiteral(SVC_VERSION) + u'\n'))
        << text.toStdString();
    const QString html = sheet->Html();
    // In HTML the numbering comes from the ordered list, so the item text starts without the "1."
    // that the plain text writes itself.
    EXPECT_TRUE(html.contains(QStringLiteral("<h3>注意</h3><ol><li>背压 Po 留空")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>审核</td><td></td><td></td><td></td></tr>")));
}

TEST_F(SheetOfCase, PrintedPdfCarriesHeadNotesAndSignatures)
{
    // This case chooses the conical seat, so the printed notes must include the angle conversion:
    // 0.5 · 180/π = 28.65°.
    const sheet::Sheet* computed =
        Calculate({1, 1, 2, 2, 0}, Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}));
    ASSERT_NE(computed, nullptr);
    sheet::Sheet sheet = *computed;
    sheet.project = QStringLiteral("乙烯装置");
    sheet.tag = QStringLiteral("PSV-101");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // The inner scope destroys the writer, which finishes the PDF, before the file is read
        // back. The temporary directory outlives both steps and removes the file at the end of the
        // test.
        QPdfWriter writer(pdf);
        sheet::PagePainter(writer).PaintSheet(sheet);
    }
    const QString text = testing_support::PdfText(pdf);
    // Looks for short fragments in any order, so the check does not depend on how the text is laid
    // out over the pages.
    for (const char* expected : {"乙烯装置", "PSV-101", "计算依据", "注意", "按弧度计算", "28.65", "设计", "校核", "审核",
                                 "MPa（绝压）"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " missing in:\n" << text.toStdString();
}

}  // namespace
