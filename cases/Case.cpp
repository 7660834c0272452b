// Resolving a case against the window's start values, and the problem of a selection value.
#include "cases/Case.h"

#include <cmath>

#include "cases/SystemText.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/Real.h"

namespace cases {

const std::string& Case::Field(int i) const
{
    static const std::array<std::string, kFieldCount> startTexts = [] {
        std::array<std::string, kFieldCount> texts;
        for (int f = 0; f < kFieldCount; ++f)
            texts[f] = kFields[f].startText;
        return texts;
    }();
    const std::optional<std::string>& given = fields.at(i);
    return given ? *given : startTexts[i];
}

Case Case::Resolved() const
{
    Case resolved = *this;
    for (int i = 0; i < kSelectionCount; ++i)
        resolved.selections[i] = Selection(i);
    for (int i = 0; i < kFieldCount; ++i)
        resolved.fields[i] = Field(i);
    return resolved;
}

CaseProblem NotAnItem(int selection, std::string_view value)
{
    const SelectionKey& s = kSelections.at(selection);
    std::string items;
    for (int i = 0; i < s.itemCount; ++i)
        items += std::string(i == 0 ? "" : "、") + s.items[i];
    return CaseProblem(CaseProblem::Kind::NotAnItem,
                       "“" + std::string(s.key) + "”的值“" + std::string(value) + "”不是列表中的项（" + items
                           + "，或序号 0–" + std::to_string(s.itemCount - 1) + "）");
}

std::string& DetailText(Case& c, int key)
{
    std::string* texts[] = {&c.docNo, &c.revision, &c.designPressure};
    return *texts[key];
}

const std::string& DetailText(const Case& c, int key) { return DetailText(const_cast<Case&>(c), key); }

namespace {

// A design pressure read once: its value, or why it is none (nothing for an empty text). The
// message quotes the text only when there is one to give.
struct DesignPressureReading {
    std::optional<double> value;
    std::optional<std::string> problem;
};

DesignPressureReading ReadDesignPressure(const std::string& text)
{
    if (text.empty())
        return {};
    const auto shown = [&text] { return "“" + Printable(text) + "”"; };
    double value = 0;
    try {
        const rt::Extended read = rt::StrToFloat(text);
        try {
            value = rt::ToDouble(read).value();
        } catch (const rt::Exception&) {
            value = HUGE_VAL;  // beyond a double: out of range below
        }
    } catch (const rt::Exception&) {
        return {std::nullopt, shown() + "不是数（应为以 MPa 计的表压，例如 1.6）"};
    }
    if (!(value > 0))
        return {std::nullopt, shown() + "应大于 0 MPa（表压）"};
    if (!(value <= kMaxDesignPressure))
        return {std::nullopt, shown() + "超出 0–100 MPa（表压）的范围（是否按 kPa 填写了？）"};
    return {value, std::nullopt};
}

}  // namespace

std::optional<std::string> DesignPressureProblem(const std::string& text) { return ReadDesignPressure(text).problem; }

std::optional<double> DesignPressureValue(const std::string& text) { return ReadDesignPressure(text).value; }

void CopyCaseInfo(const Case& info, Case& c)
{
    c.project = info.project;
    c.tag = info.tag;
    c.note = info.note;
    c.docNo = info.docNo;
    c.revision = info.revision;
    c.designPressure = info.designPressure;
    c.drainageCredit = info.drainageCredit;
    c.water = info.water;
    c.valve = info.valve;
}

}  // namespace cases
