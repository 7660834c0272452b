// The derivation of a calculation sheet: for every medium its lines in the described order, each
// line's substituted numbers giving its printed value on a hand calculator (evaluated here), the
// values equal to the calculation's own, the reads recorded quietly, and the inputs that do not
// enter a case's results.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calc/Derivation.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/MathErrorRecorder.h"
#include "tests/support/NamedRows.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using calc_cases::Snapshot;
using testing_support::PrintTo;


// A hand calculator for the substituted side of a line: + − × / ^, brackets, π, sin, numbers.
class HandCalculator {
public:
    explicit HandCalculator(std::string text) : s_(std::move(text)) {}
    // Parses the text by recursive descent: Sum calls Product, Product calls Power, Power calls
    // Unary and Unary calls Primary, so each level binds tighter than its caller. The position is
    // not reset, so an object evaluates its text once. Whatever remains unread after the outermost
    // sum throws, which stops a formula with an unknown sign from passing on its first half.
    double Evaluate()
    {
        const double v = Sum();
        Blanks();
        if (p_ != s_.size())
            throw std::runtime_error("unread: " + s_.substr(p_));
        return v;
    }

private:
    void Blanks()
    {
        while (p_ < s_.size() && s_[p_] == ' ')
            ++p_;
    }
    // Consumes the token if it comes next, after any spaces. On a mismatch only the spaces are
    // consumed, so callers can try one token after another. Tokens are strings rather than
    // characters because "×", "−" and "π" take several bytes in UTF-8. At the end of the text the
    // comparison simply fails.
    bool Take(const std::string& token)
    {
        Blanks();
        if (s_.compare(p_, token.size(), token) != 0)
            return false;
        p_ += token.size();
        return true;
    }
    // Loops instead of recursing on the right, so that equal ranks group from the left: 10 − 3 − 2
    // gives 5, not 9. The subtraction sign here is the typographic "−"; the ASCII "-" is accepted
    // only as a sign, in Unary.
    double Sum()
    {
        double v = Product();
        for (;;) {
            if (Take("+"))
                v += Product();
            else if (Take("−"))
                v -= Product();
            else
                return v;
        }
    }
    double Product()
    {
        double v = Power();
        for (;;) {
            if (Take("×"))
                v *= Power();
            else if (Take("/"))
                v /= Power();
            else
                return v;
        }
    }
    // The exponent is read by Power itself, so chains group from the right: 2^3^2 is 2^9. The
    // exponent ends before "×" or "/", hence 62.831853^0.82 × 9.4 multiplies the finished power. A
    // leading sign belongs to the base, so -2^2 gives 4.
    double Power()
    {
        const double base = Unary();
        return Take("^") ? std::pow(base, Power()) : base;
    }
    double Unary() { return Take("-") ? -Unary() : Take("+") ? Unary() : Primary(); }
    double Primary()
    {
        if (Take("(")) {
            const double v = Sum();
            if (!Take(")"))
                throw std::runtime_error("missing ) in " + s_);
            return v;
        }
        // Ten digits differ from π by about 1 part in 10^10, far below the relative tolerance of
        // 1e-6 in the value test.
        if (Take("π"))
            return 3.141592654;
        // The argument is a single primary, normally a bracket, and is taken in radians; a
        // following "^" applies to the sine, not to its argument.
        if (Take("sin"))
            return std::sin(Primary());
        Blanks();
        // stod stops at the first character that is not part of the number and reports the length
        // it used, so "100) / 0.04" advances by 3. If no number starts here it throws, which fails
        // the test.
        std::size_t used = 0;
        const double v = std::stod(s_.substr(p_), &used);
        p_ += used;
        return v;
    }

    std::string s_;
    std::size_t p_ = 0;
};

