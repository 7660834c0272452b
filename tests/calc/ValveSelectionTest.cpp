// The valve selection: the capacity products against the calculation's own areas, the API 526
// boundaries of the suggestion and which product governs, a letter and a maker's valve, the
// steam valve that falls short, each back-pressure band and valve type, and the lift notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/Calculation.h"
#include "calc/CrossCheckText.h"
#include "calc/SelectionIndex.h"
#include "calc/ValveSelection.h"
#include "calc/ValveSelectionForm.h"
#include "calc/ValveSelectionText.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"

namespace {

using calc::CrossMedium;
using calc::ValveSelectionInput;
using calc::ValveSelectionResult;
using calc_cases::Edits;
using calc_cases::Merge;
using testing_support::FakeForm;
using testing_support::PrintTo;
namespace sel = calc::selection;

// The calculation run on the fake form, then the selection's inputs gathered from it.
struct Gathered {
    calc::CalculationValues values;
    ValveSelectionInput input;
};

// Loads the form, runs the calculation and then gathers, in that order, because the gathering
// takes the calculation's values as its argument. The caller supplies the form and can go on using
// it afterwards.
Gathered Gather(FakeForm& form, int medium, const Edits& extra)
{
    // The vessel, the insulation and the full-lift opening are fixed, so callers vary just the
    // medium and single edits. The extra edits are merged last and override the standard case; a
    // medium of -1 leaves that box unselected.
    calc_cases::Load(form, {sel::kInsulated, sel::kHemispherical, -1, sel::kFullLift, medium},
                     Merge({calc_cases::kVessel, calc_cases::kGas, extra}));
    Gathered g;
    g.values = calc::RunCalculation();
    g.input = calc::ValveSelectionInputOfForm(g.values);
    return g;
}

// ---- P_m is the calculation's own A times the coefficient it divides by -------------------

struct ProductRow {
    const char* name;
    int medium;
    Edits extra;
    double coefficient;  // K (Edit10) for gas and liquid, k (Edit14) for steam
    // The flow regime the row is meant to reach, checked so that a changed input cannot quietly
    // test another formula.
    bool subcritical;
};

class MethodProduct : public testing::TestWithParam<ProductRow> {};

// Reaches the same quantity by two routes: the selection's own product, and the calculation's area
// multiplied back by the coefficient it was divided by. If either side changes its formula or
// constants alone, the two part.
TEST_P(MethodProduct, EqualsTheAreaTimesTheCoefficient)
{
    FakeForm form;
    const Gathered g = Gather(form, GetParam().medium, GetParam().extra);
    // Stops here when there is no product, printing the reason, since the comparison below would
    // then mean nothing.
    ASSERT_TRUE(g.input.method.known) << g.input.method.reason;
    EXPECT_EQ(g.input.method.input.subcritical, GetParam().subcritical);
    const double expected = g.values.a * GetParam().coefficient;
    // The tolerance is relative, a few units in the twelfth digit, so it allows for rounding in a
    // different order of operations but not for a rounded constant.
    EXPECT_NEAR(g.input.method.p, expected, 1e-12 * expected);
}

// Gas, liquid and steam each appear with more than one set of inputs. With Edit10 at 1 the product
// has to equal the area itself, and the steam row with Edit14 at 1.3 shows that the steam
// coefficient follows that edit.
INSTANTIATE_TEST_SUITE_P(
    EveryMediumAndRegime, MethodProduct,
    testing::Values(
        ProductRow{"GasCritical", sel::kGas, {}, 0.65, false},
        // Po = 1.0 of Pd = 1.508: r = 0.66 above rc = 0.53.
        ProductRow{"GasSubcritical", sel::kGas, {{"Edit8", "1.0"}}, 0.65, true},
        ProductRow{"GasCriticalAtKOne", sel::kGas, {{"Edit10", "1"}}, 1.0, false},
        ProductRow{"Liquid", sel::kLiquid, {{"Edit17", "1000"}}, 0.65, false},
        ProductRow{"LiquidWithOutletPressure", sel::kLiquid, {{"Edit17", "800"}, {"Edit8", "0.5"}}, 0.65, false},
        // The steam area divides by k (Edit14), not by K: P_m = A·k.
        ProductRow{"SteamBelow10MPa", sel::kSteam, {}, 1.4, false},
        // Pw 10 → Pz 10.6 → Ps 11.018 MPa: the high-pressure correction N = 1.2017.
        ProductRow{"SteamCorrected", sel::kSteam, {{"Edit9", "10"}}, 1.4, false},
        ProductRow{"SteamWithK13", sel::kSteam, {{"Edit14", "1.3"}}, 1.3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Hand calculation: W = 443.23687 kg/h (insulated vessel), s = (293.15/29)^0.5 = 3.179406,
// Pd = 1.508, C = 520·(1.4·(2/2.4)^6)^0.5 = 356.06036: P_m = 13.16·W·s/(Pd·C) = 34.53924 mm².
TEST(MethodProduct, GasCriticalByHand)
{
    FakeForm form;
    // The hand figure has five decimals, and the tolerance of 5e-5 leaves room for the rounding of
    // its intermediate values.
    EXPECT_NEAR(Gather(form, sel::kGas, {}).input.method.p, 34.53924, 5e-5);
}

// Hand calculation: Ps = 1.03·1.28 + 0.1 = 1.4184, P_m = W/(5.25·Ps) = 59.52205 mm².
TEST(MethodProduct, SteamByHand)
{
    FakeForm form;
    const Gathered g = Gather(form, sel::kSteam, {});
    EXPECT_NEAR(g.input.method.p, 59.52205, 5e-5);
    // Pins the wording too: the correction N is printed as 1.0000 below 10 MPa instead of being
    // left out, and 443.2369 / (5.25 × 1.4184) gives 59.5220.
    EXPECT_EQ(calc::MethodProductText(g.input.method),
              "P_m = W·N/(5.25·Ps) = 443.2369 × 1.0000 / (5.25 × 1.4184) = 59.5220 mm²");
}

TEST(MethodProduct, SteamAbove22MPaHasNoFormula)
{
    FakeForm form;
    // Pw 21 → Pz 22.15 → Ps 22.9145 MPa.
    const Gathered g = Gather(form, sel::kSteam, {{"Edit9", "21"}});
    // Above the formula's range the product is marked unknown with a reason, so later steps can
    // tell a missing formula from a product of zero.
    EXPECT_FALSE(g.input.method.known);
    EXPECT_EQ(g.input.method.reason, "Ps 高于 22 MPa，本方法没有水蒸气公式");
}

// The calculation still runs through with no medium selected; it is the gathering that reports the
// missing choice as its reason.
TEST(MethodProduct, NoMediumNoProduct)
{
    FakeForm form;
    const Gathered g = Gather(form, -1, {});
    EXPECT_FALSE(g.input.method.known);
    EXPECT_EQ(g.input.method.reason, "未选择介质类型");
}

// ---- The steam valve bought for A with K_r 0.65 -------------------------------------------

TEST(ChosenValve, SteamValveOfAreaAAndK065FallsShortByOneMinusKOverK)
{
    FakeForm form;
    Gathered g = Gather(form, sel::kSteam, {});
    g.input.valve.chosen = true;
    // The valve is given exactly the calculated area, so the shortfall comes from the coefficient
    // alone: steam divides by 1.4 where this valve offers 0.65.
    g.input.valve.area = g.values.a;
    g.input.valve.k = 0.65;
    const ValveSelectionResult r = calc::SelectValve(g.input);
    // W_r = W·(A·0.65)/(A·1.4) = 0.4642857·W: 53.57 % short.
    ASSERT_TRUE(r.byMethod.known);
    EXPECT_FALSE(r.byMethod.pass);
    // The area cancels, leaving the required flow times 0.65/1.4, about 443.2369 × 0.4642857 =
    // 205.7885.
    EXPECT_NEAR(r.byMethod.rated, g.values.w * 0.65 / 1.4, 1e-9);
    // The margin is a signed percentage of the required flow, here −53.57; negative means short.
    EXPECT_NEAR(r.byMethod.margin, (0.65 / 1.4 - 1.0) * 100.0, 1e-9);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Fail);
    const std::vector<std::string> notes = calc::ValveNotes(r);
    // Guards the index below, which would be undefined on an empty list.
    ASSERT_FALSE(notes.empty());
    // The note turns the signed margin into a positive shortage with one decimal, −53.57 becoming
    // 53.6 % less.
    EXPECT_EQ(notes[0], "所选阀门按本方法的额定泄放量 W_r = 205.7885 kg/h，比安全泄放量 W 少 53.6%（不合格）");
    // Only the leading verdict word of the cell is pinned; the explanation after it may change
    // without breaking this test.
    EXPECT_EQ(calc::ValveCheckCell(r).substr(0, 6), "fail; ");
}

// ---- The suggestion at every API 526 boundary ----------------------------------------------

ValveSelectionInput MethodOnly(double product)
{
    // Supplies a known product directly, with no calculation behind it, and leaves the API side at
    // its defaults. The flow of 1000 keeps the hand figures simple: the rating is 1000 times the
    // valve's area and coefficient over the product.
    ValveSelectionInput in;
    in.method.known = true;
    in.method.p = product;
    in.w = 1000;
    return in;
}

// Tries every letter at its exact limit and one double above it. The limit itself still belongs to
// the letter, and the next representable number has to move on to the following one.
TEST(Suggestion, EachLetterCoversExactlyItsEffectiveAreaTimes0975)
{
    const auto& table = calc::OrificeTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Formed from the table's area and the shared coefficient, so the edge is an exact double
        // and not a rounded decimal.
        const double edge = table[i].area * calc::kSuggestionKd;
        const ValveSelectionResult at = calc::SelectValve(MethodOnly(edge));
        EXPECT_EQ(calc::SuggestedLetter(at), table[i].letter) << "at " << table[i].letter;
        // nextafter moves by the smallest possible step towards 1e9, upwards for these areas, so a
        // tolerance in the comparison would be caught.
        const ValveSelectionResult past = calc::SelectValve(MethodOnly(std::nextafter(edge, 1e9)));
        // The last letter has no successor; the condition keeps the index inside the table and
        // expects the marker for beyond T.
        EXPECT_EQ(calc::SuggestedLetter(past), i + 1 < table.size() ? table[i + 1].letter : ">T")
            << "just past " << table[i].letter;
    }
}

TEST(Suggestion, BelowDIsDAndTheTextShowsTheCover)
{
    const ValveSelectionResult r = calc::SelectValve(MethodOnly(1.0));
    // The table has no lower limit: a need of 1 mm² still gets the smallest orifice.
    EXPECT_EQ(calc::SuggestedLetter(r), "D");
    // D: 0.110 in² = 70.9676 mm², × 0.975 = 69.1934 mm².
    EXPECT_EQ(calc::SuggestionText(r), "D（70.9676 mm²；× 0.975 = 69.1934 mm² ≥ 1.0000 mm²，按本方法）");
}

struct GoverningRow {
    const char* name;
    bool methodKnown;
    double pm;
    bool apiKnown;
    double pApi;
    // Which product decides the letter; None goes with an empty letter when neither product is
    // known.
    calc::Governing governing;
    const char* letter;
};

class Governs : public testing::TestWithParam<GoverningRow> {};

// A product counts only when its known flag is set, and the larger of those counted picks the
// letter. For 500 against 300, G's 316.40 would cover the smaller, but 500 needs J. On a tie the
// method is named.
TEST_P(Governs, TheLargerProduct)
{
    ValveSelectionInput in;
    in.method.known = GetParam().methodKnown;
    in.method.p = GetParam().pm;
    in.apiKnown = GetParam().apiKnown;
    in.pApi = GetParam().pApi;
    in.wApi = 1000;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.governing, GetParam().governing);
    EXPECT_EQ(calc::SuggestedLetter(r), GetParam().letter);
}

// Letters from the API 526 areas × 0.975: F 194.12, G 316.40, H 493.79, J 809.56 mm².
INSTANTIATE_TEST_SUITE_P(
    Rows, Governs,
    testing::Values(GoverningRow{"MethodLarger", true, 500, true, 300, calc::Governing::Method, "J"},
                    GoverningRow{"ApiLarger", true, 150, true, 300, calc::Governing::Api, "G"},
                    GoverningRow{"EqualIsMethod", true, 300, true, 300, calc::Governing::Method, "G"},
                    GoverningRow{"ApiNotApplicable", true, 150, false, 0, calc::Governing::Method, "F"},
                    GoverningRow{"MethodUnknown", false, 0, true, 300, calc::Governing::Api, "G"},
                    GoverningRow{"NeitherKnown", false, 0, false, 0, calc::Governing::None, ""},
                    // T: 26 in² = 16774.16 mm², × 0.975 = 16354.806 mm².
                    GoverningRow{"AboveT", true, 20000, true, 300, calc::Governing::Method, ">T"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A chosen letter and a maker's valve ----------------------------------------------------

// P_m and P_api both known, so that a valve passing both is 合格.
ValveSelectionInput BothMethods(double product)
{
    // Both sides get the same product and the same flow, so a valve rates alike in both checks.
    // With the API side missing the best verdict would be pending, which would hide the effect of
    // whatever a test varies.
    ValveSelectionInput in = MethodOnly(product);
    in.apiKnown = true;
    in.pApi = product;
    in.wApi = 1000;
    return in;
}

// The verdict and the findings that word it (and decide the case's status) tell the same: the
// worst finding's severity is the verdict, and a valve with no failed or pending finding passes.
void ExpectFindingsAgree(const ValveSelectionResult& r)
{
    // Starts at pass and only gets worse while the findings are walked.
    calc::ValveVerdict worst = calc::ValveVerdict::Pass;
    for (const calc::Finding& f : calc::ValveFindings(r)) {
        // A failure overrides whatever came before, while a pending finding counts only if there
        // has been no failure, so the order of the findings does not matter. Other severities
        // leave the verdict alone.
        if (f.severity == calc::Severity::Fail)
            worst = calc::ValveVerdict::Fail;
        else if (f.severity == calc::Severity::Pending && worst != calc::ValveVerdict::Fail)
            worst = calc::ValveVerdict::Pending;
    }
    EXPECT_EQ(r.verdict, worst) << ::testing::PrintToString(calc::ValveNotes(r));
}

// With no maker's area or coefficient given, the check falls back on the letter's tabulated
// values, and the texts have to say so: the verdict names its basis, and the checklist still asks
// for the maker's figures.
TEST(ChosenValve, LetterAloneTakesItsEffectiveAreaAnd0975AndPassesOnlyByThoseValues)
{
    ValveSelectionInput in = BothMethods(700);
    in.valve.chosen = true;
    in.valve.orifice = calc::OrificeOfLetter("J");
    // An unknown letter would give no orifice, and the rest of the test would then check something
    // else.
    ASSERT_NE(in.valve.orifice, nullptr);
    const ValveSelectionResult r = calc::SelectValve(in);
    // Hand calculation: J 1.287 in² = 830.32092 mm²; W_r = 1000·830.32092·0.975/700 = 1156.5184.
    EXPECT_TRUE(r.letterOnly);
    EXPECT_NEAR(r.ar, 830.32092, 1e-9);
    EXPECT_EQ(r.kr, 0.975);
    EXPECT_NEAR(r.byMethod.rated, 1156.5184, 5e-5);
    // The margin follows from the rating: 1156.5184 against 1000 is 15.65184 % to spare.
    EXPECT_NEAR(r.byMethod.margin, 15.65184, 5e-5);
    EXPECT_TRUE(r.byMethod.pass);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Pass);
    EXPECT_EQ(calc::ValveCheckCell(r), "pass");
    // The verdict carries the basis in its wording, unlike the plain word a valve with maker's
    // figures gets, so a preliminary choice is not mistaken for a rated one.
    EXPECT_EQ(calc::VerdictText(r), "按 API 526 有效值合格");
    EXPECT_EQ(calc::ChosenValveText(r),
              "常规式，API 526 J：有效面积 A = 830.3209 mm²，有效排放系数 Kd = 0.975（API 526 有效面积 × "
              "有效排放系数（初选依据，须以制造厂的实际面积与额定排量系数复核））");
    // The maker's rating is still to be had: a line for the checker.
    const std::vector<std::string> lines = calc::ValveChecklist(r);
    // The whole list is searched for the exact line, so its place among the other checklist lines
    // is left open.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "按 API 526 有效值初选：制造厂的实际流道面积 A_r × 额定排量系数 K_r 不小于 700.0000 mm²（有型式试验证书）"),
              lines.end());
}

TEST(ChosenValve, ALetterTooSmallFallsShortByItsEffectiveValuesNotARating)
{
    ValveSelectionInput in = BothMethods(100);
    in.valve.chosen = true;
    in.valve.orifice = calc::OrificeOfLetter("D");  // 70.9676 × 0.975 = 69.1934 mm² < 100
    // 1000 × 69.1934 / 100 = 691.934, 30.8 % short. The text speaks of capacity by effective
    // values, where a valve with maker's figures is said to have a rated capacity.
    EXPECT_EQ(calc::ValveFailures(calc::SelectValve(in)).at(0),
              "所选孔口（API 526 有效值）按本方法的泄放能力 W_r = 691.9341 kg/h，比安全泄放量 W 少 30.8%（不合格）");
}

// The maker's area and coefficient take precedence over the letter's values. J alone would give
// 809.56 and pass against 700, so this case fails only if the 800 and 0.8 are really the ones
// used.
TEST(ChosenValve, LetterWithTheMakersFiguresIsCheckedByTheMakersFigures)
{
    ValveSelectionInput in = BothMethods(700);
    in.valve.chosen = true;
    in.valve.orifice = calc::OrificeOfLetter("J");
    in.valve.area = 800;
    in.valve.k = 0.8;
    const ValveSelectionResult r = calc::SelectValve(in);
    // 800 × 0.8 = 640 < 700: W_r = 1000·640/700 = 914.2857, short by 8.6 % (the letter alone would pass).
    EXPECT_FALSE(r.letterOnly);
    EXPECT_EQ(r.ar, 800);
    EXPECT_EQ(r.kr, 0.8);
    EXPECT_NEAR(r.byMethod.rated, 914.2857, 5e-5);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Fail);
    EXPECT_EQ(calc::VerdictText(r), "不合格");
    // With maker's figures present the letter is kept merely to name the valve body; the area and
    // the coefficient quoted are the maker's.
    EXPECT_EQ(calc::ChosenValveText(r), "常规式，API 526 J 阀体，制造厂实际流道面积 A_r = 800.0000 mm²，额定排量系数 K_r = 0.800");
}

// The two sides have different products and flows, so a check that mixed them up would show in the
// numbers. One check passes exactly and the other falls short, and the worse one decides.
TEST(ChosenValve, MakersAreaAndCoefficientAgainstBothProducts)
{
    ValveSelectionInput in = MethodOnly(400);
    in.apiKnown = true;
    in.pApi = 450;
    in.wApi = 2000;
    in.valve.chosen = true;
    in.valve.area = 500;
    in.valve.k = 0.8;
    const ValveSelectionResult r = calc::SelectValve(in);
    // A_r·K_r = 400: by the method W_r = 1000·400/400 = W exactly (passes, margin 0); by API
    // W_r,api = 2000·400/450 = 1777.7778, 11.1 % short.
    EXPECT_DOUBLE_EQ(r.byMethod.rated, 1000);
    // A capacity exactly equal to the requirement passes; the comparison is not strict.
    EXPECT_TRUE(r.byMethod.pass);
    EXPECT_NEAR(r.byApi.rated, 1777.7778, 5e-5);
    EXPECT_FALSE(r.byApi.pass);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Fail);
    // The second argument selects the API wording: the API symbols and flows appear in the text.
    EXPECT_EQ(calc::CapacityCheckText(r.byApi, true),
              "W_r,api = W_api·(A_r·K_r)/P_api = 2000.0000 × 400.0000 / 450.0000 = 1777.7778 kg/h < W_api（2000.0000 "
              "kg/h），不足 11.1%");
    // The method's check passed, so the first note is the API shortfall.
    EXPECT_EQ(calc::ValveNotes(r).at(0),
              "所选阀门按 API 的额定泄放量 W_r,api = 1777.7778 kg/h，比 W_api 少 11.1%（不合格）");
}

