// The input rules applied: a handler's rows in order, and the fields the selections use.
#include "calc/InputRules.h"

namespace calc::rules {

namespace {

bool Holds(const Condition& when, const IndexOf& indexOf)
{
    return when.combo.empty() || indexOf(when.combo) == when.index;
}

// The row applies to the selections as they stand; every index is asked afresh.
bool Applies(const Rule& rule, const IndexOf& indexOf)
{
    return indexOf(rule.combo) == rule.index && Holds(rule.when, indexOf);
}

}  // namespace

void RunHandler(std::string_view combo, const IndexOf& indexOf,
                const std::function<void(Op, std::string_view control)>& apply)
{
    for (const Rule& rule : kRules)
        if (rule.combo == combo && rule.op != Op::Uses && Applies(rule, indexOf))
            apply(rule.op, rule.control);
}

Op EditFrameOp(bool textEmpty) { return textEmpty ? Op::MarkRed : Op::Clear; }

std::string_view FrameOf(std::string_view edit)
{
    for (const EditFrame& pair : kEditFrames)
        if (pair.edit == edit)
            return pair.frame;
    return {};
}

bool Uses(const IndexOf& indexOf, std::string_view field)
{
    for (const Rule& rule : kRules)
        if (rule.control == field && (rule.op == Op::Open || rule.op == Op::Uses) && Applies(rule, indexOf))
            return true;
    return false;
}

}  // namespace calc::rules
