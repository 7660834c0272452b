// The chosen valve's texts and their checks.
#include "cases/Valve.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "calc/ValveSelectionText.h"
#include "cases/CaseKeys.h"
#include "cases/SystemText.h"
#include "cases/TypingSlips.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"

namespace cases {

namespace {

constexpr calc::ValveType kTypes[] = {calc::ValveType::Conventional, calc::ValveType::Bellows, calc::ValveType::Pilot};

// The maker's area may be at most this many times API 526's largest orifice.
constexpr double kAreaTimesLargestOrifice = 10;
// K_r and Kb in (1, kPercentLimit] were most likely typed as percentages (90 for 0.9).
constexpr double kPercentLimit = 100;

// ASME B16.5 pressure classes and the PN each stands for (EN 1759-1) [bar].
struct AsmeClass {
    long long asmeClass;
    double pn;
};
constexpr AsmeClass kAsmeClasses[] = {{150, 20}, {300, 50}, {600, 110}, {900, 150}, {1500, 260}, {2500, 420}};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Whether the text starts (ends) with an ASCII word, in any case.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != (word[i] | 0x20))
            return false;
    return true;
}

bool EndsWithWord(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && StartsWithWord(text.substr(text.size() - word.size()), word);
}

// Decimal digits only, as a positive whole number; nothing for any other text or too many digits.
std::optional<long long> WholeNumber(std::string_view digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<double> PnOfClass(std::string_view digits)
{
    const std::optional<long long> asmeClass = WholeNumber(Trimmed(digits));
    if (asmeClass)
        for (const AsmeClass& c : kAsmeClasses)
            if (c.asmeClass == *asmeClass)
                return c.pn;
    return std::nullopt;
}

// A text read by the program's reading rule: nothing when it is no number, +∞ when it is too
// large for a double.
std::optional<double> Read(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    try {
        return rt::StrToFloat(std::string(text)).ToNearestDouble();
    } catch (const rt::Exception&) {
        return std::nullopt;
    }
}

std::optional<double> PositiveFinite(std::string_view text)
{
    const std::optional<double> value = Read(text);
    if (value && std::isfinite(*value) && *value > 0)
        return value;
    return std::nullopt;
}

// A text as quoted in a message, after the name of what it is.
std::string Named(const char* name, const std::string& text) { return std::string(name) + "“" + Printable(text) + "”"; }

// The clause naming a slip of typing in a text meant as `taken` takes it, or nothing.
std::optional<std::string> Slip(const char* name, const std::string& text, SlipKind kind,
                                const std::function<bool(std::string_view)>& taken)
{
    if (const auto slip = TypingSlip(text, kind, taken))
        return Named(name, text) + *slip;
    return std::nullopt;
}

bool IsNumber(std::string_view text) { return Read(text).has_value(); }

// A figure of the maker's: its value when the text passes its check, else why not; neither when
// the text is empty.
struct Figure {
    std::optional<double> value;
    std::optional<std::string> problem;
};

Figure AreaFigure(const std::string& text)
{
    if (text.empty())
        return {};
    const std::optional<double> value = Read(text);
    if (!value) {
        if (auto slip = Slip("面积", text, SlipKind::Number, IsNumber))
            return {std::nullopt, std::move(slip)};
        return {std::nullopt, Named("面积", text) + "应为正数（mm²）"};
    }
    if (!(*value > 0))
        return {std::nullopt, Named("面积", text) + "应为正数（mm²）"};
    if (!(*value <= MaxValveArea()))
        return {std::nullopt, Named("面积", text) + "过大，应不大于 " + rt::FormatFloat("0.0", MaxValveArea())
                                  + " mm²（API 526 最大孔口 T 的有效面积 "
                                  + rt::FormatFloat("0.00", calc::OrificeTable().back().area)
                                  + " mm² 的 10 倍；面积以 mm² 计）"};
    return {value, std::nullopt};
}

// K_r or Kb: a factor in (0, 1].
Figure FactorFigure(const std::string& text, const char* name, const char* symbol)
{
    if (text.empty())
        return {};
    const std::optional<double> value = Read(text);
    if (!value) {
        if (auto slip = Slip(name, text, SlipKind::Number, IsNumber))
            return {std::nullopt, std::move(slip)};
        return {std::nullopt, Named(name, text) + "应为正数"};
    }
    if (!(*value > 0))
        return {std::nullopt, Named(name, text) + "应为正数"};
    if (*value > 1)
        return {std::nullopt, Named(name, text) + "大于 1（应满足 0 < " + symbol + " ≤ 1"
                                  + (*value <= kPercentLimit ? "；是否按百分数填写了？" : "") + "）"};
    return {value, std::nullopt};
}

Figure KFigure(const std::string& text) { return FactorFigure(text, "额定排量系数", "K"); }
Figure KbFigure(const std::string& text) { return FactorFigure(text, "背压系数 Kb", "Kb"); }

std::optional<std::string> DnProblem(const char* name, const std::string& text)
{
    if (text.empty() || DnOfText(text))
        return std::nullopt;
    if (auto slip = Slip(name, text, SlipKind::Word, [](std::string_view t) { return DnOfText(t).has_value(); }))
        return slip;
    return Named(name, text) + "应为正整数（可写作 DN50、DN 50 或 50）";
}

// The choice of a valve whose type and letter are known, from its figures (nothing where a figure
// is not given or does not pass its check).
calc::ValveChoice ChoiceOf(const ValveTexts& v, std::optional<double> area, std::optional<double> k,
                           std::optional<double> kb, std::optional<double> pn)
{
    calc::ValveChoice choice;
    choice.type = *ValveTypeOfText(v.type);
    if (!v.letter.empty()) {
        choice.orifice = calc::OrificeOfLetter(v.letter);
        choice.chosen = true;
    }
    if (area && k) {
        choice.chosen = true;
        choice.area = *area;
        choice.k = *k;
    }
    choice.kb = kb.value_or(0);
    choice.pn = pn.value_or(0);
    return choice;
}

// The rating as its PN [bar] when the text passes its check, else why not; neither when empty.
Figure PnFigure(const std::string& text)
{
    if (text.empty())
        return {};
    if (const std::optional<double> pn = PnBarOfText(text))
        return {pn, std::nullopt};
    if (auto slip = Slip("公称压力", text, SlipKind::Number, [](std::string_view t) { return PnBarOfText(t).has_value(); }))
        return {std::nullopt, std::move(slip)};
    return {std::nullopt, Named("公称压力", text)
                              + "应写作 PN16、PN 16 或 16（以 bar 计，可带小数，如 PN 2.5），"
                                "或 ASME 压力等级 Class 150、CL150、150LB（150、300、600、900、1500、2500）"};
}

// ValveNumberProblem; when there is none and `choice` is given, the choice made of the figures
// just read (the type and the letter already checked).
std::optional<ValveProblem> CheckNumbers(const ValveTexts& v, calc::ValveChoice* choice)
{
    if (auto problem = DnProblem("入口通径", v.dnIn))
        return ValveProblem{kValveDnInKey, std::move(*problem)};
    if (auto problem = DnProblem("出口通径", v.dnOut))
        return ValveProblem{kValveDnOutKey, std::move(*problem)};
    // The figures in the order their problems are told.
    enum { kPn, kArea, kK, kKb };
    Figure figures[] = {PnFigure(v.pn), AreaFigure(v.area), KFigure(v.k), KbFigure(v.kb)};
    constexpr int kKeys[] = {kValvePnKey, kValveAreaKey, kValveKKey, kValveKbKey};
    for (int i = kPn; i <= kKb; ++i)
        if (figures[i].problem)
            return ValveProblem{kKeys[i], std::move(*figures[i].problem)};
    // The maker's area and K_r decide the capacity together, with a letter or without one.
    const char* const bothOrNeither = "（面积和 K 须同时填写；都不填时按字母的有效面积和 0.975）";
    if (!v.area.empty() && v.k.empty())
        return ValveProblem{kValveAreaKey, v.letter.empty()
                                               ? std::string("填了面积而没有额定排量系数 K")
                                               : std::string("选了 API 526 字母又填了面积，还须填额定排量系数 K") + bothOrNeither};
    if (v.area.empty() && !v.k.empty())
        return ValveProblem{kValveKKey, v.letter.empty()
                                            ? std::string("填了额定排量系数 K 而没有面积")
                                            : std::string("选了 API 526 字母又填了额定排量系数 K，还须填面积") + bothOrNeither};
    if (choice != nullptr)
        *choice = ChoiceOf(v, figures[kArea].value, figures[kK].value, figures[kKb].value, figures[kPn].value);
    return std::nullopt;
}

}  // namespace

