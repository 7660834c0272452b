// The sheet's document without Qt against the Qt code that wrote the sheet before it: for cases of
// every medium, an invalid one, a stopped calculation, chosen valves, design pressures, long and
// unruly identity texts, the document's content, its text and its HTML (both forms) equal the Qt
// code's byte for byte, and so do the window's Qt sheet, now converted from the document.
#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "cases/HeadlessForm.h"
#include "sheet/Sheet.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/IdentityText.h"
#include "tests/calc/CalcCases.h"
#include "tests/sheet/QtSheetReference.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;

// Drives a case through two sheet writers and compares what they give. A DocumentCase becomes a
// cases::Case in CaseOf, the headless calculator turns that into a report, and the reference and
// the sheet code both write from that same pair. Since the reference keeps QStrings, Texts and
// AsDocument bring it to UTF-8 std::strings before ExpectSameContent compares the fields. The last
// two tests leave the calculator out and feed made-up texts straight to the identity and
// shortening functions, where the place of a cut matters.
std::vector<std::string> Texts(const QStringList& list)
{
    std::vector<std::string> texts;
    for (const QString& t : list)
        texts.push_back(t.toStdString());
    return texts;
}

// The Qt code's sheet as a document, field by field.
sheet::doc::Document AsDocument(const reference::Sheet& s)
{
    // The calculation time is not carried over, and ExpectSameContent does not compare it; the
    // test checks it on its own.
    sheet::doc::Document d;
    d.project = s.project.toStdString();
    d.tag = s.tag.toStdString();
    d.note = s.note.toStdString();
    d.docNo = s.docNo.toStdString();
    d.revision = s.revision.toStdString();
    d.invalid = Texts(s.invalid);
    d.verdict = s.verdict;
    d.pressures = s.pressures;
    for (const reference::Section& section : s.sections) {
        // The reference holds only until the next emplace_back, so it is taken anew in each turn.
        sheet::doc::Section& out = d.sections.emplace_back();
        out.heading = section.heading.toStdString();
        out.header = Texts(section.header);
        for (const QStringList& row : section.rows)
            out.rows.push_back(Texts(row));
        out.notes = Texts(section.notes);
        out.emphasised = section.emphasised;
        out.across = section.across;
        out.widths.assign(section.widths.begin(), section.widths.end());
    }
    d.notes = Texts(s.notes);
    return d;
}

// The expected side comes first in the parameters. A field added to Document needs a line here and
// in AsDocument, or a difference in it shows only where it reaches the text or the HTML.
void ExpectSameContent(const sheet::doc::Document& expected, const sheet::doc::Document& actual)
{
    EXPECT_EQ(actual.project, expected.project);
    EXPECT_EQ(actual.tag, expected.tag);
    EXPECT_EQ(actual.note, expected.note);
    EXPECT_EQ(actual.docNo, expected.docNo);
    EXPECT_EQ(actual.revision, expected.revision);
    EXPECT_EQ(actual.invalid, expected.invalid);
    EXPECT_EQ(actual.verdict.status, expected.verdict.status);
    EXPECT_EQ(actual.verdict.reasons, expected.verdict.reasons);
    EXPECT_EQ(actual.pressures.pz, expected.pressures.pz);
    EXPECT_EQ(actual.pressures.relief, expected.pressures.relief);
    EXPECT_EQ(actual.pressures.steam, expected.pressures.steam);
    // Must be an ASSERT: the loop below indexes both lists by the size of one. On failure it
    // leaves this function only, so the notes go uncompared while the calling test runs on.
    ASSERT_EQ(actual.sections.size(), expected.sections.size());
    for (std::size_t i = 0; i < actual.sections.size(); ++i)
        EXPECT_EQ(actual.sections[i], expected.sections[i]) << expected.sections[i].heading;
    EXPECT_EQ(actual.notes, expected.notes);
}

struct DocumentCase {
    // This constructor lets a case be written as three braced values, also as an argument of With,
    // while the fields below keep their defaults until a change function sets them.
    DocumentCase(const char* n, Selection s, Edits e) : name(n), selection(s), edits(std::move(e)) {}

