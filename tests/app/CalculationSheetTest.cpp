// The calculation sheet: its content for each medium equals what the window showed, the commands
// are available only after a completed calculation, the clipboard carries plain text and HTML,
// a printed PDF holds the Chinese title and the results, and standard buttons read in Chinese.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/NamedRows.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using testing_support::BoxCatcher;
using testing_support::PrintTo;
using Rows = std::vector<std::pair<std::string, std::string>>;

class SheetInWindow : public testing_support::WindowFixture {
protected:
    void Calculate(const Selection& s, const Edits& edits) const
    {
        Fill(s, edits);
        ClickCalculate();
    }
    bool Available() const { return form->CopySheetAction()->isEnabled() && form->PrintSheetAction()->isEnabled(); }
    bool Unavailable() const { return !form->CopySheetAction()->isEnabled() && !form->PrintSheetAction()->isEnabled(); }

    // Intermediate values by symbol ("流动状态" for the regime), as the sheet shows them.
    std::map<std::string, std::string> Intermediates() const
    {
        std::map<std::string, std::string> out;
        for (const calc::SheetValue& v : form->LastSheet()->intermediates)
            out[v.symbol.empty() ? v.name : v.symbol] = form::SheetValueText(v).toStdString();
        return out;
    }
    static Rows ToRows(const std::vector<form::CalculationSheet::Row>& rows)
    {
        Rows out;
        for (const auto& [caption, text] : rows)
            out.emplace_back(caption.toStdString(), text.toStdString());
        return out;
    }
};

struct SheetCase {
    const char* name;
    Selection selection;
    Edits edits;
    Rows selections;
    std::map<std::string, std::string> intermediates;  // symbol → text, the whole set
    std::vector<std::string> inputLabels;               // labels of the inputs the case read
};

class SheetContent : public SheetInWindow, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetContent, HoldsTheCaseInputsIntermediatesAndTheWindowsResults)
{
    const SheetCase& c = GetParam();
    Calculate(c.selection, c.edits);
    ASSERT_NE(form->LastSheet(), nullptr);
    const form::CalculationSheet& sheet = *form->LastSheet();
    EXPECT_EQ(ToRows(sheet.selections), c.selections);
    EXPECT_EQ(Intermediates(), c.intermediates);
    std::vector<std::string> labels;
    for (const auto& [label, text] : ToRows(sheet.inputs))
        labels.push_back(label);
    EXPECT_EQ(labels, c.inputLabels);
    EXPECT_EQ(ToRows(sheet.results), (Rows{{"安全泄放量(kg/h)", Result("StaticText1")},
                                           {"总润湿面积(m2)", Result("StaticText2")},
                                           {"喷嘴面积(mm2)", Result("StaticText3")},
                                           {"阀座喉径(mm)", Result("StaticText4")}}));
}

const std::vector<std::string> kInsulatedGasLabels{
    "排放温度(℃)", "保温材料的导热系数(W/m ℃)", "保温厚度(m)", "排放条件下汽化热(kJ/kg)", "压力容器外径(m)",
    "压力容器总长(m)", "设备最高操作压力(Mpa表)", "流量系数", "气体分子量", "气体在Pm时的压缩系数",
    "进口处介质温度(℃)", "气体绝热系数", "安全阀出口侧压力(MPa绝压)"};