std::string& ValveText(ValveTexts& v, int key)
{
    std::string* texts[] = {&v.model, &v.dnIn, &v.dnOut, &v.pn, &v.type, &v.letter, &v.area, &v.k, &v.kb};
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

std::optional<long long> DnOfText(std::string_view text)
{
    std::string_view t = Trimmed(text);
    if (StartsWithWord(t, "DN"))
        t = Trimmed(t.substr(2));
    return WholeNumber(t);
}

std::optional<double> PnBarOfText(std::string_view text)
{
    const std::string_view t = Trimmed(text);
    if (StartsWithWord(t, "PN"))
        return PositiveFinite(Trimmed(t.substr(2)));
    if (StartsWithWord(t, "Class"))
        return PnOfClass(t.substr(5));
    if (StartsWithWord(t, "CL"))
        return PnOfClass(t.substr(2));
    if (EndsWithWord(t, "LB"))
        return PnOfClass(t.substr(0, t.size() - 2));
    return PositiveFinite(t);
}

double MaxValveArea() { return kAreaTimesLargestOrifice * calc::OrificeTable().back().area; }

std::optional<ValveProblem> ValveFormProblem(const ValveTexts& v)
{
    if (!ValveTypeOfText(v.type)) {
        if (auto slip = Slip("阀型", v.type, SlipKind::Word,
                             [](std::string_view t) { return ValveTypeOfText(t).has_value(); }))
            return ValveProblem{kValveTypeKey, std::move(*slip)};
        return ValveProblem{kValveTypeKey, "阀型“" + Printable(v.type)
                                               + "”应为 conventional、bellows、pilot（或常规式、波纹管平衡式、先导式）"};
    }
    if (!v.letter.empty() && calc::OrificeOfLetter(v.letter) == nullptr) {
        if (auto slip = Slip("孔口字母", v.letter, SlipKind::Word, [](std::string_view t) {
                return t.empty() || calc::OrificeOfLetter(std::string(t)) != nullptr;
            }))
            return ValveProblem{kValveLetterKey, std::move(*slip)};
        return ValveProblem{kValveLetterKey, "孔口字母“" + Printable(v.letter)
                                                 + "”不是 API 526 的字母（D、E、F、G、H、J、K、L、M、N、P、Q、R、T）"};
    }
    return std::nullopt;
}

std::optional<ValveProblem> ValveNumberProblem(const ValveTexts& v) { return CheckNumbers(v, nullptr); }

std::optional<ValveProblem> ValveProblemOrChoice(const ValveTexts& v, calc::ValveChoice& choice)
{
    if (auto problem = ValveFormProblem(v))
        return problem;
    return CheckNumbers(v, &choice);
}

std::string ValveKeyProblem(const ValveProblem& problem)
{
    return std::string("“") + kValveKey + "”中“" + kValveKeys[static_cast<std::size_t>(problem.key)] + "”："
           + problem.text;
}

calc::ValveChoice ValveChoiceOf(const ValveTexts& v)
{
    if (ValveFormProblem(v))
        return {};
    return ChoiceOf(v, AreaFigure(v.area).value, KFigure(v.k).value, KbFigure(v.kb).value, PnBarOfText(v.pn));
}

}  // namespace cases