// The substituted side of a formula: after its last "= ", without a closing remark in brackets.
std::string Substituted(const std::string& formula)
{
    // Searching from the end skips the symbolic part: "Pd = 1.1·Pz + 0.1 = 1.1 × 1.28 + 0.1"
    // leaves "1.1 × 1.28 + 0.1". The formula must contain "= ", so the caller filters out lines
    // without an equals sign first.
    std::string text = formula.substr(formula.rfind("= ") + 2);
    // Remarks use the full-width bracket, while brackets of the arithmetic are ASCII, so cutting
    // here never removes part of the sum.
    const auto remark = text.find("（");
    return remark == std::string::npos ? text : text.substr(0, remark);
}

struct DerivationCase {
    // Becomes the suffix of the generated test's name, so it must be unique and consist of letters
    // and digits.
    const char* name;
    Selection selection;
    Edits edits;
    // Compared as a whole, so a missing, extra or moved line fails the case.
    std::vector<std::string> quantities;  // in order
    std::vector<std::pair<std::string, std::string>> lines;  // some lines: formula → value
};

// Shares its name with the function under test, which is why the tests call it as
// calc::Derivation.
class Derivation : public ::testing::TestWithParam<DerivationCase> {};

TEST_P(Derivation, ListsTheQuantitiesInOrderWithTheirFormulas)
{
    const DerivationCase& c = GetParam();
    const auto snapshot = Snapshot(c.selection, c.edits);
    const std::vector<calc::DerivationLine> lines = calc::Derivation(*snapshot);
    std::vector<std::string> quantities;
    for (const calc::DerivationLine& line : lines)
        quantities.push_back(line.quantity);
    EXPECT_EQ(quantities, c.quantities);
    for (const auto& [formula, value] : c.lines) {
        // Without this flag, a formula whose wording changed would match no line and its value
        // would go unchecked.
        bool found = false;
        for (const calc::DerivationLine& line : lines)
            if (line.formula == formula) {
                found = true;
                EXPECT_EQ(line.value, value) << formula;
            }
        EXPECT_TRUE(found) << formula;
    }
}

TEST_P(Derivation, EveryPrintedValueFollowsFromTheNumbersSubstituted)
{
    const DerivationCase& c = GetParam();
    const auto snapshot = Snapshot(c.selection, c.edits);
    int checked = 0;
    for (const calc::DerivationLine& line : calc::Derivation(*snapshot)) {
        // The regime line "r ≤ rc" has no ASCII "=" and drops out here. "A = 0" for an unchosen
        // medium has one, so it needs the second condition.
        if (line.formula.find('=') == std::string::npos || line.formula.find("未选择") != std::string::npos)
            continue;  // an input as typed, the regime, a selection left unmade
        // Cuts the unit off: "1.28 MPa（绝压）" gives "1.28". A value without a unit has no space and
        // is kept whole.
        const std::string printed = line.value.substr(0, line.value.find(' '));
        const double value = std::stod(printed);
        const auto point = printed.find('.');
        // Sets the rounding step: "1.28" has 2 decimals and allows 0.005, while "8.225357" has 6
        // and allows 0.0000005, each plus the relative share. A whole number such as "0" allows
        // 0.5.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
        const double computed = HandCalculator(Substituted(line.formula)).Evaluate();
        // Half a unit of the last printed digit, and what the rounding of the substituted values carries.
        const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-6 * std::fabs(value);
        EXPECT_NEAR(computed, value, tolerance) << line.quantity << ": " << line.formula;
        ++checked;
    }
    // Guards against a filter that skips everything, which would let the loop pass without
    // comparing anything. With no medium chosen, too few formulas may remain, so no minimum
    // applies.
    EXPECT_GE(checked, c.selection.medium < 0 ? 0 : 5) << "lines with a formula to check";
}