TEST(ChosenValve, NeitherCheckPossibleIsPending)
{
    ValveSelectionInput in = MethodOnly(400);
    // Withdraws the known flag but leaves 400 in the product, which must then be ignored. With the
    // API side unset as well, no capacity can be checked and the verdict stays open instead of
    // failing.
    in.method.known = false;
    in.valve.chosen = true;
    in.valve.area = 500;
    in.valve.k = 0.8;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Pending);
    EXPECT_EQ(calc::VerdictWord(r.verdict), std::string("pending"));
}

// The capacity 500 × 0.9 = 450 covers 400, so the method's check passes, yet the missing API
// comparison holds the verdict at pending.
TEST(ChosenValve, CheckedByThisMethodAloneIsPending)
{
    ValveSelectionInput in = MethodOnly(400);
    in.valve.chosen = true;
    in.valve.area = 500;
    in.valve.k = 0.9;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_TRUE(r.byMethod.pass);
    EXPECT_TRUE(r.apiUnchecked);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Pending);
    // The list of failures also carries pending items, and here the missing comparison is its
    // single entry.
    EXPECT_EQ(calc::ValveFailures(r), std::vector<std::string>{"API 对照不适用，所选阀门只按本方法校核（待定）"});
}

TEST(ChosenValve, InvalidResultsAreNotChecked)
{
    ValveSelectionInput in = BothMethods(400);
    in.invalid = true;
    in.design = 0.5;
    in.pz = 1.28;
    in.valve.chosen = true;
    in.valve.area = 500;
    in.valve.k = 0.9;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::NotChosen);
    EXPECT_FALSE(r.byMethod.known);
    EXPECT_FALSE(r.setAboveDesign);
    EXPECT_EQ(calc::ValveCheckCell(r), "");
}