    const char* name;
    // Positions in the form's lists; -1 means nothing is chosen. Medium 0 is gas, 1 steam and 2
    // liquid, and opening 1 is the low-lift type.
    Selection selection;
    Edits edits;
    // What the case adds to the plain gas vessel's identity and options.
    std::string project = "乙烯装置";
    std::string tag = "V-101";
    std::string note;
    std::string docNo;
    std::string revision;
    // Text as typed, in MPa gauge; empty means that none is given.
    std::string designPressure;
    bool drainageCredit = false;
    bool water = false;
    cases::ValveTexts valve;
    // The record of where a filled q came from, shown beside q in the inputs; empty for a q typed
    // by hand.
    std::string latentHeatNote;
};

cases::Case CaseOf(const DocumentCase& d)
{
    cases::Case c;
    c.project = d.project;
    c.tag = d.tag;
    c.note = d.note;
    c.docNo = d.docNo;
    c.revision = d.revision;
    c.designPressure = d.designPressure;
    c.drainageCredit = d.drainageCredit;
    c.water = d.water;
    c.valve = d.valve;
    c.latentHeatNote = d.latentHeatNote;
    // The order must be that of Case::selections, and the list must hold at least kSelectionCount
    // entries, as the loop reads that many.
    const int indices[] = {d.selection.insulation, d.selection.vessel, d.selection.factor, d.selection.opening,
                           d.selection.medium};
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = indices[i];
    for (int i = 0; i < cases::kFieldCount; ++i) {
        // The lookup runs from the form's fields to the edits, so a field without an edit keeps
        // its start text, and an edit whose name matches no field is passed over without a word.
        const auto it = d.edits.find(cases::kFields[i].edit);
        c.fields[i] = it == d.edits.end() ? std::string(cases::kFields[i].startText) : it->second;
    }
    return c;
}

// The 250 ms tell the two time checks apart: qt.when must equal this value whole, while the
// document's text ends at the seconds.
const QDateTime kWhen(QDate(2026, 5, 4), QTime(9, 30, 7, 250));

// 130 Chinese characters: more than a head's share of 180 units on its own.
std::string LongChinese()
{
    std::string text;
    for (int i = 0; i < 26; ++i)
        text += "乙烯裂解装置";
    return text;
}

// Shared by the Liquid and WaterWithAFilledq cases, which therefore differ only in the water flag
// and the note on q.
const Edits kLiquid = Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}});

class SheetDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(SheetDocument, EqualsTheQtSheetByteForByte)
{
    const DocumentCase& d = GetParam();
    const cases::Case c = CaseOf(d);
    // Calculated once for both writers, so a difference below comes from writing the sheet and not
    // from the calculation.
    const cases::CaseReport report = cases::HeadlessCalculator().Calculate(c);

    const reference::Sheet expected = reference::SheetOfResult(c, report, kWhen);
    const sheet::doc::Document document = sheet::doc::DocumentOf(c, report, sheet::CalculationTimeOf(kWhen));
    ExpectSameContent(AsDocument(expected), document);
    EXPECT_EQ(sheet::doc::TimeText(document.when), "2026-05-04 09:30:07");

    EXPECT_EQ(sheet::doc::PlainText(document), expected.PlainText().toUtf8().toStdString());
    EXPECT_EQ(sheet::doc::Html(document), expected.Html().toUtf8().toStdString());
    EXPECT_EQ(sheet::doc::Html(document, true), expected.Html(true).toUtf8().toStdString());

    // The window's and the plant PDF's sheet: the document in Qt's types, the same bytes.
    const sheet::Sheet qt = sheet::SheetOfResult(c, report, kWhen);
    EXPECT_EQ(qt.when, kWhen);
    EXPECT_EQ(qt.PlainText(), expected.PlainText());
    EXPECT_EQ(qt.Html(), expected.Html());
    EXPECT_EQ(qt.Html(true), expected.Html(true));
    // Writes the sheet to bytes, reads it back and writes it again. Comparing bytes shows that
    // reading loses nothing that was written, but a field that SheetBytes leaves out would go
    // unnoticed.
    EXPECT_EQ(sheet::SheetBytes(qt), sheet::SheetBytes(sheet::SheetFromBytes(sheet::SheetBytes(qt))));
    // The way back from Qt's types: here the document itself is the expected side.
    ExpectSameContent(document, sheet::DocumentOfSheet(qt));
    EXPECT_EQ(sheet::HeadIdentityTexts(qt), reference::HeadIdentityTexts(expected));

