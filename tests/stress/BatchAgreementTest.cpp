// One calculation, two front ends: a few thousand seeded random cases (good numbers, malformed
// texts, extremes) run through the real window, one click each, and through the batch, CSV in
// and CSV out. Every result text, the error box's text, the math library's boxes and the API
// cross-check's cells must agree.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/CrossCheckText.h"
#include "cases/Batch.h"
#include "cases/CaseFile.h"
#include "cases/CsvTable.h"
#include "form/CrossCheckDialog.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

constexpr std::uint32_t kSeed = 20261216;
constexpr int kCases = 3000;
const std::string kAppTitle = "安全阀计算软件";

// Typical values of each field (t, λ, δ, q, Do, L, h, Po, Pw, K, M, Z, T, k, φ, hv, ρ).
const std::vector<std::vector<const char*>> kTypical = {
    {"100", "250", "650", "700"}, {"0.046", "0.05"}, {"0.04", "0.1"},   {"400", "2257", "0"}, {"2", "3.2"},
    {"10", "6.5"},                {"5", "2"},        {"", "0.1", "1.0", "2"}, {"1.0", "1.8", "4.0", "8.0", "12", "25"},
    {"0.65", "0.9"},              {"29", "18", "44"}, {"1", "0.95"},    {"20", "200", "-300"}, {"1.4", "1.3", "1", "0.5"},
    {"0.5", "0.785", "45"},       {"2", "5"},        {"1000", "800"}};
// Texts that fail, overflow, underflow or need quoting in CSV.
const std::vector<const char*> kOdd = {"",     " ",   "abc",   "1 000", "1,5",  "\"2\"", "１０", "1e5000", "1e400",
                                       "-1e300", "1e-400", "0",  "-5",    ".",    "-.",   "1e",   " 7 ",   "\t3"};

cases::Case RandomCase(std::mt19937& random)
{
    cases::Case c;
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = std::uniform_int_distribution<int>(-1, cases::kSelections[i].itemCount - 1)(random);
    for (int i = 0; i < cases::kFieldCount; ++i) {
        const bool odd = std::uniform_int_distribution<int>(0, 19)(random) == 0;
        const auto& pool = odd ? kOdd : kTypical[i];
        c.fields[i] = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    }
    return c;
}

// What one click shows: the four result texts, the error box, the math boxes joined by "; ",
// then the cross-check's five cells (empty when the calculation stopped).
std::vector<std::string> ClickInWindow(TFrm1& form, const cases::Case& c)
{
    form.ApplyCase(c);
    testing_support::BoxCatcher boxes;
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    std::vector<std::string> shown;
    for (int i = 1; i <= 4; ++i)
        shown.push_back(form.findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i))->text().toStdString());
    std::string error, math;
    for (const auto& box : boxes.boxes) {
        if (box.title == kAppTitle)
            error = box.text;
        else
            math += (math.empty() ? "" : "; ") + box.text;
    }
    shown.push_back(error);
    shown.push_back(math);
    std::array<std::string, 6> cross{};
    if (form.LastCrossCheck() != nullptr)
        cross = calc::CrossCheckCells(form.LastCrossCheck()->result);
    if (form.LastCrossCheck() != nullptr)  // the IAPWS-IF97 notes follow the cross-check's text
        for (const std::string& note : form.LastCrossCheck()->waterNotes)
            cross.back() += (cross.back().empty() ? "" : " ") + note;
    shown.insert(shown.end(), cross.begin(), cross.end());
    return shown;
}

class BatchAgreement : public testing_support::WindowFixture {};

TEST_F(BatchAgreement, TheWindowsListsAreTheBatchsItems)
{
    for (const cases::SelectionKey& s : cases::kSelections) {
        QStringList items;
        for (int i = 0; i < s.itemCount; ++i)
            items << QString::fromUtf8(s.items[i]);
        QStringList shown;
        for (int i = 0; i < Combo(s.combo)->count(); ++i)
            shown << Combo(s.combo)->itemText(i);
        EXPECT_EQ(shown, items) << s.key;
    }
}

TEST_F(BatchAgreement, EveryTextOfThousandsOfRandomCases)
{
    std::mt19937 random(kSeed);
    std::vector<cases::Case> all;
    std::string table;
    std::vector<std::string_view> header;
    std::vector<std::string> keys;
    for (const cases::SelectionKey& s : cases::kSelections)
        keys.emplace_back(s.key);
    for (const cases::FieldKey& f : cases::kFields)
        keys.emplace_back(f.key);
    cases::AppendCsvRecord(table, {keys.begin(), keys.end()});
    for (int n = 0; n < kCases; ++n) {
        all.push_back(RandomCase(random));
        std::vector<std::string> cells;
        for (int i = 0; i < cases::kSelectionCount; ++i)
            cells.push_back(all.back().Selection(i) < 0 ? "" : std::to_string(all.back().Selection(i)));
        for (int i = 0; i < cases::kFieldCount; ++i)
            cells.push_back(all.back().Field(i));
        cases::AppendCsvRecord(table, {cells.begin(), cells.end()});
    }

    QTemporaryDir dir;
    const std::string in = dir.filePath(QStringLiteral("cases.csv")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("results.csv")).toStdString();
    std::FILE* file = std::fopen(in.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(table.data(), 1, table.size(), file);
    std::fclose(file);
    cases::BatchOptions options;
    options.inputs = {in};
    options.output = out;
    ASSERT_EQ(cases::RunBatch(options, stdout, stderr), cases::kBatchDone);

    file = std::fopen(out.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    cases::CsvReader reader(file);
    std::vector<std::string> row;
    ASSERT_TRUE(reader.Next(row));  // the header
    int withError = 0, withMath = 0, withRatio = 0, shortfalls = 0, marginal = 0, notApplicable = 0;
    for (int n = 0; n < kCases; ++n) {
        ASSERT_TRUE(reader.Next(row)) << "row " << n;
        // The described results and the cross-check; the valve selection's five columns and the status follow.
        const std::vector<std::string> batch(row.end() - 19, row.end() - 7);
        const std::vector<std::string> window = ClickInWindow(*form, all[n]);
        ASSERT_EQ(window, batch) << "case " << n << ": "
                                 << cases::CaseToJson(all[n]).toStdString();
        withError += !batch[4].empty();
        withMath += !batch[5].empty();
        withRatio += !batch[9].empty();
        shortfalls += batch[10] == "shortfall";
        marginal += batch[10] == "marginal";
        notApplicable += batch[10] == "n/a";
    }
    EXPECT_FALSE(reader.Next(row));
    std::fclose(file);
    // The mix reaches every kind of outcome.
    EXPECT_GT(withError, kCases / 10);
    EXPECT_GT(withMath, 10);
    EXPECT_GT(kCases - withError, kCases / 10);
    EXPECT_GT(withRatio, kCases / 30);  // R needs a positive K, which random texts often are not
    EXPECT_GT(shortfalls, 10);
    EXPECT_GT(marginal, 0);
    EXPECT_GT(notApplicable, 10);
    std::printf("%d cases: %d with an error box, %d with math-library boxes; cross-check: %d with a ratio, "
                "%d short, %d marginal, %d not compared\n",
                kCases, withError, withMath, withRatio, shortfalls, marginal, notApplicable);
}

}  // namespace
