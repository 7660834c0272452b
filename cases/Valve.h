// The valve a user chose for a case, as texts (the case file's "valve" object, the batch's
// valve_ columns, the "选型" dialog), their checks and the numbers the selection takes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/ValveSelection.h"

namespace cases {

struct ValveTexts {
    std::string model;   // 型号
    std::string dnIn;    // inlet DN: "DN50", "DN 50" or "50"
    std::string dnOut;   // outlet DN
    std::string pn;      // PN [bar] ("PN16", "PN 16", "16") or ASME class ("Class 150", "CL150", "150LB")
    std::string type;    // "conventional", "bellows", "pilot" or a dialog caption; empty: conventional
    std::string letter;  // API 526 letter "D" … "T", or empty
    std::string area;    // maker's actual flow area [mm²], a number as typed
    std::string k;       // maker's rated coefficient K_r [-], a number as typed
    std::string kb;      // maker's back-pressure factor Kb [-], a number as typed

    bool Empty() const { return *this == ValveTexts{}; }
    bool operator==(const ValveTexts&) const = default;
};

// The keys of the case file's "valve" object, in the order written; Kb, the last, only when given.
inline constexpr std::array<const char*, 9> kValveKeys = {"model", "dn_in", "dn_out", "pn", "type",
                                                          "letter", "area", "K", "Kb"};
std::string& ValveText(ValveTexts& v, int key);
const std::string& ValveText(const ValveTexts& v, int key);

// A type given as the word or the dialog's caption; empty is conventional. Nothing otherwise.
std::optional<calc::ValveType> ValveTypeOfText(std::string_view text);

// A nominal size: a positive whole number, "DN" before it or not ("DN50", "DN 50", "50"; blanks at
// either end). Nothing for any other text, the empty one included.
std::optional<long long> DnOfText(std::string_view text);

// A pressure rating as the nominal pressure PN [bar]: "PN16", "PN 16" or "16" (a positive number
// by the program's reading rule, PN 2.5 as well), or an ASME class ("Class 150", "CL150",
// "150LB", in any case) as its PN: 150 → 20, 300 → 50, 600 → 110, 900 → 150, 1500 → 260,
// 2500 → 420. Nothing for any other text, the empty one included.
std::optional<double> PnBarOfText(std::string_view text);

// The largest maker's area taken [mm²]: 10 × API 526's largest orifice, T (26.0 in², 16,774.16
// mm²), so 167,741.6 mm²; a larger figure is a slip of the unit or of the digits.
double MaxValveArea();

// A problem with the texts: the key at fault (into kValveKeys) and one clause in Chinese.
struct ValveProblem {
    int key;
    std::string text;
};
inline constexpr int kValveDnInKey = 1;
inline constexpr int kValveDnOutKey = 2;
inline constexpr int kValvePnKey = 3;
inline constexpr int kValveTypeKey = 4;
inline constexpr int kValveLetterKey = 5;
inline constexpr int kValveAreaKey = 6;
inline constexpr int kValveKKey = 7;
inline constexpr int kValveKbKey = 8;

// What makes the texts unusable in any file: a type or a letter that is none (an invisible or
// full-width character in one is named).
std::optional<ValveProblem> ValveFormProblem(const ValveTexts& v);
// Beyond that, what a file may keep but the batch refuses and the dialog shows: a DN or a PN
// that is none of the accepted forms; an area that is not a positive number up to MaxValveArea(),
// a K or a Kb that is not in (0, 1] (one in (1, 100] most likely a percentage); a slip that keeps
// a number from being read (named); an area without a K or a K without an area, a letter with
// only one of the two. Nothing when the choice can be checked (or none made).
std::optional<ValveProblem> ValveNumberProblem(const ValveTexts& v);

// ValveFormProblem, else ValveNumberProblem; when neither finds one, `choice` is set to what
// ValveChoiceOf gives, from the same reading of the texts.
std::optional<ValveProblem> ValveProblemOrChoice(const ValveTexts& v, calc::ValveChoice& choice);

// A problem as a case file's reader names it, at its key: "“valve”中“Kb”：背压系数 Kb“90”大于 1（…）".
std::string ValveKeyProblem(const ValveProblem& problem);

// The choice as numbers: chosen when a letter, or an area and a K that pass the checks, are
// given; with a letter and both figures, the letter names the body and the figures decide the
// capacity. Kb and PN when they pass the checks, 0 otherwise (numbers read with the program's
// number reader).
calc::ValveChoice ValveChoiceOf(const ValveTexts& v);

}  // namespace cases