// ---- Back pressure: each band and each valve type, with the generic and the maker's Kb -------

struct BackRow {
    const char* name;
    calc::ValveType type;
    bool steam;
    // False stands for an outlet pressure nobody entered; the row still carries a percentage,
    // which has to be ignored.
    bool typed;
    double percent;  // the back pressure wanted, % of Pset
    double pz;       // set pressure Pz [MPa abs]; Pd = 1.1·Pz + 0.1
    double makerKb;  // 0: none given
    bool known;
    // None covers two cases: an acceptable back pressure, and one that is not known at all.
    calc::BackPressureBand band;
    calc::ValveVerdict verdict;
    double kbMethod;  // applied to W_r
    double kbApi;     // applied to W_r,api
};

class BackPressure : public testing::TestWithParam<BackRow> {};

// Works backwards from the wanted percentage to an outlet pressure and lets the selection find the
// percentage, the band and the factors again. The valve is otherwise ample, so the verdict depends
// on the back pressure and its factor.
TEST_P(BackPressure, BandVerdictAndKbByType)
{
    const BackRow& row = GetParam();
    // The need is 100 and the valve offers 200 × 0.9 = 180, so a factor of 0.6 still passes with
    // 108 while 0.5 fails with 90.
    ValveSelectionInput in = BothMethods(100);
    in.pz = row.pz;
    // Sets the method's overpressure. With pz 1.28 it is (1.408 − 1.18)/1.18 = 19.3 %, and with
    // 10.6 it is (11.66 − 10.5)/10.5 = 11.0 %, which is how the rows reach the 16 % and the 10 %
    // curve.
    in.relief = 1.1 * row.pz + 0.1;
    in.steam = row.steam;
    in.poTyped = row.typed;
    // The percentage is of the gauge set pressure, pz − 0.1, and the atmosphere is added to make
    // the outlet pressure absolute. For 41.6 % at 1.28 that is 0.101325 + 0.416 × 1.18 = 0.592205.
    in.po = 0.101325 + row.percent / 100.0 * (row.pz - 0.1);
    in.valve.chosen = true;
    in.valve.type = row.type;
    in.valve.area = 200;
    in.valve.k = 0.9;
    in.valve.kb = row.makerKb;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.backPressureKnown, row.known);
    // When the back pressure is not known the percentage has no meaning, so it is left unchecked.
    if (row.known) {
        EXPECT_NEAR(r.backPercent, row.percent, 1e-9);
    }
    EXPECT_EQ(r.backBand, row.band);
    EXPECT_EQ(r.verdict, row.verdict);
    EXPECT_NEAR(r.byMethod.kb, row.kbMethod, 1e-12);
    // The two factors may differ for one valve, because each side has its own overpressure: at
    // 41.6 % the method gets 0.9687 while the API side stays at 1.
    EXPECT_NEAR(r.byApi.kb, row.kbApi, 1e-12);
    ExpectFindingsAgree(r);
    // The factor multiplies the capacity: W_r = W·A_r·K_r·Kb/P_m with A_r·K_r = 180, P_m = 100.
    EXPECT_NEAR(r.byMethod.rated, 1000 * 180 * row.kbMethod / 100, 1e-9);
}

