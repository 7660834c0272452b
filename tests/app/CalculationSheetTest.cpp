// The calculation sheet: its content for each medium equals what the window showed, the commands
// are available only after a completed calculation, the clipboard carries plain text and HTML,
// a printed PDF holds the Chinese title and the results, and standard buttons read in Chinese.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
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

// The helpers here drive the real window through WindowFixture and then read back the sheet it
// keeps as form->LastSheet(). Each test runs a calculation first and compares headings, rows or
// exported text with what it typed or with what the window shows.
class SheetInWindow : public testing_support::WindowFixture {
protected:
    // Fills the form and clicks, without checking that the calculation succeeded. Input that
    // cannot be read leaves LastSheet() null, so a test with such input must not go on to Rows or
    // Column.
    void Calculate(const Selection& s, const Edits& edits) const
    {
        Fill(s, edits);
        ClickCalculate();
    }
    // True only when copy, print and export are all enabled. It is not the opposite of
    // Unavailable: with just one of the three enabled both are false, so a command that falls out
    // of step fails whichever of the two a test expects.
    bool Available() const
    {
        return form->CopySheetAction()->isEnabled() && form->PrintSheetAction()->isEnabled() &&
               form->ExportSheetAction()->isEnabled();
    }
    bool Unavailable() const
    {
        return !form->CopySheetAction()->isEnabled() && !form->PrintSheetAction()->isEnabled() &&
               !form->ExportSheetAction()->isEnabled();
    }
    // The rows of a section, each row's cells joined by " | ".
    std::vector<std::string> Rows(const char* heading) const
    {
        // Needs a sheet, as LastSheet() is dereferenced unchecked. A heading the sheet lacks gives
        // an empty list, which shows up as a plain mismatch in the comparison.
        const sheet::Section* section = form->LastSheet()->Find(QString::fromUtf8(heading));
        std::vector<std::string> out;
        if (section != nullptr)
            for (const QStringList& row : section->rows)
                out.push_back(row.join(QStringLiteral(" | ")).toStdString());
        return out;
    }
    // Stricter than Rows: the section must exist and each of its rows must reach `column`. In the
    // derivation, column 0 is the quantity, 1 the formula with its numbers and 2 the value.
    std::vector<std::string> Column(const char* heading, int column) const
    {
        std::vector<std::string> out;
        for (const QStringList& row : form->LastSheet()->Find(QString::fromUtf8(heading))->rows)
            out.push_back(row.at(column).toStdString());
        return out;
    }
};

// What one calculation should put on its sheet. The expected lists are compared whole and in
// order, so an added, dropped or moved row fails the case.
struct SheetCase {
    const char* name;
    Selection selection;
    Edits edits;
    std::vector<std::string> selections;   // "subject | choice"
    // An empty cell still takes its place in the join: a row without a remark ends in " | ", and a
    // blank entry shows as "Po |  | MPa".
    std::vector<std::string> inputs;       // "name symbol | text | unit | remark", the inputs the case read
    std::vector<std::string> quantities;   // of the derivation, in order
};

class SheetContent : public SheetInWindow, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetContent, HoldsTheCaseInputsDerivationAndTheWindowsResults)
{
    const SheetCase& c = GetParam();
    Calculate(c.selection, c.edits);
    // Stops the test here if the calculation failed, before Rows would dereference a null sheet.
    ASSERT_NE(form->LastSheet(), nullptr);
    EXPECT_EQ(Rows(sheet::kSelectionsHeading), c.selections);
    EXPECT_EQ(Rows(sheet::kInputsHeading), c.inputs);
    EXPECT_EQ(Column(sheet::kDerivationHeading, 0), c.quantities);
    // The results section must be one row of four cells. It is compared with the window's labels
    // instead of fixed numbers, so the sheet cannot round or format a result differently from the
    // screen.
    EXPECT_EQ(Rows(sheet::kResultsHeading),
              (std::vector<std::string>{Result("StaticText1") + " | " + Result("StaticText2") + " | " +
                                        Result("StaticText3") + " | " + Result("StaticText4")}));
    std::vector<std::string> sections;
    for (const sheet::Section& s : form->LastSheet()->sections)
        sections.push_back(s.heading.toStdString());
    // Pins the full set of sections and their order for every medium, so adding or moving a
    // section means changing this list too.
    EXPECT_EQ(sections, (std::vector<std::string>{"选型数据", "计算结果", "类型选择", "输入数据", "计算过程", "计算依据", "压力基准",
                                                  "对照计算（API 521 / API 520 / API 526）", "选型与校核", "选型校核清单"}));
}

