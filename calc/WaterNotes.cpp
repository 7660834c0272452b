// Water and steam notes by IAPWS-IF97.
#include "calc/WaterNotes.h"

#include <cmath>
#include <string>
#include <utility>

#include "calc/Constants.h"
#include "calc/PercentText.h"
#include "calc/Saftvalve.h"
#include "calc/SelectionIndex.h"
#include "calc/SheetValues.h"
#include "runtime/NumberText.h"

namespace calc {

namespace {

namespace if97 = props::if97;

using units::kCelsiusToKelvin;

// Expects a text formatted with decimals. The zeros are stripped only behind a separator, and the
// loop stops at that separator at the latest, so the text never runs empty.
std::string Trimmed(std::string text)
{
    // "2257.00" -> "2257", "2257.50" -> "2257.5" (either decimal separator).
    const std::size_t sep = text.find_first_of(".,");
    // Without this return a whole number would lose real digits: "2250" would become "225".
    if (sep == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.size() == sep + 1)
        text.pop_back();
    return text;
}

}  // namespace

double LatentHeatPressure(const CrossCheckInput& in) { return in.reliefPressure; }

const char* LatentHeatPressureSymbol(const CrossCheckInput& in)
{
    return in.medium == CrossMedium::Steam ? "Ps" : "Pd";
}

double VapourBasisPressure(const CrossCheckInput& in) { return FireRelievingPressure(in); }

// The steam selection decides which of the calculation's own operations runs. A pressure that
// cannot be worked out comes back as an empty optional.
std::optional<double> LatentHeatPressureOfForm(FormBinding& form)
{
    // Has to stay alive until the return, because the reading happens inside the TryValue call
    // below.
    const QuietReading quiet(form);
    const bool steam = form.ItemIndex("ComboBoxEx5") == selection::kSteam;
    return TryValue([steam] {
        Aear0 a;
        return steam ? a.SteamReliefPressure(a) : a.DischargePressure(a);
    });
}

std::optional<double> VapourBasisPressureOfForm(FormBinding& form, double mawp)
{
    const QuietReading quiet(form);
    const std::optional<double> pz = TryValue([] {
        Aear0 a;
        return a.SetPressure(a);
    });
    // Pz is required even when `mawp` is positive: without it no pressure is given.
    if (!pz)
        return std::nullopt;
    // Only pz and mawp are filled in, so this relies on FireRelievingPressure reading nothing else
    // from the input.
    CrossCheckInput in;
    in.pz = *pz;
    in.mawp = mawp;
    return VapourBasisPressure(in);
}

std::string GroupedWhole(double value)
{
    std::string digits = rt::FormatFloat("0", value);
    // Infinity and NaN come out as words, which must not be cut into groups of three.
    if (!std::isfinite(value))
        return digits;
    // Formatting 0.5 shows which decimal separator is in force; where that is a comma, a grouping
    // comma could be read as a decimal one.
    const char group = rt::FormatFloat("0.0", 0.5).find(',') != std::string::npos ? ' ' : ',';
    const std::size_t start = digits[0] == '-' ? 1 : 0;
    // Works from the right, so an insertion never shifts the places still to come: "1234567"
    // becomes "1234,567", then "1,234,567". `start` keeps a separator from following the minus
    // sign: "-123" stays as it is.
    for (std::size_t i = digits.size(); i > start + 3; i -= 3)
        digits.insert(i - 3, 1, group);
    return digits;
}

std::string PressureText(double p)
{
    const double a = std::fabs(p);
    // The magnitude picks the pattern before rounding, so 0.9996 is shown as "1.000". Six decimals
    // keep pressures near the 0 °C end readable: 0.000611 would otherwise show as 0.001.
    return rt::FormatFloat(a >= 1 || !std::isfinite(a) ? "0.00" : a >= 0.01 ? "0.000" : "0.000000", p);
}

std::string FillText(double value, int decimals)
{
    static const char* const kPatterns[] = {"0", "0.0", "0.00", "0.000", "0.0000"};
    // The index is clamped to the table: −1 formats as "0", 7 as "0.0000".
    return rt::FormatFloat(kPatterns[decimals < 0 ? 0 : decimals > 4 ? 4 : decimals], value);
}

std::string SaturationUnavailable(const if97::Saturation& s, const std::string& symbol)
{
    // The upper limit has its own three-decimal pattern, since PressureText would give it only
    // two.
    const std::string range = "0 ~ 350 °C，" + PressureText(if97::MinSaturationPressure()) + " ~ " +
                              rt::FormatFloat("0.000", if97::MaxSaturationPressure()) + " MPa";
    // The texts carry no final "。", because the callers append their own consequence; an available
    // state gives an empty text.
    switch (s.availability) {
    case if97::Availability::Available:
        return {};
    case if97::Availability::NotANumber:
        return symbol + " 不是有限数，无法查 IAPWS-IF97 饱和线（" + range + "）";
    case if97::Availability::BelowRange:
        return symbol + " = " + PressureText(s.p) + " MPa 低于 0 °C 的饱和压力，不在 IAPWS-IF97 饱和线的范围（" + range + "）内";
    case if97::Availability::AboveRange:
        return symbol + " = " + PressureText(s.p) + " MPa 高于 350 °C 的饱和压力，不在本程序所用 IAPWS-IF97 饱和线的范围（" +
               range + "）内";
    }
    return {};
}

std::optional<std::string> FilledLatentHeat(double p, bool steam, std::string& note)
{
    const std::string symbol = steam ? "Ps" : "Pd";
    const if97::Saturation at = if97::SaturationAtPressure(p);
    // `note` is set on this path too, so the caller can say why q kept its value.
    if (!at.Available()) {
        note = kWaterNotePrefix + SaturationUnavailable(at, symbol) + "，q 未填，按表中的值计算。";
        return std::nullopt;
    }
    // The same rounded text goes into the field and the note, so the two cannot disagree.
    const std::string q = FillText(at.LatentHeat(), 1);
    note = kWaterNotePrefix + ("q 已取 " + symbol + " = " + PressureText(p) + " MPa 下饱和水的汽化热 " + q + " kJ/kg。");
    return q;
}

std::vector<std::string> WaterNotes(const CrossCheckInput& in, bool water)
{
    std::vector<std::string> notes;
    const bool steam = in.medium == CrossMedium::Steam;
    const bool liquidWater = in.medium == CrossMedium::Liquid && water;
    if (!steam && !liquidWater)
        return notes;

    const std::string symbol = LatentHeatPressureSymbol(in);
    const if97::Saturation at = if97::SaturationEnthalpiesAtPressure(LatentHeatPressure(in));
    // An unavailable state ends only the comparison of q; the vapour note below looks up its own
    // pressure and can still be given.
    if (!at.Available()) {
        notes.push_back(kWaterNotePrefix + SaturationUnavailable(at, symbol) + "，未核对汽化热 q。");
    } else if (std::isfinite(in.q)) {
        const double hfg = at.LatentHeat();
        const double difference = std::fabs(in.q - hfg) / hfg;
        // Relative to h_fg, not to q: 2257 against 1420 gives 837/1420, about 59 %. A difference
        // of exactly the tolerance gets no note.
        if (difference > kLatentHeatTolerance) {
            std::string note = kWaterNotePrefix;  // written piece after piece: the batch writes one a steam row
            note += "q = ";
            note += Trimmed(rt::FormatFloat("0.00", in.q));
            note += " kJ/kg，而 ";
            note += symbol;
            note += " = ";
            note += PressureText(at.p);
            note += " MPa 下饱和水的汽化热为 ";
            note += GroupedWhole(hfg);
            note += " kJ/kg，相差 ";
            note += PercentWithin(difference, kLatentHeatTolerance, HUGE_VAL);  // above 10 %: never shown as 10
            note += "%；q 应取泄放压力下的汽化热。";
            notes.push_back(std::move(note));
        }
    }

    if (liquidWater) {
        const if97::Saturation vapour = if97::SaturationAtPressure(VapourBasisPressure(in));
        if (!vapour.Available()) {
            notes.push_back(kWaterNotePrefix + SaturationUnavailable(vapour, "P1") + "，未给出饱和水蒸气的物性。");
        } else {
            notes.push_back(kWaterNotePrefix + ("按饱和水蒸气作气相对照时，P1 = " + PressureText(vapour.p) +
                                                " MPa 下：M = 18.015，Z = " + FillText(vapour.VapourCompressibility(), 4) +
                                                "，T = " + FillText(vapour.T - kCelsiusToKelvin, 2) + " °C，k = " +
                                                FillText(vapour.IdealGasHeatCapacityRatio(), 4) +
                                                "（理想气体 cp°/cv°；实际气体 cp/cv = " +
                                                FillText(vapour.VapourHeatCapacityRatio(), 4) + "）。"));
        }
    }
    return notes;
}

}  // namespace calc
