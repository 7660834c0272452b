// The content of a case's calculation sheet, from its report: results, selections, inputs,
// derivation, basis, then the pressure basis, the cross-check, the water notes and the selection.
#include <stdexcept>
#include <string_view>

#include "calc/Derivation.h"
#include "calc/SelectionIndex.h"
#include "cases/CaseKeys.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

namespace {

// Each input as the sheet names it: quantity, symbol, unit; in the window's order.
struct InputName {
    // The key that links a row to the case: EditBit and FieldText both look it up, and FieldText
    // throws when cases::kFields has no such edit.
    const char* edit;
    const char* name;
    const char* symbol;
    const char* unit;
};
// The sheet's input rows follow the order of this table, not the edit numbers: Edit8 stands
// between Edit16 and Edit17, so sorting by number would change the sheet.
const InputName kInputs[] = {
    {"Edit1", "排放温度", "t", "°C"},
    {"Edit2", "保温材料导热系数", "λ", "W/(m·°C)"},
    {"Edit3", "保温层厚度", "δ", "m"},
    {"Edit4", "排放条件下汽化热", "q", "kJ/kg"},
    {"Edit5", "容器外径", "Do", "m"},
    {"Edit6", "容器总长", "L", "m"},
    {"Edit7", "容器内最高液位", "h", "m"},
    {"Edit9", "设备最高操作压力", "Pw", "MPa（表压）"},
    // GB/T 12241's term after the window's caption, once; "流量系数 K" on the rest of the sheet.
    {"Edit10", "流量系数", "K（额定排量系数）", "–"},
    {"Edit11", "气体分子量", "M", "kg/kmol"},
    {"Edit12", "压缩因子", "Z", "–"},
    {"Edit13", "进口处介质温度", "T", "°C"},
    {"Edit14", "绝热指数", "k", "–"},
    {"Edit15", "锥形密封面半锥角", "φ", "rad"},
    {"Edit16", "安全阀开启高度", "hv", "mm"},
    {"Edit8", "安全阀出口侧压力", "Po", "MPa（绝压）"},
    {"Edit17", "入口处液体密度", "ρ", "kg/m³"},
};

constexpr const char* kLatentHeatEdit = "Edit4";  // q

// Indexed by selection number in step with cases::kSelections, so a new selection needs its name
// at the same position; index 2 is the wall factor, as the constant below says.
const char* const kSelectionNames[] = {"保温类型", "压力设备类型", "外壁校正系数", "安全阀开启方式", "介质类型"};
constexpr int kWallFactorSelection = 2;

struct ResultName {
    const char* name;
    const char* symbol;
    const char* unit;
};
// Parallel to the four texts in CaseReport::results: the position alone ties a name and unit to
// its value.
const ResultName kResults[] = {
    {"安全泄放量", "W", "kg/h"}, {"总润湿面积", "Ar", "m²"}, {"喷嘴面积", "A", "mm²"}, {"阀座喉径", "d", "mm"}};

// The text of an edit in the case.
const std::string& FieldText(const cases::Case& c, std::string_view edit)
{
    // Returns a reference into the case, so the case must outlive its use; DocumentOf keeps
    // `resolved` alive for that reason.
    for (int i = 0; i < cases::kFieldCount; ++i)
        if (edit == cases::kFields[i].edit)
            return c.Field(i);
    throw std::out_of_range("no field " + std::string(edit));
}

}  // namespace