using calc::BackPressureBand;
using calc::ValveType;
using calc::ValveVerdict;
// The generic Kb values are API 520's curve as python3-fluids reads it (API520_B at the same
// back pressure and overpressure): 41.6 % on the 16 % curve 0.9686779299847793, 45 % on the
// 10 % curve 0.780745509893455; the 21 % curve is 1 up to 50 %.
INSTANTIATE_TEST_SUITE_P(
    Bands, BackPressure,
    testing::Values(
        BackRow{"ConventionalAt9_9", ValveType::Conventional, false, true, 9.9, 1.28, 0, true, BackPressureBand::None,
                ValveVerdict::Pass, 1, 1},
        BackRow{"ConventionalAt10_1IsPending", ValveType::Conventional, false, true, 10.1, 1.28, 0, true,
                BackPressureBand::ConventionalAbove10, ValveVerdict::Pending, 1, 1},
        BackRow{"ConventionalAt11_8IsPending", ValveType::Conventional, false, true, 11.8, 1.28, 0, true,
                BackPressureBand::ConventionalAbove10, ValveVerdict::Pending, 1, 1},
        BackRow{"ConventionalAt21IsPending", ValveType::Conventional, false, true, 21, 1.28, 0, true,
                BackPressureBand::ConventionalAbove10, ValveVerdict::Pending, 1, 1},
        BackRow{"ConventionalAt21_1Fails", ValveType::Conventional, false, true, 21.1, 1.28, 0, true,
                BackPressureBand::ConventionalAbove21, ValveVerdict::Fail, 1, 1},
        BackRow{"BellowsAt29_9OnThe16Curve", ValveType::Bellows, false, true, 29.9, 1.28, 0, true,
                BackPressureBand::None, ValveVerdict::Pass, 1, 1},
        BackRow{"BellowsAt41_6OnThe16Curve", ValveType::Bellows, false, true, 41.6, 1.28, 0, true,
                BackPressureBand::None, ValveVerdict::Pass, 0.9686779299847793, 1},
        BackRow{"BellowsAt45OnThe10Curve", ValveType::Bellows, false, true, 45, 10.6, 0, true, BackPressureBand::None,
                ValveVerdict::Pass, 0.780745509893455, 1},
        BackRow{"BellowsAt59_4BeyondTheCurveIsPending", ValveType::Bellows, false, true, 59.4, 1.28, 0, true,
                BackPressureBand::BellowsBeyondCurve, ValveVerdict::Pending, 1, 1},
        BackRow{"BellowsAt59_4WithTheMakersKb", ValveType::Bellows, false, true, 59.4, 1.28, 0.6, true,
                BackPressureBand::None, ValveVerdict::Pass, 0.6, 0.6},
        BackRow{"BellowsMakersKbTooSmallFails", ValveType::Bellows, false, true, 40, 1.28, 0.5, true,
                BackPressureBand::None, ValveVerdict::Fail, 0.5, 0.5},
        BackRow{"PilotAt90", ValveType::Pilot, false, true, 90, 1.28, 0, true, BackPressureBand::None,
                ValveVerdict::Pass, 1, 1},
        BackRow{"SteamHasNone", ValveType::Conventional, true, true, 30, 1.28, 0, false, BackPressureBand::None,
                ValveVerdict::Pass, 1, 1},
        BackRow{"OutletNotTyped", ValveType::Conventional, false, false, 30, 1.28, 0, false, BackPressureBand::None,
                ValveVerdict::Pass, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An outlet at 0.05 is 0.051325 below the atmosphere; the percentage is held at zero instead of
// turning negative. No valve is chosen, so the figure does not depend on one.
TEST(BackPressure, BelowAtmosphereCountsAsZero)
{
    ValveSelectionInput in = MethodOnly(100);
    in.pz = 1.28;
    in.poTyped = true;
    in.po = 0.05;
    EXPECT_EQ(calc::SelectValve(in).backPercent, 0.0);
}

// Tries values just below and exactly at the steps, showing that a curve starts at its own
// overpressure and holds until the next one. Overpressures beyond the last step stay on the 21 %
// curve.
TEST(BackPressure, CurveByEachMethodsOverpressure)
{
    // The nearest curve at or below the overpressure; below 10 % the 10 % curve.
    EXPECT_EQ(calc::BellowsCurveFor(0.05), 0.10);
    EXPECT_EQ(calc::BellowsCurveFor(0.159), 0.10);
    EXPECT_EQ(calc::BellowsCurveFor(0.16), 0.16);
    EXPECT_EQ(calc::BellowsCurveFor(0.2099), 0.16);
    EXPECT_EQ(calc::BellowsCurveFor(0.21), 0.21);
    EXPECT_EQ(calc::BellowsCurveFor(0.389), 0.21);
    // Past 50 % back pressure there is no value at all instead of an extrapolated one, while 50 %
    // itself still counts as on the curve.
    EXPECT_FALSE(calc::GenericBellowsKb(50.01, 0.21).has_value());
    EXPECT_EQ(calc::GenericBellowsKb(50, 0.21), 1.0);
}

TEST(BackPressure, BeyondTheCurveAsksTheMakerForKb)
{
    ValveSelectionInput in = BothMethods(100);
    in.pz = 1.28;
    in.poTyped = true;
    in.po = 0.101325 + 0.708;  // 60 % of 1.18
    // The values are, in order, the chosen flag, the type, the orifice, the area and the
    // coefficient. The maker's back-pressure factor is left at its default, none given.
    in.valve = {true, ValveType::Bellows, nullptr, 200, 0.9};
    const std::vector<std::string> notes = calc::ValveNotes(calc::SelectValve(in));
    // One note and no more: the capacity of 180 against 100 is neither short nor large enough to
    // raise a remark of its own.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "背压为整定压力的 60.0%，超出波纹管平衡式通用背压系数曲线的 50%：须由制造厂给出 Kb（待定）");
}

// One back pressure is read from two curves, since the method's overpressure is 19.3 % and API's
// is 21 %. The text has to name both and say that the factor is generic, not the maker's.
TEST(BackPressure, TheGenericCurveIsNamedWithEachMethodsOverpressure)
{
    ValveSelectionInput in = BothMethods(100);
    in.pz = 1.28;
    in.relief = 1.1 * 1.28 + 0.1;
    in.poTyped = true;
    in.po = 0.101325 + 0.416 * 1.18;
    in.valve = {true, ValveType::Bellows, nullptr, 200, 0.9};
    const ValveSelectionResult r = calc::SelectValve(in);
    // (1.508 − 0.1 − 1.18)/1.18 = 19.3 %: the 16 % curve.
    EXPECT_EQ(calc::BackPressureText(r),
              "背压 Pb = Po − 0.101325 = 0.4909 MPa（表压），为整定压力 Pset = Pz − 0.1 = 1.1800 MPa 的 41.6%；"
              "背压系数 Kb 取 API 520 的波纹管平衡式通用曲线（非制造厂数据）：本方法超压 19.3%，取 16.0% 曲线 Kb = "
              "0.969；API 超压 21%，Kb = 1.000");
}

// ---- Lift: against the method's d without a valve, against the valve's d0 with one ----------

struct LiftRow {
    const char* name;
    calc::OpeningType opening;
    double d;
    double hv;
    calc::LiftNote note;
    // The lift limit expected from the selection, zero when no opening type is chosen.
    double limit;
};

class Lift : public testing::TestWithParam<LiftRow> {};

// No valve is chosen, so the limits come from the method's own d. The limit is compared even where
// no note is expected, as it is worked out either way.
TEST_P(Lift, NoteByOpeningType)
{
    ValveSelectionInput in = MethodOnly(100);
    in.opening = GetParam().opening;
    in.d = GetParam().d;
    in.hv = GetParam().hv;
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.liftNote, GetParam().note);
    EXPECT_DOUBLE_EQ(r.liftLimit, GetParam().limit);
}

using calc::LiftNote;
using calc::OpeningType;
// The low-lift limit is d/20, so 30 gives 1.5: a lift of 1.5 is accepted and 1.6 is noted. A
// throat of 1 with a lift of 2 has its own note, because the throat is smaller than the lift
// itself. The full-lift limit is d/4, 12 giving 3, and is noted for the checklist although no lift
// is given.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lift,
    testing::Values(LiftRow{"FlatAtTwentieth", OpeningType::LowLiftFlat, 30, 1.5, LiftNote::None, 1.5},
                    LiftRow{"FlatAboveTwentieth", OpeningType::LowLiftFlat, 30, 1.6, LiftNote::LowLiftAboveTwentieth,
                            1.5},
                    LiftRow{"ConicalAboveTwentieth", OpeningType::LowLiftConical, 20, 2,
                            LiftNote::LowLiftAboveTwentieth, 1.0},
                    LiftRow{"FlatThroatBelowLift", OpeningType::LowLiftFlat, 1, 2, LiftNote::LowLiftBelowLift, 0.05},
                    LiftRow{"FullLiftQuarterOnTheChecklist", OpeningType::FullLift, 12, 0, LiftNote::FullLiftQuarter,
                            3},
                    LiftRow{"NoOpeningType", OpeningType::None, 12, 0, LiftNote::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A flat seat of A 120 mm², hv 2 → d = 19.1 mm, d/20 = 0.95 < 2: the note, gathered from the form.
TEST(Lift, GatheredFromALowLiftCalculation)
{
    FakeForm form;
    // Loaded by hand because Gather is fixed to the full-lift opening, while this case needs a
    // flat seat and its lift in Edit16.
    calc_cases::Load(form, {sel::kInsulated, sel::kHemispherical, -1, sel::kFlatSeat, sel::kGas},
                     Merge({calc_cases::kVessel, calc_cases::kGas, {{"Edit16", "2"}}}));
    const calc::CalculationValues values = calc::RunCalculation();
    const ValveSelectionResult r = calc::SelectValve(calc::ValveSelectionInputOfForm(values));
    EXPECT_EQ(r.liftNote, LiftNote::LowLiftAboveTwentieth);
    // Compares just the start of the note, so the figures after it are left free.
    EXPECT_EQ(calc::ValveNotes(r).at(0).find("微启式：开启高度 hv 大于 d/20"), 0u);
}

// A maker's valve of 1256.6371 mm² has a throat d0 = 40 mm: low lift between 1 and 2 mm.
struct ValveLiftRow {
    const char* name;
    double hv;
    // True when the lift lies outside the two limits; the limits themselves count as inside.
    bool outside;
};

class ValveLift : public testing::TestWithParam<ValveLiftRow> {};

// The limits have to come from the chosen valve, not from the method's d. The d of 1208.7 is large
// on purpose: a twentieth of it is about 60, which would let the 20 mm row through, whereas the
// valve's own upper limit is 2.
TEST_P(ValveLift, LowLiftBetweenD0Over40AndD0Over20)
{
    ValveSelectionInput in = BothMethods(100);
    in.opening = OpeningType::LowLiftFlat;
    in.d = 1208.7;  // the method's d plays no part once a valve is chosen
    in.hv = GetParam().hv;
    // 400π is the area of a circle 40 across, since π × 40²/4 = 400π; acos(-1) supplies π to full
    // double precision.
    in.valve = {true, ValveType::Conventional, nullptr, 400 * std::acos(-1.0), 0.9};
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_NEAR(r.d0, 40, 1e-12);
    EXPECT_NEAR(r.liftMin, 1, 1e-12);
    EXPECT_NEAR(r.liftMax, 2, 1e-12);
    EXPECT_EQ(r.liftOutside, GetParam().outside);
    // The capacity of about 1131 against 100 is ample, so the lift alone turns the verdict to
    // fail.
    EXPECT_EQ(r.verdict, GetParam().outside ? calc::ValveVerdict::Fail : calc::ValveVerdict::Pass);
    ExpectFindingsAgree(r);
}

INSTANTIATE_TEST_SUITE_P(Rows, ValveLift,
                         testing::Values(ValveLiftRow{"BelowD0Over40", 0.99, true}, ValveLiftRow{"AtD0Over40", 1, false},
                                         ValveLiftRow{"AtD0Over20", 2, false},
                                         ValveLiftRow{"AboveD0Over20", 2.01, true},
                                         ValveLiftRow{"FarAboveAsOnALargeThroat", 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValveLift, OutsideNamesBothBounds)
{
    ValveSelectionInput in = BothMethods(100);
    in.opening = OpeningType::LowLiftConical;
    in.hv = 2.5;
    in.valve = {true, ValveType::Conventional, nullptr, 400 * std::acos(-1.0), 0.9};
    // Comparing the whole list shows that the lift is the sole entry. The valve is also far larger
    // than needed, 100 of about 1131, but that remark is not among the failures.
    EXPECT_EQ(calc::ValveFailures(calc::SelectValve(in)),
              std::vector<std::string>{"微启式：开启高度 hv = 2.5000 mm 不在 d0/40 = 1.0000 mm 与 d0/20 = 2.0000 mm "
                                       "之间（所选阀门喉径 d0 = 40.0000 mm）（不合格）"});
}

TEST(ValveLift, FullLiftChecklistTakesTheValvesThroat)
{
    // A steam drum with a 1256.6 mm² valve: d0 = 40 mm, so the lift must be at least 10 mm,
    // whatever the method's d.
    ValveSelectionInput in = BothMethods(100);
    in.pz = 1.28;
    in.opening = OpeningType::FullLift;
    in.d = 12.8748;
    in.valve = {true, ValveType::Conventional, nullptr, 400 * std::acos(-1.0), 0.9};
    const std::vector<std::string> lines = calc::ValveChecklist(calc::SelectValve(in));
    ASSERT_FALSE(lines.empty());
    // 40/4 gives the 10 mm. Had the method's d of 12.8748 been used, the line would ask for about
    // 3.2 mm.
    EXPECT_EQ(lines[0], "全启式：制造厂的开启高度不小于 d0/4 = 10.0000 mm（所选阀门喉径 d0 = 40.0000 mm）");
}

// Two stages on one input: first without a valve, where a sizing text takes the place of a letter,
// then with a letter chosen all the same, which has to fail.
TEST(ValveLift, LowLiftGetsNoLetterAndAChosenLetterFails)
{
    ValveSelectionInput in = BothMethods(700);
    in.opening = OpeningType::LowLiftFlat;
    in.d = 30;
    in.hv = 1;
    ValveSelectionResult r = calc::SelectValve(in);
    // No orifice and an empty letter go together, so callers have to allow for a null suggestion
    // even when the product is known.
    EXPECT_EQ(r.suggested, nullptr);
    EXPECT_EQ(calc::SuggestedLetter(r), "");
    EXPECT_EQ(calc::SuggestionText(r), "按所需面积向制造厂选型：A·K ≥ 700.0000 mm²，按本方法；阀座喉径 d = 30.0000 mm"
                                       "（API 526 孔口为全启式，微启式不按字母选）");
    // J would cover the need, 809.56 against 700, so the failure comes from the kind of orifice
    // and not from its capacity.
    in.valve.chosen = true;
    in.valve.orifice = calc::OrificeOfLetter("J");
    r = calc::SelectValve(in);
    EXPECT_TRUE(r.lowLiftLetter);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Fail);
    EXPECT_EQ(calc::ValveFailures(r).at(0), "API 526 孔口为全启式，不能用作微启式安全阀：请按所需面积向制造厂选型（不合格）");
}

// ---- Oversize, PN and the pressure basis -----------------------------------------------------

TEST(Oversize, ANoteBelowAQuarterOfTheRatedCapacityChangesNoVerdict)
{
    ValveSelectionInput in = BothMethods(100);
    in.valve = {true, ValveType::Conventional, nullptr, 600, 1.0};  // 6 × the product
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_TRUE(r.oversized);
    // The figure is the needed share of the capacity, 100/600, the inverse of the 6.0 times in the
    // note.
    EXPECT_NEAR(r.oversize, 1.0 / 6.0, 1e-15);
    EXPECT_EQ(r.verdict, calc::ValveVerdict::Pass);
    // Being oversized is reported as advice, the one note of this valve, and the verdict above
    // stays at pass.
    EXPECT_EQ(calc::ValveNotes(r),
              std::vector<std::string>{"所选阀门的泄放能力是所需的 6.0 倍（所需仅为其 16.7%，低于 25%）：运行中可能频繁启闭（颤振），"
                                       "宜与制造厂确认或选小一号"});
    // 100/400 is exactly 0.25, so the limit is strict: the remark starts below a quarter.
    in.valve.area = 400;  // exactly a quarter: no note
    EXPECT_FALSE(calc::SelectValve(in).oversized);
}

struct PressureRow {
    const char* name;
    double pz;      // Pset = Pz − 0.1
    double design;  // 0: not given
    double pn;      // 0: not given
    bool setAbove;
    bool farAbove;
    // True when the rating falls short of the design pressure; it concerns the valve and not the
    // case, and so it shows in the verdict.
    bool pnBelow;
};

class PressureBasis : public testing::TestWithParam<PressureRow> {};

// Separates findings on the case from findings on the valve. The design pressure comparisons go to
// CaseFindings and leave the valve's verdict at pass, while a low PN makes the verdict pending and
// adds nothing to CaseFindings.
TEST_P(PressureBasis, SetAboveDesignFailsAFarHigherDesignAndALowPnArePending)
{
    const PressureRow& row = GetParam();
    ValveSelectionInput in = BothMethods(100);
    in.pz = row.pz;
    in.design = row.design;
    // The sixth value, 0, means no maker's back-pressure factor; the seventh is the PN. The
    // capacity of 180 against 100 passes, so it cannot disturb the verdict.
    in.valve = {true, ValveType::Conventional, nullptr, 200, 0.9, 0, row.pn};
    const ValveSelectionResult r = calc::SelectValve(in);
    EXPECT_EQ(r.setAboveDesign, row.setAbove);
    EXPECT_EQ(r.designFarAbove, row.farAbove);
    EXPECT_EQ(r.pnBelowDesign, row.pnBelow);
    const std::vector<calc::Finding> findings = calc::CaseFindings(r);
    // Each of the two design flags brings exactly one finding, and a low PN must not raise the
    // count.
    EXPECT_EQ(findings.size(), (row.setAbove ? 1u : 0u) + (row.farAbove ? 1u : 0u));
    EXPECT_EQ(r.verdict, row.pnBelow ? calc::ValveVerdict::Pending : calc::ValveVerdict::Pass);
    ExpectFindingsAgree(r);
}

// The set pressure is 1.18 throughout. A PN is compared as a tenth of its number in MPa, so 16
// covers 1.6 but not 1.8. A design of 3.54, three times the set pressure, is accepted, while 18,
// about fifteen times, is taken as a likely slip of units. A value of 0 switches its comparison
// off, and the equal cases raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, PressureBasis,
    testing::Values(PressureRow{"NoDesignPressure", 1.28, 0, 16, false, false, false},
                    PressureRow{"SetBelowDesign", 1.28, 1.6, 16, false, false, false},
                    PressureRow{"SetEqualToDesign", 1.28, 1.18, 16, false, false, false},
                    PressureRow{"SetAboveDesign", 1.28, 0.5, 16, true, false, false},
                    PressureRow{"DesignTypedInBar", 1.28, 18, 0, false, true, false},
                    PressureRow{"DesignThreeTimesSetIsFine", 1.28, 3.54, 40, false, false, false},
                    PressureRow{"PnBelowDesign", 1.28, 1.8, 16, false, false, true},
                    PressureRow{"PnEqualToDesign", 1.28, 1.6, 16, false, false, false},
                    PressureRow{"PnWithoutDesignPressure", 1.28, 0, 10, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one input twice with just the design pressure changed, once too low and once far too high.
// The first is a failure, the second is pending, and neither needs a chosen valve.
TEST(PressureBasis, FindingsSayWhatToCheck)
{
    ValveSelectionInput in = MethodOnly(100);
    in.pz = 1.28;
    in.design = 0.5;
    std::vector<calc::Finding> f = calc::CaseFindings(calc::SelectValve(in));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].severity, calc::Severity::Fail);
    EXPECT_EQ(f[0].text, "整定压力高于设计压力：铭牌整定压力 Pset = 1.1800 MPa（表压）高于设计压力 0.5000 MPa（表压），"
                         "安全阀开启前容器已超压");
    in.design = 18;
    f = calc::CaseFindings(calc::SelectValve(in));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].severity, calc::Severity::Pending);
    // 18 / 1.18 is 15.3. The text also tells the reader that the cross-check goes on using the
    // pressure as entered.
    EXPECT_EQ(f[0].text, "设计压力远高于整定压力，请核对单位（MPa，表压）：设计压力 18.0000 MPa 是整定压力 Pset = 1.1800 MPa "
                         "的 15.3 倍；对照计算仍按此设计压力");
}

TEST(Checklist, FullLiftLineThenTheThreeSignOffs)
{
    ValveSelectionInput in = MethodOnly(100);
    in.pz = 1.28;
    in.opening = OpeningType::FullLift;
    in.d = 12;
    const std::vector<std::string> lines = calc::ValveChecklist(calc::SelectValve(in));
    // The full-lift line is an addition in front of three others; the count must hold before the
    // lines are indexed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "全启式：制造厂的开启高度不小于 d/4 = 3.0000 mm");
    // 3 % of the gauge set pressure, 0.03 × 1.18 = 0.0354.
    EXPECT_EQ(lines[1], "进口管道的压力损失不超过整定压力的 3%（3% × Pset = 0.0354 MPa）");
}

}  // namespace

namespace {

// ---- R's coefficient: the chosen valve's K_r, a letter's 0.975, else the K field ---------------

struct CoefficientRow {
    const char* name;
    calc::ValveChoice valve;
    // Equals the valve's own coefficient, the letter's 0.975 or the field's 0.65, all different
    // within the rows that choose between them.
    double k;                        // the K R takes
    calc::CoefficientSource source;
    const char* said;                // how the dialog, the sheet and the batch name it
};

class Coefficient : public testing::TestWithParam<CoefficientRow> {};

// Starts from the field's coefficient and lets the chosen valve replace it, then checks the
// number, the recorded source and the wording together, so that the text cannot name another
// source than the one used.
TEST_P(Coefficient, ValveFirstThenLetterThenTheField)
{
    calc::CrossCheckInput in;
    // Marks the field as holding a number, so 0.65 is a real value to fall back on when no valve
    // is chosen.
    in.kRatedState = calc::RatedCoefficient::Number;
    in.kRated = 0.65;  // the K field
    calc::UseChosenCoefficient(in, GetParam().valve);
    EXPECT_EQ(in.kRated, GetParam().k);
    EXPECT_EQ(in.kSource, GetParam().source);
    calc::CrossCheckResult r;
    // The result is put together by hand with its ratio marked known, so the wording is tested
    // without running the cross-check.
    r.input = in;
    r.ratioKnown = true;
    EXPECT_EQ(calc::CoefficientSourceText(r), GetParam().said);
}

// Looks the orifice up when the rows are built and hands out the pointer it gets, so both letter
// rows share one entry.
const calc::Orifice* J() { return calc::OrificeOfLetter("J"); }

// An area and a coefficient of 0 mean that the maker gave none, which leaves the letter's 0.975.
// Once they are filled in, as with 800 and 0.85, the valve's own coefficient wins although a
// letter is present.
INSTANTIATE_TEST_SUITE_P(
    Rows, Coefficient,
    testing::Values(CoefficientRow{"NoValve", {}, 0.65, calc::CoefficientSource::Field, "K 取“流量系数”栏 K = 0.65"},
                    CoefficientRow{"MakersValve", {true, calc::ValveType::Bellows, nullptr, 800, 0.9}, 0.9,
                                   calc::CoefficientSource::Valve, "K 取所选阀门的额定排量系数 K_r = 0.9"},
                    CoefficientRow{"LetterAlone", {true, calc::ValveType::Conventional, J(), 0, 0}, 0.975,
                                   calc::CoefficientSource::Letter, "K 取所选 API 526 孔口的有效排放系数 0.975"},
                    CoefficientRow{"LetterWithTheMakersFigures", {true, calc::ValveType::Conventional, J(), 800, 0.85},
                                   0.85, calc::CoefficientSource::Valve, "K 取所选阀门的额定排量系数 K_r = 0.85"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
