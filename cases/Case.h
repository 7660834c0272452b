// One case: the five selections and the seventeen field texts exactly as typed, with the
// project, tag, note, document number and revision that identify it and the vessel's design
// pressure. A key left out keeps the window's start value.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cases/CaseKeys.h"
#include "cases/Valve.h"

namespace cases {

struct Case {
    std::string project;  // 项目名称
    std::string tag;      // 位号
    std::string note;     // free text
    std::string docNo;     // 文件编号 of the sheet, empty when none
    std::string revision;  // 版次, empty when none
    // The vessel's design pressure, taken as its maximum allowable working pressure (MAWP)
    // [MPa gauge], as typed; empty when not given. It changes no result of the calculation; the
    // cross-check's relieving pressure and the sheet's pressure basis use it.
    std::string designPressure;
    // The API cross-check's option: adequate drainage and fire fighting present. It changes
    // no result of the calculation itself.
    bool drainageCredit = false;
    // The liquid is water: a liquid case then gets the water and steam notes (latent heat at the
    // relieving pressure, the saturated vapour by IAPWS-IF97). It changes no result either.
    bool water = false;
    // The valve chosen for the case (the "选型" dialog); all empty when none. It changes no
    // result of the calculation.
    ValveTexts valve;
    // What filled q, when the batch's q_from_if97 replaced it by IAPWS-IF97's latent heat at the
    // relieving pressure (calc::FilledLatentHeat's note, naming that pressure); empty otherwise.
    // The sheet records it beside q. Not a key: never written to a case file or read from one.
    std::string latentHeatNote;

    // Item index (−1 for none); nothing when the key was not given (the start value, −1).
    std::array<std::optional<int>, kSelectionCount> selections;
    // Text as typed, UTF-8; nothing when the key was not given (the edit's start text).
    std::array<std::optional<std::string>, kFieldCount> fields;

    int Selection(int i) const { return selections.at(i).value_or(-1); }
    const std::string& Field(int i) const;

    // The same case with every key given.
    Case Resolved() const;
    // Whether the two put the same values into the window (a key left out equals its start value).
    bool SameValues(const Case& other) const { return Resolved() == other.Resolved(); }

    bool operator==(const Case&) const = default;
};

// Puts `info`'s identity and options (project, tag, note, document number, revision, design
// pressure, drainage, water mark, chosen valve) into `c`, whose selections and fields stay.
void CopyCaseInfo(const Case& info, Case& c);

// A problem with a case's content or file, in Chinese, and its kind.
class CaseProblem : public std::runtime_error {
public:
    enum class Kind {
        NotReadable,     // the file cannot be opened or read
        TooLarge,        // over kMaxCaseFileBytes
        NotUtf8,         // not UTF-8 text
        NotJson,         // not one JSON object
        NotACase,        // "format" missing or another format
        NewerVersion,    // "version" above the one this program reads
        BadVersion,      // "version" missing or not a whole number from 1
        WrongType,       // a value of the wrong JSON type
        IndexOutOfRange, // a selection index beyond the list
        NotAnItem,       // a selection caption that is no item
        UnknownKey,      // keys this program does not know
        DuplicateKey,    // a key given twice in one object
        InvalidText,     // a text with a NUL, a control character or an unpaired surrogate
        InvalidValve,    // a chosen valve's type or letter that is none
        InvalidNumber,   // a design pressure that is not a number in its range
        NotWritten,      // the file could not be written
    };
    CaseProblem(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// "“medium”的值“gas”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）"
CaseProblem NotAnItem(int selection, std::string_view value);

// The texts of kDetailKeys in a case: document number, revision, design pressure.
std::string& DetailText(Case& c, int key);
const std::string& DetailText(const Case& c, int key);

// The design pressure's range [MPa gauge]: above 0, at most this (a larger figure is most likely
// typed in kPa).
inline constexpr double kMaxDesignPressure = 100.0;
// What is wrong with a design pressure's text, one clause in Chinese that starts with the value
// quoted ("“abc”不是数（…）"), for the caller to put after the key or caption; nothing when it is
// empty or a number (the program's number reader) above 0 and at most 100 MPa.
std::optional<std::string> DesignPressureProblem(const std::string& text);
// The design pressure [MPa gauge]; nothing when empty or not usable.
std::optional<double> DesignPressureValue(const std::string& text);

}  // namespace cases
