// A case file's content (.svcase): UTF-8 JSON, one key per line in a fixed order, so that it
// reads well and diffs well under version control. The bytes are read and checked whole before
// anything uses them. No Qt: every build of the program reads and writes the same files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cases/Case.h"

namespace cases {

inline constexpr const char* kCaseFormat = "safety-valve-case";
inline constexpr int kCaseFormatVersion = 1;
inline constexpr std::int64_t kMaxCaseFileBytes = 1024 * 1024;
inline constexpr const char* kCaseFileSuffix = "svcase";

// The case a file's bytes hold. Throws CaseProblem (every kind but NotReadable and NotWritten).
Case CaseFromText(std::string_view bytes);

// Every key, the keys in the order of kSelections / kFields, one per line; a selection with an
// item is written as its caption, without one as null. "drainage_credit" only when set, so that
// a file without it stays readable by a program that does not know the key.
std::string CaseText(const Case& c);

// A number in at most 17 significant digits, as a message shows it: trailing zeros dropped,
// the decimal form ("0.5", "100000", "0.0001") for exponents from -4 to 16, else the exponent
// form ("1e+17", "2.5e-07", two exponent digits at least); -0 as "0".
std::string NumberText17(double value);

}  // namespace cases