    const sheet::FrontTexts front = sheet::FrontOf(report.selection, report.crossCheck, c.valve, !report.invalid.empty());
    const reference::FrontTexts oldFront =
        reference::FrontOf(report.selection, report.crossCheck, c.valve, !report.invalid.empty());
    // The first pair names its type, so the bare braces after it convert to the same one and the
    // fields must share it. A failure prints the two values but not the field's name.
    for (const auto& [now, before] : {std::pair{front.pset, oldFront.pset}, {front.pz, oldFront.pz},
                                      {front.design, oldFront.design}, {front.required, oldFront.required},
                                      {front.governing, oldFront.governing}, {front.suggested, oldFront.suggested},
                                      {front.suggestion, oldFront.suggestion}, {front.valve, oldFront.valve},
                                      {front.valveVerdict, oldFront.valveVerdict}})
        EXPECT_EQ(now, before);
    EXPECT_EQ(front.lowLift, oldFront.lowLift);
}

// A valve known by its API letter needs only the first two arguments; a maker's valve passes an
// empty letter and gives its area, K and Kb instead. The type keeps its default unless the case
// sets it.
cases::ValveTexts Valve(std::string model, std::string letter, std::string area = {}, std::string k = {}, std::string kb = {})
{
    cases::ValveTexts v;
    v.model = std::move(model);
    v.dnIn = "DN50";
    v.dnOut = "DN80";
    v.pn = "PN16";
    v.letter = std::move(letter);
    v.area = std::move(area);
    v.k = std::move(k);
    v.kb = std::move(kb);
    return v;
}