// The rows both insulated gas cases share, in sheet order. The row for Po is left out because its
// text and remark differ between the two, and each case appends its own.
const std::vector<std::string> kInsulatedGasInputs{
    "排放温度 t | 100 | °C | ", "保温材料导热系数 λ | 0.046 | W/(m·°C) | ", "保温层厚度 δ | 0.04 | m | ",
    "排放条件下汽化热 q | 400 | kJ/kg | ", "容器外径 Do | 2 | m | ", "容器总长 L | 10 | m | ",
    "设备最高操作压力 Pw | 1.0 | MPa（表压） | ", "流量系数 K（额定排量系数） | 0.65 | – | ", "气体分子量 M | 29 | kg/kmol | ",
    "压缩因子 Z | 1 | – | ", "进口处介质温度 T | 20 | °C | ", "绝热指数 k | 1.4 | – | "};

// Takes `rows` by value, so the shared constants stay unchanged when a case adds its own lines at
// the end.
std::vector<std::string> With(std::vector<std::string> rows, std::initializer_list<std::string> more)
{
    rows.insert(rows.end(), more);
    return rows;
}

// The gas derivation up to C, which both flow states share. With Po blank, r is 0 and below rc =
// 0.528, so A and d follow directly. With Po = 1.0 and Pd = 1.508, r is about 0.663 and above rc,
// so Ksub is worked out before A.
const std::vector<std::string> kGasQuantities{"总润湿面积 Ar", "安全泄放量 W", "进口温度 T", "系数 s", "计算用整定压力 Pz",
                                              "排放压力 Pd", "背压 Po", "背压比 r", "临界压力比 rc", "流动状态",
                                              "气体特性系数 C"};

