// The chosen valve's texts and their checks.
#include "cases/Valve.h"

#include <cmath>

#include "calc/ValveSelectionText.h"
#include "cases/SystemText.h"
#include "runtime/NumberText.h"

namespace cases {

namespace {

constexpr calc::ValveType kTypes[] = {calc::ValveType::Conventional, calc::ValveType::Bellows, calc::ValveType::Pilot};

// A positive finite number in the program's reading rule, or nothing.
std::optional<double> PositiveNumber(const std::string& text)
{
    const std::optional<double> value = rt::NumberOrNothing(text);
    if (value && std::isfinite(*value) && *value > 0)
        return value;
    return std::nullopt;
}

}  // namespace

std::string& ValveText(ValveTexts& v, int key)
{
    std::string* texts[] = {&v.model, &v.dnIn, &v.dnOut, &v.pn, &v.type, &v.letter, &v.area, &v.k};
    return *texts[key];
}

const std::string& ValveText(const ValveTexts& v, int key) { return ValveText(const_cast<ValveTexts&>(v), key); }

std::optional<calc::ValveType> ValveTypeOfText(std::string_view text)
{
    if (text.empty())
        return calc::ValveType::Conventional;
    for (const calc::ValveType t : kTypes)
        if (text == calc::ValveTypeWord(t) || text == calc::ValveTypeCaption(t))
            return t;
    return std::nullopt;
}

std::optional<ValveProblem> ValveFormProblem(const ValveTexts& v)
{
    if (!ValveTypeOfText(v.type))
        return ValveProblem{kValveTypeKey, "阀型“" + Printable(v.type)
                                               + "”应为 conventional、bellows、pilot（或常规式、波纹管平衡式、先导式）"};
    if (!v.letter.empty() && calc::OrificeOfLetter(v.letter) == nullptr)
        return ValveProblem{kValveLetterKey, "孔口字母“" + Printable(v.letter)
                                                 + "”不是 API 526 的字母（D、E、F、G、H、J、K、L、M、N、P、Q、R、T）"};
    if (!v.letter.empty() && (!v.area.empty() || !v.k.empty()))
        return ValveProblem{v.area.empty() ? kValveKKey : kValveAreaKey,
                            "选了 API 526 字母就不能再填面积或系数（字母的有效面积和 0.975 即是）"};
    return std::nullopt;
}

std::optional<ValveProblem> ValveNumberProblem(const ValveTexts& v)
{
    if (!v.area.empty() && !PositiveNumber(v.area))
        return ValveProblem{kValveAreaKey, "面积“" + Printable(v.area) + "”应为正数（mm²）"};
    if (!v.k.empty() && !PositiveNumber(v.k))
        return ValveProblem{kValveKKey, "额定排量系数“" + Printable(v.k) + "”应为正数"};
    if (!v.area.empty() && v.k.empty())
        return ValveProblem{kValveAreaKey, "填了面积而没有额定排量系数 K"};
    if (v.area.empty() && !v.k.empty())
        return ValveProblem{kValveKKey, "填了额定排量系数 K 而没有面积（或 API 526 字母）"};
    return std::nullopt;
}

calc::ValveChoice ValveChoiceOf(const ValveTexts& v)
{
    calc::ValveChoice choice;
    if (ValveFormProblem(v))
        return choice;
    choice.type = *ValveTypeOfText(v.type);
    if (!v.letter.empty()) {
        choice.orifice = calc::OrificeOfLetter(v.letter);
        choice.chosen = true;
        return choice;
    }
    const std::optional<double> area = PositiveNumber(v.area);
    const std::optional<double> k = PositiveNumber(v.k);
    if (area && k) {
        choice.chosen = true;
        choice.area = *area;
        choice.k = *k;
    }
    return choice;
}

}  // namespace cases