// Values from tests/calc/reference_values.py and docs/method.md's worked examples.
INSTANTIATE_TEST_SUITE_P(
    EveryMedium, Derivation,
    ::testing::Values(
        DerivationCase{"GasCriticalFullLift", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                       {"总润湿面积 Ar", "安全泄放量 W", "进口温度 T", "系数 s", "计算用整定压力 Pz", "排放压力 Pd", "背压 Po",
                        "背压比 r", "临界压力比 rc", "流动状态", "气体特性系数 C", "喷嘴面积 A", "阀座喉径 d"},
                       {{"Ar = π·Do·L = π × 2 × 10", "62.831853 m²"},
                        {"W = Ar^0.82·9.4·(650 − t)·λ/(δ·q) = 62.831853^0.82 × 9.4 × (650 − 100) × 0.046 / (0.04 × 400)",
                         "443.236875 kg/h"},
                        {"Pz = Pw + 0.18 + 0.1 = 1.0 + 0.18 + 0.1（Pw ≤ 1.8 MPa）", "1.28 MPa（绝压）"},
                        {"Pd = 1.1·Pz + 0.1 = 1.1 × 1.28 + 0.1", "1.508 MPa（绝压）"},
                        {"留空，按 0 计（不是大气压）", "0 MPa（绝压）"},
                        {"r ≤ rc", "临界流动"},
                        {"d = (4·A/π)^0.5 = (4 × 53.13729 / π)^0.5", "8.225357 mm"}}},
        DerivationCase{"GasSubcriticalFlatSeat", {0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit8", " 1.0 "}, {"Edit16", "2"}}}),
                       {"总润湿面积 Ar", "安全泄放量 W", "进口温度 T", "系数 s", "计算用整定压力 Pz", "排放压力 Pd", "背压 Po",
                        "背压比 r", "临界压力比 rc", "流动状态", "气体特性系数 C", "亚临界流动修正系数 Ksub", "喷嘴面积 A",
                        "阀座喉径 d"},
                       {{"输入值", "1 MPa（绝压）"}, {"r = Po/Pd = 1 / 1.508", "0.66313"}, {"r > rc", "亚临界流动"}}},
        DerivationCase{"SteamHighPressureIntactInsulation", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                       {"总润湿面积 Ar", "外壁校正系数 F", "安全泄放量 W", "计算用整定压力 Pz", "蒸汽排放压力 Ps",
                        "高压蒸汽修正系数 N", "喷嘴面积 A", "阀座喉径 d"},
                       {{"F = 4.2×10⁻⁶·λ·(904.4 − t)/δ = 0.0000042 × 0.046 × (904.4 − 100) / 0.04", "0.003885252"},
                        {"Pz = 1.05·Pw + 0.1 = 1.05 × 10.0 + 0.1（Pw ≥ 8.0 MPa）", "10.6 MPa（绝压）"},
                        {"N = (229.2·Ps − 7.315)/(190.6·Ps − 6.895) = (229.2 × 11.018 − 7.315) / (190.6 × 11.018 − 6.895)",
                         "1.202985"}}},
        DerivationCase{"SteamAbove22MPa", {0, 2, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "25"}}}),
                       {"总润湿面积 Ar", "安全泄放量 W", "计算用整定压力 Pz", "蒸汽排放压力 Ps", "喷嘴面积 A", "阀座喉径 d"},
                       {{"Ps > 22 MPa：水蒸气公式不适用，A = 0", "0 mm²"}, {"Ar = π·Do·h = π × 2 × 5", "31.415927 m²"}}},
        DerivationCase{"LiquidBareEllipticalConical", {1, 1, 0, 2, 2},
                       Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}, {"Edit15", "0.5"}, {"Edit16", "2"}}}),
                       {"总润湿面积 Ar", "外壁校正系数 F", "安全泄放量 W", "计算用整定压力 Pz", "排放压力 Pd", "背压 Po", "喷嘴面积 A",
                        "阀座喉径 d"},
                       {{"Ar = π·Do·(L + 0.3·Do) = π × 2 × (10 + 0.3 × 2)", "66.601764 m²"},
                        {"F = 1.0（容器地面上无保温）", "1"}}},
        DerivationCase{"NothingChosen", {-1, -1, -1, -1, -1}, Merge({kVessel, kGas}),
                       {"总润湿面积 Ar", "安全泄放量 W", "喷嘴面积 A", "阀座喉径 d"},
                       {{"未选择保温类型：不计算 W（结果框保留原内容），喷嘴面积中按 W = 0 计", "—"},
                        {"未选择介质类型：A = 0", "0 mm²"}}}),
    [](const ::testing::TestParamInfo<DerivationCase>& info) { return std::string(info.param.name); });

