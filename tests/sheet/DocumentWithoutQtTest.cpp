// The sheet's document in a program without Qt (this one links no Qt library): a case's sheet
// from its report, the text forms, the escapes and the counting in UTF-16 units.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cases/HeadlessForm.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/IdentityText.h"
#include "tests/calc/CalcCases.h"

namespace {

using sheet::doc::Document;

cases::Case GasVessel()
{
    cases::Case c;
    c.project = "乙烯装置";
    c.tag = "V-101";
    const int indices[] = {0, 0, -1, 0, 0};
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = indices[i];
    const calc_cases::Edits edits = calc_cases::Merge({calc_cases::kVessel, calc_cases::kGas});
    for (int i = 0; i < cases::kFieldCount; ++i) {
        const auto it = edits.find(cases::kFields[i].edit);
        c.fields[i] = it == edits.end() ? std::string(cases::kFields[i].startText) : it->second;
    }
    return c;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(DocumentWithoutQt, ASheetFromTheReportInItsOrder)
{
    const cases::Case c = GasVessel();
    const cases::CaseReport report = cases::HeadlessCalculator().Calculate(c);
    const Document doc = sheet::doc::DocumentOf(c, report, {2026, 5, 4, 9, 30, 0, 0});
    std::vector<std::string> headings;
    for (const sheet::doc::Section& s : doc.sections)
        headings.push_back(s.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{sheet::kFrontHeading, sheet::kResultsHeading, sheet::kSelectionsHeading,
                                                  sheet::kInputsHeading, sheet::kDerivationHeading, sheet::kBasisHeading,
                                                  sheet::kPressureHeading, sheet::kCrossCheckHeading, sheet::kValveHeading,
                                                  sheet::kValveChecklistHeading}));
    EXPECT_EQ(doc.Find(sheet::kResultsHeading)->rows.at(0).at(0), report.results[0]);
    EXPECT_EQ(doc.Find("none"), nullptr);

    const std::vector<std::string> lines = Lines(sheet::doc::PlainText(doc));
    ASSERT_GT(lines.size(), 5U);
    EXPECT_EQ(lines[0], "安全阀计算书　位号 V-101");
    EXPECT_EQ(lines[1], sheet::doc::StatusLine(report.verdict));
    EXPECT_EQ(lines[2], "项目名称\t乙烯装置");
    EXPECT_EQ(lines[4], "计算时间\t2026-05-04 09:30:00");
    EXPECT_EQ(lines.back(), sheet::doc::ProgramLine());
    const std::string html = sheet::doc::Html(doc, true);
    EXPECT_EQ(html.find("乙烯装置"), std::string::npos) << "the pages' heads show the project";
    EXPECT_NE(sheet::doc::Html(doc).find("<td>乙烯装置</td>"), std::string::npos);
}

TEST(DocumentWithoutQt, TextsAndTimes)
{
    const std::pair<std::string, std::string> escaped[] = {
        {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;'"}, {"", ""}, {"乙烯", "乙烯"}};
    for (const auto& [text, html] : escaped)
        EXPECT_EQ(sheet::doc::HtmlEscaped(text), html);

    const std::pair<sheet::doc::CalculationTime, std::string> times[] = {
        {{2026, 5, 4, 9, 30, 7, 999}, "2026-05-04 09:30:07"}, {{999, 12, 31, 23, 59, 59, 0}, "0999-12-31 23:59:59"}, {{}, ""}};
    for (const auto& [when, text] : times)
        EXPECT_EQ(sheet::doc::TimeText(when), text);

    const std::pair<std::string, std::string> identities[] = {
        {"  V-101 \t\n 一期\u3000", "V-101 一期"}, {"a\u202Eb", "a\\u202Eb"}, {"\x01x", "\\x01x"}, {"\u2028", ""}};
    for (const auto& [text, shown] : identities)
        EXPECT_EQ(sheet::doc::IdentityText(text), shown) << text;

    // A Chinese character and one beyond the BMP count two units of width; a byte that is not
    // UTF-8 is read as U+FFFD.
    EXPECT_EQ(sheet::doc::DisplayUnits("ab乙\U0001F600"), 6);
    EXPECT_EQ(sheet::doc::Utf16("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(sheet::doc::Utf8(sheet::doc::Utf16("乙\U0001F600")), "乙\U0001F600");
}

TEST(DocumentWithoutQt, ShorteningCountsUtf16UnitsAndKeepsPairsWhole)
{
    // 9 UTF-16 units each, a pair at units 2 and 3 of the first and at 6 and 7 of the second.
    const std::u16string front = sheet::doc::Utf16("ab\U0001F600cdefg");
    const std::u16string back = sheet::doc::Utf16("abcdef\U0001F600g");
    const std::tuple<std::u16string, int, std::string> kept[] = {
        {front, 0, " … "},          {front, 1, "a … "},           {front, 3, "ab … g"},
        {front, 4, "ab … g"},       {front, 5, "ab\U0001F600 … g"}, {front, 8, "ab\U0001F600cd … fg"},
        {back, 5, "abcd … g"},      {back, 6, "abcd … g"},        {back, 8, "abcdef … g"}};
    for (const auto& [text, units, shortened] : kept)
        EXPECT_EQ(sheet::doc::ElidedMiddleAt(text, units), shortened) << units;
    const auto within = [](std::size_t most) {
        return [most](const std::string& t) { return sheet::doc::Utf16(t).size() <= most; };
    };
    EXPECT_EQ(sheet::doc::ElidedMiddle("ab\U0001F600cdefg", within(20)), "ab\U0001F600cdefg");
    EXPECT_EQ(sheet::doc::ElidedMiddle("ab\U0001F600cdefg", within(8)), "ab\U0001F600 … g");
    EXPECT_EQ(sheet::doc::ElidedMiddle("ab\U0001F600cdefg", within(2)), "…");
}

}  // namespace