// Works on its own copy and returns it, so a changed case can stand inside Values. The change is a
// plain function pointer, so the lambdas passed here cannot capture anything.
DocumentCase With(DocumentCase d, void (*change)(DocumentCase&))
{
    change(d);
    return d;
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDocument,
    ::testing::Values(
        DocumentCase{"Gas", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
        DocumentCase{"Steam", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}})},
        DocumentCase{"Liquid", {1, 0, 0, 0, 2}, kLiquid},
        With({"WaterWithAFilledq", {1, 0, 0, 0, 2}, kLiquid},
             [](DocumentCase& d) {
                 d.water = true;
                 // The pressure in the note is worked from Pw 1.0: Pz = 1.0 + 0.18 + 0.1 = 1.28,
                 // and Pd = 1.1 × 1.28 + 0.1 = 1.508 MPa.
                 d.latentHeatNote = "由 IAPWS-IF97 按 Pd = 1.508 MPa 取值";
             }),
        DocumentCase{"InvalidNegativeReliefRate", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit1", "700"}}})},
        DocumentCase{"InvalidNoMedium", {0, 0, -1, 0, -1}, Merge({kVessel, kGas})},
        DocumentCase{"NoInsulationChosen", {-1, 0, 0, 0, 0}, Merge({kVessel, kGas})},
        DocumentCase{"StoppedByAText", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit5", "2米"}}})},
        DocumentCase{"StoppedByAMathError", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}})},
        With({"ChosenLetterWithDesignPressure", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
             [](DocumentCase& d) {
                 d.valve = Valve("A42Y-16C", "D");
                 // Above the nameplate set pressure Pset = 1.28 − 0.1 = 1.18 MPa, unlike the 1.0
                 // of the next case, which lies below it.
                 d.designPressure = "1.6";
             }),
        With({"MakersValveSetAboveTheDesignPressure", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
             [](DocumentCase& d) {
                 d.valve = Valve("A48Y-16C", "", "30", "0.6", "0.9");
                 d.valve.type = "bellows";
                 d.designPressure = "1.0";
                 d.drainageCredit = true;
             }),
        With({"LowLiftWithAValve", {0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit16", "2"}}})},
             [](DocumentCase& d) { d.valve = Valve("A41H-16C", "E"); }),
        With({"LongIdentityTexts", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
             [](DocumentCase& d) {
                 // White space at both ends, and an ideographic space followed by a tab inside.
                 d.project = "  " + LongChinese() + "\u3000\t一期  ";
                 // Characters that HTML must escape, in a text that also stands in the title.
                 d.tag = "PSV-<101>&\"A\"";
                 // A line break, a right-to-left override and a control character. The \x01 must
                 // stay last, since a hex escape would take in any hex digits after it.
                 d.note = "备注\n第二行\u202E反向\x01";
                 // Characters written with two UTF-16 units around every cut.
                 d.docNo = "\U0001F600SH-" + std::string(60, 'X') + "\U00020000\U00020001\U00020002" + std::string(60, 'Y');
                 d.revision = "A\u2028B\u00A0\u00A0C";
             }),
        With({"EveryIdentityTooLong", {0, 0, -1, 0, 0}, Merge({kVessel, kGas})},
             [](DocumentCase& d) {
                 // Here all four texts are long at once, so no short one leaves its room to the
                 // others.
                 d.project = LongChinese();
                 d.tag = LongChinese();
                 d.docNo = LongChinese() + "\U0001F600";
                 d.revision = "\U0001F600" + std::string(200, 'R');
             })),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// Identity texts and their shortening, for texts of every width and kind of character, as the Qt
// code wrote them: white space of every kind (QChar::isSpace), escapes, wide characters and
// characters written with two UTF-16 units at the cut.
TEST(SheetDocumentText, IdentityTextsAsTheQtCodeWroteThem)
{
    // The range takes in the ideographic space U+3000 and ends far below the surrogates, so each
    // code point is valid and one UTF-16 unit long.
    for (char32_t cp = 1; cp < 0x3100; ++cp) {
        // The length 1 is needed because cp has no terminating zero. The blanks at the ends test
        // trimming together with the character in the middle.
        const QString text = QStringLiteral(" a") + QString::fromUcs4(&cp, 1) + QStringLiteral("b ");
        // An ASSERT stops at the first character that differs instead of reporting up to 12543 of
        // them.
        ASSERT_EQ(sheet::doc::IdentityText(text.toStdString()), reference::IdentityText(text).toStdString())
            << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    const char* texts[] = {"", "   ", "V-101", "乙烯", "\U0001F600\U0001F600", "a\u3000\u3000b", "<&>\"'"};
    for (const char* text : texts)
        EXPECT_EQ(sheet::doc::IdentityText(text), reference::IdentityText(QString::fromUtf8(text)).toStdString()) << text;

    // Every length around a share's limit, and a pair of UTF-16 units at each place of the cut.
    for (int length = 40; length < 100; length += 3)
        for (int at = 0; at < length; at += 7) {
            // Holds length characters but length + 1 UTF-16 units, as the one at position at takes
            // two.
            std::string wide;
            for (int i = 0; i < length; ++i)
                wide += i == at ? "\U00020000" : (i % 3 == 0 ? "装" : "x");
            reference::Sheet expected;
            expected.project = QString::fromStdString(wide);
            // Half of the bytes, which may end inside a character: with length 40 and at 7 the
            // text has 71 bytes, and the first 35 end two bytes into a three-byte character. The
            // conversion to QString replaces such a remnant.
            expected.tag = QString::fromStdString(wide.substr(0, wide.size() / 2));
            expected.docNo = QStringLiteral("DOC-") + QString::fromStdString(wide);
            expected.revision = QStringLiteral("B");
            sheet::doc::Document document;
            // Taken from the QStrings and not from wide, so that both sides start from the same
            // text even where the tag was cut inside a character.
            document.project = expected.project.toStdString();
            document.tag = expected.tag.toStdString();
            document.docNo = expected.docNo.toStdString();
            document.revision = "B";
            // The four texts come in the order project, tag, document number, revision; the last
            // number in a failure message is the index in it.
            const std::array<QString, 4> before = reference::HeadIdentityTexts(expected);
            const std::array<std::string, 4> now = sheet::doc::HeadIdentityTexts(document);
            for (std::size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(now[i], before[i].toStdString()) << length << " " << at << " " << i;
        }
}

// The Qt pages' shortening of a cell (by its height there), now the document's, cuts where it cut.
TEST(SheetDocumentText, TheQtShorteningOfACellCutsWhereTheDocumentCuts)
{
    // 26 UTF-16 units, with two-unit characters at units 1 and 12 counted from 0, so that cuts
    // from either side can meet one.
    const QString text = QStringLiteral("甲\U0001F600乙丙丁戊己庚辛壬癸\U00020000子丑寅卯辰巳午未申酉戌亥");
    // Runs from a width where nothing fits to one unit more than the whole text needs.
    for (qsizetype most = 0; most <= text.size() + 1; ++most) {
        const auto fits = [most](const QString& t) { return t.size() <= most; };
        const QString shortened = sheet::ElidedMiddle(text, fits);
        EXPECT_EQ(shortened, reference::ElidedMiddle(text, fits)) << most;
        // With most = 0 not even the one-unit ellipsis fits, so a lone ellipsis is accepted as the
        // shortest result.
        EXPECT_TRUE(shortened == QStringLiteral("…") || fits(shortened)) << most;
        EXPECT_EQ(shortened.toStdU16String().find(u'\uFFFD'), std::u16string::npos) << "a character cut in two";
    }
}

}  // namespace