// Values from tests/calc/reference_values.py, six decimals.
INSTANTIATE_TEST_SUITE_P(
    EveryMedium, SheetContent,
    ::testing::Values(
        SheetCase{"GasCritical", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                  {{"保温类型", "保温设备"}, {"压力设备类型", "半球封头卧式压力容器"}, {"容器外壁纠正系数", "未选择"},
                   {"安全阀开启方式", "全启式安全阀"}, {"介质类型", "介质为气体"}},
                  {{"Ar", "62.831853"}, {"Pz", "1.280000"}, {"Pd", "1.508000"}, {"Po", "0.000000"},
                   {"r", "0.000000"}, {"rc", "0.528282"}, {"流动状态", "临界流动 (r ≤ rc)"}, {"C", "356.060357"}},
                  kInsulatedGasLabels},
        SheetCase{"GasSubcritical", {0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit8", "1.0"}, {"Edit16", "2"}}}),
                  {{"保温类型", "保温设备"}, {"压力设备类型", "半球封头卧式压力容器"}, {"容器外壁纠正系数", "未选择"},
                   {"安全阀开启方式", "微启式平面密封"}, {"介质类型", "介质为气体"}},
                  {{"Ar", "62.831853"}, {"Pz", "1.280000"}, {"Pd", "1.508000"}, {"Po", "1.000000"},
                   {"r", "0.663130"}, {"rc", "0.528282"}, {"流动状态", "亚临界流动 (r > rc)"}, {"C", "356.060357"},
                   {"Ksub", "0.656559"}},
                  {"排放温度(℃)", "保温材料的导热系数(W/m ℃)", "保温厚度(m)", "排放条件下汽化热(kJ/kg)",
                   "压力容器外径(m)", "压力容器总长(m)", "设备最高操作压力(Mpa表)", "流量系数", "气体分子量",
                   "气体在Pm时的压缩系数", "进口处介质温度(℃)", "气体绝热系数", "安全阀开启高度(mm)",
                   "安全阀出口侧压力(MPa绝压)"}},
        SheetCase{"SteamHighPressureIntactInsulation", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                  {{"保温类型", "非保温设备"}, {"压力设备类型", "半球封头卧式压力容器"},
                   {"容器外壁纠正系数", "容器地面有完好保温"}, {"安全阀开启方式", "全启式安全阀"},
                   {"介质类型", "介质为水蒸气"}},
                  {{"Ar", "62.831853"}, {"F", "0.003885"}, {"Pz", "10.600000"}, {"Pd", "11.760000"},
                   {"Po", "0.000000"}, {"Ps", "11.018000"}, {"N", "1.202985"}},
                  {"排放温度(℃)", "保温材料的导热系数(W/m ℃)", "保温厚度(m)", "排放条件下汽化热(kJ/kg)",
                   "压力容器外径(m)", "压力容器总长(m)", "设备最高操作压力(Mpa表)", "气体分子量",
                   "气体在Pm时的压缩系数", "进口处介质温度(℃)", "气体绝热系数", "安全阀出口侧压力(MPa绝压)"}},
        SheetCase{"LiquidBare", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}}),
                  {{"保温类型", "非保温设备"}, {"压力设备类型", "半球封头卧式压力容器"},
                   {"容器外壁纠正系数", "容器地面上无保温"}, {"安全阀开启方式", "全启式安全阀"},
                   {"介质类型", "介质为液体"}},
                  {{"Ar", "62.831853"}, {"F", "1.000000"}, {"Pz", "1.280000"}, {"Pd", "1.508000"},
                   {"Po", "0.500000"}},
                  {"排放条件下汽化热(kJ/kg)", "压力容器外径(m)", "压力容器总长(m)", "设备最高操作压力(Mpa表)",
                   "流量系数", "气体分子量", "气体在Pm时的压缩系数", "进口处介质温度(℃)", "气体绝热系数",
                   "安全阀出口侧压力(MPa绝压)", "入口处液体密度(Kg/m3)"}}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST_F(SheetInWindow, InputsAreTheTextsAsTypedWhenTheCalculationRan)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit4", " 400 "}}}));
    Type("Edit4", "999");  // typed after the calculation: not on the sheet
    Choose("ComboBoxEx5", 1);
    const Rows inputs = ToRows(form->LastSheet()->inputs);
    EXPECT_EQ(inputs[3], (std::pair<std::string, std::string>{"排放条件下汽化热(kJ/kg)", " 400 "}));
    EXPECT_EQ(ToRows(form->LastSheet()->selections)[4].second, "介质为气体");
}