// The Selection numbers are insulation, vessel type, wall factor, opening type and medium, with -1
// for no choice. {1, 0, 3, 0, 1} is thus a bare vessel with hemispherical heads, intact insulation
// as its factor, full lift and steam. That factor is worked out from t, λ and δ, so their rows
// appear although the vessel counts as bare; with factor 0 in the liquid case they are absent.
INSTANTIATE_TEST_SUITE_P(
    EveryMedium, SheetContent,
    ::testing::Values(
        SheetCase{"GasCritical", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                  {"保温类型 | 保温设备", "压力设备类型 | 半球封头卧式压力容器", "外壁校正系数 | 不适用",
                   "安全阀开启方式 | 全启式安全阀", "介质类型 | 介质为气体"},
                  With(kInsulatedGasInputs, {"安全阀出口侧压力 Po |  | MPa（绝压） | 留空，按 0 计"}),
                  With(kGasQuantities, {"喷嘴面积 A", "阀座喉径 d"})},
        SheetCase{"GasSubcritical", {0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit8", "1.0"}, {"Edit16", "2"}}}),
                  {"保温类型 | 保温设备", "压力设备类型 | 半球封头卧式压力容器", "外壁校正系数 | 不适用",
                   "安全阀开启方式 | 微启式平面密封", "介质类型 | 介质为气体"},
                  With(kInsulatedGasInputs, {"安全阀开启高度 hv | 2 | mm | ", "安全阀出口侧压力 Po | 1.0 | MPa（绝压） | "}),
                  With(kGasQuantities, {"亚临界流动修正系数 Ksub", "喷嘴面积 A", "阀座喉径 d"})},
        SheetCase{"SteamHighPressureIntactInsulation", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                  {"保温类型 | 非保温设备", "压力设备类型 | 半球封头卧式压力容器", "外壁校正系数 | 容器地面有完好保温",
                   "安全阀开启方式 | 全启式安全阀", "介质类型 | 介质为水蒸气"},
                  {"排放温度 t | 100 | °C | ", "保温材料导热系数 λ | 0.046 | W/(m·°C) | ", "保温层厚度 δ | 0.04 | m | ",
                   "排放条件下汽化热 q | 400 | kJ/kg | ", "容器外径 Do | 2 | m | ", "容器总长 L | 10 | m | ",
                   "设备最高操作压力 Pw | 10.0 | MPa（表压） | ", "气体分子量 M | 29 | kg/kmol | 不影响本例结果",
                   "压缩因子 Z | 1 | – | 不影响本例结果", "进口处介质温度 T | 20 | °C | 不影响本例结果",
                   "绝热指数 k | 1.4 | – | ", "安全阀出口侧压力 Po |  | MPa（绝压） | 不影响本例结果"},
                  {"总润湿面积 Ar", "外壁校正系数 F", "安全泄放量 W", "计算用整定压力 Pz", "蒸汽排放压力 Ps", "高压蒸汽修正系数 N",
                   "喷嘴面积 A", "阀座喉径 d"}},
        SheetCase{"LiquidBare", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}}),
                  {"保温类型 | 非保温设备", "压力设备类型 | 半球封头卧式压力容器", "外壁校正系数 | 容器地面上无保温",
                   "安全阀开启方式 | 全启式安全阀", "介质类型 | 介质为液体"},
                  {"排放条件下汽化热 q | 400 | kJ/kg | ", "容器外径 Do | 2 | m | ", "容器总长 L | 10 | m | ",
                   "设备最高操作压力 Pw | 1.0 | MPa（表压） | ", "流量系数 K（额定排量系数） | 0.65 | – | ",
                   "气体分子量 M | 29 | kg/kmol | 不影响本例结果", "压缩因子 Z | 1 | – | 不影响本例结果",
                   "进口处介质温度 T | 20 | °C | 不影响本例结果", "绝热指数 k | 1.4 | – | 不影响本例结果",
                   "安全阀出口侧压力 Po | 0.5 | MPa（绝压） | ", "入口处液体密度 ρ | 1000 | kg/m³ | "},
                  {"总润湿面积 Ar", "外壁校正系数 F", "安全泄放量 W", "计算用整定压力 Pz", "排放压力 Pd", "背压 Po", "喷嘴面积 A",
                   "阀座喉径 d"}}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// The wall factor left unmade: not applicable to an insulated vessel, a gap for a bare one.
TEST_F(SheetInWindow, AnUnmadeWallFactorIsNotApplicableOnlyToAnInsulatedVessel)
{
    // The two calculations differ only in the first choice, insulated (0) and then bare (1), so
    // the changed text can come from nothing else. Row 2 is the wall factor.
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    EXPECT_EQ(Rows(sheet::kSelectionsHeading)[2], "外壁校正系数 | 不适用");
    Calculate({1, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    EXPECT_EQ(Rows(sheet::kSelectionsHeading)[2], "外壁校正系数 | 未选择");
}

TEST_F(SheetInWindow, InputsAreTheTextsAsTypedWhenTheCalculationRan)
{
    // The spaces around 400 are typed on purpose: they do not stop the calculation, and the sheet
    // must keep them, hence the double spaces in the expected row.
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit4", " 400 "}}}));
    Type("Edit4", "999");  // typed after the calculation: not on the sheet
    // The medium is changed to steam without another click, so the selection row must still name
    // gas.
    Choose("ComboBoxEx5", 1);
    EXPECT_EQ(Rows(sheet::kInputsHeading)[3], "排放条件下汽化热 q |  400  | kJ/kg | ");
    EXPECT_EQ(Rows(sheet::kSelectionsHeading)[4], "介质类型 | 介质为气体");
}

TEST_F(SheetInWindow, CommandsAreAvailableOnlyAfterACompletedCalculation)
{
    EXPECT_TRUE(Unavailable()) << "at start";
    // Lives through all three calculations, so the count of one box after the second click also
    // shows that the first one raised none.
    BoxCatcher boxes;
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    EXPECT_TRUE(Available()) << "after a calculation";
    Type("Edit4", "abc");
    ClickCalculate();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_TRUE(Unavailable()) << "after a failed calculation";
    // A failed run drops the earlier sheet instead of keeping it. Otherwise the commands could
    // hand out a sheet that no longer matches the inputs.
    EXPECT_EQ(form->LastSheet(), nullptr);
    Type("Edit4", "400");
    Type("Edit8", "2");  // math-library errors do not end the calculation
    ClickCalculate();
    EXPECT_TRUE(Available()) << "after a calculation with math-library boxes";
}

TEST_F(SheetInWindow, WorkingOutTheSheetShowsNoBoxAndChangesNoResult)
{
    BoxCatcher boxes;
    // Po = 2 over Pd = 1.508 gives r of about 1.326. With k = 1.4, r^(2/k) is about 1.50 and
    // r^((k+1)/k) about 1.62, so their difference under the root is negative.
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}));
    // Exactly the calculation's own boxes: the sheet's Ksub (root of a negative number) adds none.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"}));
    EXPECT_EQ(ShownResults(), (std::vector<std::string>{"443.2369", "62.8319", "NAN", "INF"}));
    // Column 2 holds the derivation's values; a Ksub without a real root must appear there as NAN
    // and not be left out.
    const std::vector<std::string> values = Column(sheet::kDerivationHeading, 2);
    EXPECT_NE(std::find(values.begin(), values.end(), "NAN"), values.end()) << "Ksub of a negative root";
}

