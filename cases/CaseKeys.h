// The keys of a case, shared by the case file and the batch table: five selections, each with
// its combo box and items, and seventeen fields, each with its edit and the text it starts with.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cases {

inline constexpr int kSelectionCount = 5;
inline constexpr int kFieldCount = 17;

struct SelectionKey {
    const char* key;    // "insulation"
    const char* combo;  // "ComboBoxEx1"
    int itemCount;
    std::array<const char*, 4> items;  // the captions, index 0 first
};

struct FieldKey {
    const char* key;        // "lambda"
    const char* edit;       // "Edit2"
    const char* startText;  // what the edit holds when the window opens ("0.046")
};

// In the order the case file writes them.
extern const std::array<SelectionKey, kSelectionCount> kSelections;
extern const std::array<FieldKey, kFieldCount> kFields;

// The identification of a case in a project (each optional).
inline constexpr std::array<const char*, 3> kInfoKeys = {"project", "tag", "note"};

// The sheet's document number and revision, and the vessel's design pressure (MAWP, MPa gauge):
// optional texts, case-file keys and batch columns written only when given, so that a case
// without them reads and writes exactly as before. In the order of cases::DetailText.
inline constexpr std::array<const char*, 3> kDetailKeys = {"doc_no", "revision", "design_pressure"};
inline constexpr int kDesignPressureDetail = 2;

// The cross-check's option, a case-file key (true/false, written only when set) and a batch
// column (0 or 1, empty for 0).
inline constexpr const char* kDrainageCreditKey = "drainage_credit";
// The liquid is water; the same kind of key and column as the drainage option.
inline constexpr const char* kWaterKey = "water";
// A batch column (0 or 1, empty for 0): 1 fills q from IAPWS-IF97 at the relieving pressure.
inline constexpr const char* kQFromIf97Column = "q_from_if97";
// The position of q (Edit4) in kFields.
inline constexpr int kLatentHeatField = 3;

// The chosen valve, a case-file object (written only when something is chosen) and the batch's
// valve_ columns.
inline constexpr const char* kValveKey = "valve";

// Position of a key in kSelections / kFields, or nothing.
std::optional<int> SelectionOfKey(std::string_view key);
std::optional<int> FieldOfKey(std::string_view key);

// A selection's value given as text: empty for no item (−1), an item's caption exactly, or the
// item's index in decimal digits. Nothing when the text names no item.
std::optional<int> SelectionFromText(int selection, std::string_view text);

}  // namespace cases