TEST(DerivationReads, RecordsTheEditsOfTheCalculationWithoutABoxUpToTheFirstFailure)
{
    // Created before the first snapshot so that it is in place for every calculation below.
    testing_support::MathErrorRecorder recorder;
    const auto steam = Snapshot({0, 0, -1, 0, 1}, Merge({kVessel, kGas}));
    EXPECT_EQ(steam->editsRead.count("Edit8"), 1U) << "Po's text is looked at for steam";
    EXPECT_EQ(steam->editsRead.count("Edit10"), 0U) << "K is not read for steam";
    // Edit4 holds text that is not a number. It still counts as read, since reading it is what
    // fails, but Edit9 after it must not appear.
    const auto failing = Snapshot({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit4", "x"}, {"Edit8", "2"}}}));
    EXPECT_EQ(failing->editsRead.count("Edit4"), 1U);
    EXPECT_EQ(failing->editsRead.count("Edit9"), 0U) << "nothing after the text that failed";
    // Po = 2 lies above the Pd of 1.508 that these inputs give, so r is about 1.33, beyond the
    // physical range up to 1.
    const auto domain = Snapshot({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}));
    (void)calc::Derivation(*domain);
    EXPECT_TRUE(recorder.calls.empty()) << "the math library's errors stay quiet";
}

TEST(DerivationReads, InputsThatDoNotEnterTheResultsOfTheCase)
{
    // Being read and entering the results are separate questions: Edit8 is recorded as read for
    // this same steam selection, yet must not count as entering its results.
    const auto steam = Snapshot({0, 0, -1, 0, 1}, Merge({kVessel, kGas}));
    for (const char* edit : {"Edit8", "Edit11", "Edit12", "Edit13", "Edit10", "Edit7"})
        EXPECT_FALSE(calc::EntersResults(*steam, edit)) << edit;
    for (const char* edit : {"Edit1", "Edit4", "Edit5", "Edit6", "Edit9", "Edit14"})
        EXPECT_TRUE(calc::EntersResults(*steam, edit)) << edit;
    // Changing the selection moves inputs both ways: Edit1, Edit6 and Edit14 entered for steam and
    // do not here, while Edit7, Edit8 and Edit10 do the reverse. Edit4 enters in both.
    const auto liquid = Snapshot({1, 2, 1, 1, 2}, Merge({kVessel, kGas}));
    for (const char* edit : {"Edit1", "Edit14", "Edit11", "Edit15", "Edit6"})
        EXPECT_FALSE(calc::EntersResults(*liquid, edit)) << edit;
    for (const char* edit : {"Edit8", "Edit10", "Edit17", "Edit16", "Edit7", "Edit4"})
        EXPECT_TRUE(calc::EntersResults(*liquid, edit)) << edit;
}

TEST(DerivationNumber, SevenSignificantDigitsAtLeastWithoutTrailingZeros)
{
    EXPECT_EQ(calc::DerivationNumber(1.28), "1.28");
    // Nine significant digits remain because six decimals are kept here. The next value needs
    // seven decimals, so small numbers are not cut at six.
    EXPECT_EQ(calc::DerivationNumber(356.0603574), "356.060357");
    EXPECT_EQ(calc::DerivationNumber(0.0038855), "0.0038855");
    EXPECT_EQ(calc::DerivationNumber(0.0), "0");
    EXPECT_EQ(calc::DerivationNumber(-40.29431), "-40.29431");
    EXPECT_EQ(calc::DerivationNumber(std::nan("")), "NAN");
}

}  // namespace