Document DocumentOf(const cases::Case& c, const cases::CaseReport& result, const CalculationTime& when)
{
    Document doc;
    doc.project = c.project;
    doc.tag = c.tag;
    doc.note = c.note;
    doc.docNo = c.docNo;
    doc.revision = c.revision;
    doc.when = when;

    // Selections and input texts are read from this resolved copy, while the identity, notes,
    // design pressure and valve texts come from the case as given.
    const cases::Case resolved = c.Resolved();
    const std::array<std::string, 4>& results = result.results;

    Section& res = doc.AddSection(kResultsHeading, {});
    res.emphasised = true;
    res.rows.emplace_back();
    // Builds one header cell and one value cell per result, so the two stay aligned. Without an
    // insulation type only the first, W, is replaced by the explanation; the other three show
    // their texts unchanged.
    for (std::size_t i = 0; i < results.size(); ++i) {
        std::string text = results[i];
        if (i == 0 && resolved.Selection(0) < 0)
            text = "未计算（未选择保温类型）";
        res.header.push_back(std::string(kResults[i].name) + " " + kResults[i].symbol + "（" + kResults[i].unit + "）");
        res.rows.back().push_back(text);
    }
    res.notes.push_back(kResultsNote);

    Section& sel = doc.AddSection(kSelectionsHeading, {"项目", "选择"});
    sel.across = 2;
    sel.widths = {35, 65};
    for (int i = 0; i < cases::kSelectionCount; ++i) {
        // A negative index means no choice was made and must not reach the items array.
        const int index = resolved.Selection(i);
        // An insulated vessel has no use for the wall factor: not "unmade" but not applicable.
        const bool unused = i == kWallFactorSelection && resolved.Selection(0) == calc::selection::kInsulated;
        sel.rows.push_back({kSelectionNames[i], index >= 0 ? std::string(cases::kSelections[i].items[index])
                                                          : std::string(unused ? "不适用" : "未选择")});
    }

    Section& in = doc.AddSection(kInputsHeading, {"输入项", "输入值", "单位", "说明"});
    in.across = 2;
    in.widths = {32, 14, 26, 28};
    for (const InputName& input : kInputs) {
        const std::size_t bit = cases::EditBit(input.edit);
        if (!result.editsRead.test(bit))
            continue;
        const std::string& text = FieldText(resolved, input.edit);
        std::string remark;
        // The order sets the priority: a blank input that does not enter the results is marked as
        // not entering, not as taken for zero. The latent heat's note appears only when neither
        // applies.
        if (!result.entersResults.test(bit))
            remark = kNotEntering;
        else if (text.empty())
            remark = kBlankAsZero;
        else if (input.edit == std::string_view(kLatentHeatEdit) && !c.latentHeatNote.empty())
            remark = c.latentHeatNote;  // q filled from IAPWS-IF97, with the pressure it was taken at
        in.rows.push_back({std::string(input.name) + " " + input.symbol, text, input.unit, remark});
    }
    in.notes.push_back(std::string("标“") + kNotEntering + "”的输入项仍被读取：其中不是数的文字同样会使计算停止。");

    Section& derivation = doc.AddSection(kDerivationHeading, {"项目", "公式及代入", "结果"});
    derivation.widths = {17, 65, 18};
    for (const calc::DerivationLine& line : result.derivation)
        derivation.rows.push_back({line.quantity, line.formula, line.value});
    derivation.notes.push_back("代入值为上方的输入原文或结果；π = 3.141592654，x^0.5 为开平方，sin 按弧度；"
                               "结果至少取七位有效数字，以便逐行复核。");

    Section& basis = doc.AddSection(kBasisHeading, {"项目", "依据", "本例与依据的差异"});
    basis.widths = {15, 44, 41};
    for (const calc::BasisRow& row : result.basis)
        basis.rows.push_back({row.item, row.source, row.departure});
    basis.notes.push_back("GB/T 150.1-2011《压力容器 第1部分：通用要求》，HG/T 20570《安全阀的设置和选用》；"
                          "对照计算：API 521（第 7 版，2020）、API 520 Part I（第 10 版，2020）、API 526（第 7 版，2017）。");

    // Assigned before the Set calls below, because assigning the report's notes afterwards would
    // discard any that those calls add.
    doc.notes = result.notes;
    doc.invalid = result.invalid;
    doc.pressures = result.pressures;
    SetPressureBasis(doc, c.designPressure);

    // The cross-check, the water notes, the selection and the case's one status, as the
    // calculation gave them.
    calc::CrossCheckResult cross = result.crossCheck;
    // Changed on a copy, as the report is const. The selection below takes the report's own
    // cross-check, which is the same there because it runs only for a completed calculation.
    if (!result.completed)
        cross.reason = "计算未完成";
    SetCrossCheck(doc, cross, c.drainageCredit);
    SetWaterNotes(doc, result.waterNotes);
    if (result.completed)
        SetValveSelection(doc, result.selection, result.crossCheck, c.valve, result.verdict);
    // Set outside the condition, so that a calculation that stopped early still carries its
    // status.
    doc.verdict = result.verdict;
    return doc;
}

}  // namespace sheet::doc

namespace sheet::doc {

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before each part but the first, and empty parts keep theirs: "a", ""
        // and "b" joined by "," give "a,,b". No parts give an empty string.
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

void RemoveSections(Document& doc, std::string_view heading)
{
    std::erase_if(doc.sections, [&](const Section& s) { return s.heading == heading; });
}

// Drops a note when it begins with at least one of the given texts and keeps the others in order.
// An empty text would match every note, so none may be passed.
void RemoveNotes(Document& doc, std::initializer_list<std::string_view> starts)
{
    std::erase_if(doc.notes, [&](const std::string& n) {
        for (const std::string_view start : starts)
            if (n.starts_with(start))
                return true;
        return false;
    });
}

}  // namespace sheet::doc
