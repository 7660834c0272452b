// Resolving a case against the window's start values, and the problem of a selection value.
#include "cases/Case.h"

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

}  // namespace cases