TEST_F(SheetInWindow, CommandsAreAvailableOnlyAfterACompletedCalculation)
{
    EXPECT_TRUE(Unavailable()) << "at start";
    BoxCatcher boxes;
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    EXPECT_TRUE(Available()) << "after a calculation";
    Type("Edit4", "abc");
    ClickCalculate();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_TRUE(Unavailable()) << "after a failed calculation";
    EXPECT_EQ(form->LastSheet(), nullptr);
    Type("Edit4", "400");
    Type("Edit8", "2");  // math-library errors do not end the calculation
    ClickCalculate();
    EXPECT_TRUE(Available()) << "after a calculation with math-library boxes";
}

TEST_F(SheetInWindow, WorkingOutTheSheetShowsNoBoxAndChangesNoResult)
{
    BoxCatcher boxes;
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}));
    // Exactly the calculation's own boxes: the sheet's Ksub (root of a negative number) adds none.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"}));
    EXPECT_EQ(ShownResults(), (std::vector<std::string>{"443.2369", "62.8319", "NAN", "INF"}));
    EXPECT_EQ(Intermediates().at("Ksub"), "NAN");
}

TEST_F(SheetInWindow, CopyPutsPlainTextAndHtmlOnTheClipboard)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    QApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasText());
    ASSERT_TRUE(data->hasHtml());
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("安全阀计算书\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n安全泄放量(kg/h)\t443.2369\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n阀座喉径(mm)\t8.2254\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n临界压力比\trc\t0.528282\t-\n")));
    const QString html = data->html();
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>安全阀计算书</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>喷嘴面积(mm2)</td><td>53.1373</td>"))) << html.toStdString();
}

TEST_F(SheetInWindow, HtmlEscapesWhatTheUserTyped)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    const QString html = form->LastSheet()->Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<td>保温材料的导热系数(W/m ℃)</td><td>0.046</td>")));
    form::CalculationSheet sheet = *form->LastSheet();
    sheet.inputs.emplace_back(QStringLiteral("x"), QStringLiteral("<b>&"));
    EXPECT_TRUE(sheet.Html().contains(QStringLiteral("<td>&lt;b&gt;&amp;</td>")));
}

TEST_F(SheetInWindow, PrintedPdfHoldsTheChineseTitleAndTheFourResults)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is installed by the set-up";
    Calculate({1, 1, 2, 2, 0}, Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(pdf);
        form->PrintSheet(&writer);
    }
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char* expected : {"安全阀计算书", "11964.3674", "66.6018", "1434.3438", "476.1593", "介质为气体"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " missing in:\n" << text.toStdString();
}

TEST_F(SheetInWindow, CtrlPOpensThePrintPreview)
{
    Calculate({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    QString seen;
    QTimer::singleShot(200, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            seen = dialog->windowTitle();
            dialog->reject();
        }
    });
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seen.toStdString(), "打印计算书");
}

TEST_F(SheetInWindow, RightClickOutsideAnEditOffersTheSheetCommandsAndHelp)
{
    QStringList offered;
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                offered << a->text() + (a->isEnabled() ? "" : " (unavailable)");
            menu->close();
        }
    });
    QWidget* label = form->findChild<QWidget*>(QStringLiteral("Label21"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &event);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("复制计算书 (unavailable)"), QStringLiteral("打印计算书… (unavailable)"),
                                    QStringLiteral("对照计算… (unavailable)"), QString(), QStringLiteral("打开算例…"), QStringLiteral("保存算例"),
                                    QStringLiteral("另存算例为…"), QStringLiteral("算例信息…"), QString(),
                                    QStringLiteral("帮助"), QStringLiteral("关于")}));
}

TEST_F(SheetInWindow, StandardButtonsReadInChinese)
{
    BoxCatcher boxes;
    Type("Edit4", "x");
    Choose("ComboBoxEx1", 0);
    ClickCalculate();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].okText, "确定");
}

}  // namespace