TEST_F(SheetInWindow, CopyPutsPlainTextAndHtmlOnTheClipboard)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    // Emptied first, so content left by an earlier copy cannot satisfy the checks below.
    QApplication::clipboard()->clear();
    // Goes through the keyboard shortcut and not the action's trigger, so the key binding is
    // tested along with the copying.
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasText());
    ASSERT_TRUE(data->hasHtml());
    const QString text = data->text();
    // The line break straight after the title requires that nothing is appended to it, as a tag
    // would be; this test sets none.
    EXPECT_TRUE(text.startsWith(QStringLiteral("安全阀计算书\n"))) << text.toStdString();
    // The line breaks at both ends make this match whole lines: heading, tab-separated header,
    // then exactly four values.
    EXPECT_TRUE(text.contains(QStringLiteral("\n计算结果\n安全泄放量 W（kg/h）\t总润湿面积 Ar（m²）\t喷嘴面积 A（mm²）\t"
                                             "阀座喉径 d（mm）\n443.2369\t62.8319\t53.1373\t8.2254\n")))
        << text.toStdString();
    // Worked through: 2 / 2.4 = 0.8333, the exponent is 1.4 / 0.4 = 3.5, and 0.8333^3.5 =
    // 0.5282818.
    EXPECT_TRUE(text.contains(QStringLiteral("\n临界压力比 rc\trc = (2/(k + 1))^(k/(k − 1)) = (2 / (1.4 + 1))^(1.4 / (1.4 − 1))"
                                             "\t0.5282818\n")));
    const QString html = data->html();
    EXPECT_TRUE(html.contains(QStringLiteral("<h2 align=\"center\">安全阀计算书</h2>")));
    // HtmlTable writes centred bold cells only for an emphasised section, so this also checks that
    // the results are emphasised.
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"center\"><b>53.1373</b></td>"))) << html.toStdString();
}

TEST_F(SheetInWindow, HtmlEscapesWhatTheUserTyped)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    const QString html = form->LastSheet()->Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<td>保温材料导热系数 λ</td><td>0.046</td>")));
    // Works on a copy, so the odd section added below never reaches the sheet the window holds.
    sheet::Sheet copy = *form->LastSheet();
    // The one-column header is needed: HtmlTable writes as many cells per row as the header has,
    // so with an empty header the row's text would not appear at all.
    copy.AddSection(QStringLiteral("x"), {QStringLiteral("y")}).rows.push_back({QStringLiteral("<b>&")});
    // The exact text also catches double escaping: replacing & after < would turn &lt; into
    // &amp;lt;.
    EXPECT_TRUE(copy.Html().contains(QStringLiteral("<td>&lt;b&gt;&amp;</td>")));
}

