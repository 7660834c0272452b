// The Chinese user guide cannot drift from the program: its worked examples run through the real
// window, every input and selection of the form is described with its label, symbol and items,
// and the guide the help window shows is the one in docs/.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <vector>

#include "cases/Batch.h"
#include "form/HelpWindow.h"
#include "tests/support/DocumentExamples.h"

namespace {

using testing_support::WorkedExample;

const QString kGuide = QStringLiteral(SVC_USER_GUIDE);

std::vector<WorkedExample> GuideExamples()
{
    return testing_support::ReadCompactWorkedExamples(kGuide, QStringLiteral("## 12 计算实例"));
}

TEST(UserGuide, HasItsTableOfWorkedExamples)
{
    EXPECT_EQ(GuideExamples().size(), 10U) << "table of worked examples not found in " SVC_USER_GUIDE;
}

TEST(UserGuide, TheHelpWindowShowsTheGuideOfTheRepository)
{
    const QString onDisk = testing_support::ReadDocument(kGuide);
    ASSERT_FALSE(onDisk.isEmpty());
    EXPECT_TRUE(form::UserGuideMarkdown() == onDisk) << "the bundled guide is not docs/user-guide.zh_CN.md";
}

// The guide's list of the batch's result columns is the program's, in its order, and the counts
// it states in words are the sizes of the groups it names.
TEST(UserGuide, NamesTheBatchsResultColumnsInTheProgramsOrder)
{
    const QString guide = testing_support::ReadDocument(kGuide);
    const qsizetype start = guide.indexOf(QStringLiteral("再加 `W`"));
    const qsizetype end = guide.indexOf(QStringLiteral("各列的完整说明"), start);
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    const QString sentence = guide.mid(start, end - start);
    std::vector<std::string> named;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("`([^`]+)`")).globalMatch(sentence))
        named.push_back(m.captured(1).toStdString());
    const std::vector<std::string> columns(std::begin(cases::kResultColumns), std::end(cases::kResultColumns));
    EXPECT_EQ(named, columns);

    const auto at = [&](const char* name) { return std::find(columns.begin(), columns.end(), name) - columns.begin(); };
    static const char* const kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const auto cross = at("check") + 1 - at("W_api");
    const auto selection = at("valve_check") + 1 - at("suggested_orifice");
    ASSERT_LT(cross, 10);
    ASSERT_LT(selection, 10);
    EXPECT_TRUE(sentence.contains(QStringLiteral("对照计算的%1列 `W_api`").arg(QString::fromUtf8(kNumerals[cross]))))
        << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("选型的%1列 `suggested_orifice`").arg(QString::fromUtf8(kNumerals[selection]))))
        << sentence.toStdString();
    const auto status = static_cast<std::ptrdiff_t>(columns.size()) - at("status");
    ASSERT_LT(status, 10);
    EXPECT_TRUE(sentence.contains(QStringLiteral("结论的%1列 `status`").arg(QString::fromUtf8(kNumerals[status]))))
        << sentence.toStdString();
}

class GuideExampleInWindow : public testing_support::WorkedExampleWindow,
                             public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(GuideExampleInWindow, IsWhatTheWindowShows) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(UserGuide, GuideExampleInWindow, ::testing::ValuesIn(GuideExamples()),
                         [](const ::testing::TestParamInfo<WorkedExample>& info) {
                             return "Row" + std::to_string(info.index + 1);
                         });

// Each edit with the label that names it in the window.
const std::pair<const char*, const char*> kEditLabels[] = {
    {"Edit1", "Label1"},   {"Edit2", "Label2"},   {"Edit3", "Label3"},   {"Edit4", "Label4"},   {"Edit5", "Label5"},
    {"Edit6", "Label6"},   {"Edit7", "Label7"},   {"Edit8", "Label8"},   {"Edit9", "Label11"},  {"Edit10", "Label12"},
    {"Edit11", "Label13"}, {"Edit12", "Label14"}, {"Edit13", "Label15"}, {"Edit14", "Label16"}, {"Edit15", "Label19"},
    {"Edit16", "Label20"}, {"Edit17", "Label22"}};

class GuideDescribesTheForm : public testing_support::WindowFixture {
protected:
    QString Guide() const { return testing_support::ReadDocument(kGuide); }
};

// The input table (label, symbol, unit, meaning, used by, typical value) has a full row for
// every edit, under the label the window shows and with the symbol the documents type it by.
TEST_F(GuideDescribesTheForm, EveryInputByItsLabelAndSymbol)
{
    const std::vector<QStringList> rows = testing_support::TableRows(Guide(), QStringLiteral("## 5 输入项"));
    for (const auto& [edit, labelName] : kEditLabels) {
        const QString label = form->findChild<QLabel*>(QString::fromLatin1(labelName))->text();
        QString symbol;
        for (const auto& [s, field] : testing_support::kFieldOfSymbol)
            if (field == edit)
                symbol = s;
        const QStringList* found = nullptr;
        for (const QStringList& row : rows)
            if (row.size() == 6 && row[0] == label)
                found = &row;
        ASSERT_NE(found, nullptr) << edit << " (" << label.toStdString() << ") is not in the guide's input table";
        EXPECT_EQ((*found)[1].toStdString(), symbol.toStdString()) << edit;
        for (int cell = 2; cell < 6; ++cell)
            EXPECT_FALSE((*found)[cell].isEmpty()) << edit << " column " << cell;
    }
}

// The selection table names every combo box by its prompt and lists every item.
TEST_F(GuideDescribesTheForm, EverySelectionByItsPromptWithEveryItem)
{
    const std::vector<QStringList> rows = testing_support::TableRows(Guide(), QStringLiteral("## 4 选择项"));
    for (int i = 1; i <= 5; ++i) {
        const QComboBox* combo = Combo("ComboBoxEx" + std::to_string(i));
        const QString prompt = combo->property("prompt").toString();
        const QStringList* found = nullptr;
        for (const QStringList& row : rows)
            if (row.size() == 3 && row[0] == prompt)
                found = &row;
        ASSERT_NE(found, nullptr) << "ComboBoxEx" << i << " (" << prompt.toStdString() << ") is not in the guide";
        for (int item = 0; item < combo->count(); ++item)
            EXPECT_TRUE((*found)[1].contains(combo->itemText(item))) << combo->itemText(item).toStdString();
        EXPECT_FALSE((*found)[2].isEmpty());
    }
}

}  // namespace