TEST_F(SheetInWindow, PrintedPdfHoldsTheChineseTitleAndTheFourResults)
{
    Calculate({1, 1, 2, 2, 0}, Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // The inner scope destroys the writer, so the file is finished and closed before its text
        // is read.
        QPdfWriter writer(pdf);
        form->PrintSheet(&writer);
    }
    const QString text = testing_support::PdfText(pdf);
    for (const char* expected : {"安全阀计算书", "11964.3674", "66.6018", "1434.3438", "476.1593", "介质为气体"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " missing in:\n" << text.toStdString();
}

TEST_F(SheetInWindow, ExportWritesThePdfWhereChosenAndABadPlaceShowsABoxNamingIt)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    QTemporaryDir dir;
    QString suggested;
    QString chosen = dir.filePath(QStringLiteral("V-101"));
    // Stands in for the file dialog. It captures `chosen` by reference, so changing that variable
    // later redirects the second export without setting a new chooser.
    form->SetFileChooser([&](bool forSaving, const QString& s) {
        EXPECT_TRUE(forSaving);
        suggested = s;
        return chosen;
    });
    form->ExportSheetAction()->trigger();
    EXPECT_EQ(suggested.toStdString(), "安全阀计算书.pdf");
    // The chosen name was "V-101" without an ending; finding the file under this name shows that
    // the export adds ".pdf" itself.
    const QString text = testing_support::PdfText(dir.filePath(QStringLiteral("V-101.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("安全阀计算书")));
    // Squeezed text is searched for the page footer, and the match stops before the total, so the
    // test does not depend on how many pages the sheet takes.
    EXPECT_TRUE(testing_support::Squeezed(text).contains(QStringLiteral("第1页共")));

    chosen = dir.filePath(QStringLiteral("folder.pdf"));
    // A folder already bearing the chosen name makes opening the file for writing fail.
    ASSERT_TRUE(QDir().mkdir(chosen));
    BoxCatcher boxes;
    form->ExportSheetAction()->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    // rfind with position 0 tests for a prefix. The reason after the colon is left open, and the
    // box must give the file's name without its folder path.
    EXPECT_EQ(boxes.boxes[0].text.rfind("无法导出计算书“folder.pdf”：", 0), 0U) << boxes.boxes[0].text;
}

TEST_F(SheetInWindow, CtrlPOpensThePrintPreview)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    QString seen;
    // Must be set before the key press: the preview is modal and holds up keyClick until it
    // closes, so only a timer running in its event loop can look at it.
    QTimer::singleShot(200, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            seen = dialog->windowTitle();
            // Closes the preview without printing, which lets keyClick return.
            dialog->reject();
        }
    });
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seen.toStdString(), "打印计算书");
}

TEST_F(SheetInWindow, RightClickOutsideAnEditOffersTheSheetCommandsAndHelp)
{
    QStringList offered;
    // Set beforehand for the same reason as with a dialog: the open menu runs its own event loop,
    // and the timer reads the entries and closes it from inside.
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                offered << a->text() + (a->isEnabled() ? "" : " (unavailable)");
            menu->close();
        }
    });
    // No calculation has run in this test, so the commands that need a sheet must be offered
    // greyed out, not hidden.
    QWidget* label = form->findChild<QWidget*>(QStringLiteral("Label21"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &event);
    // The empty strings are the separators, whose actions have no text; they pin the grouping as
    // well as the order.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("复制计算书 (unavailable)"), QStringLiteral("打印计算书… (unavailable)"),
                                    QStringLiteral("导出 PDF… (unavailable)"),
                                    QStringLiteral("对照计算… (unavailable)"), QStringLiteral("水和水蒸气物性…"), QStringLiteral("选型… (unavailable)"), QString(), QStringLiteral("打开算例…"), QStringLiteral("保存算例"),
                                    QStringLiteral("另存算例为…"), QStringLiteral("算例信息…"), QString(),
                                    QStringLiteral("帮助"), QStringLiteral("关于")}));
}

TEST_F(SheetInWindow, StandardButtonsReadInChinese)
{
    BoxCatcher boxes;
    // Text that is not a number is the simplest way to raise the application's error box, whose
    // button is what this test is about.
    Type("Edit4", "x");
    Choose("ComboBoxEx1", 0);
    ClickCalculate();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].okText, "确定");
}

}  // namespace
