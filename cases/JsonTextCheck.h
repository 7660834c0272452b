// What Qt's JSON reader lets pass in a case file and must not: a key given twice in one object
// (the reader keeps the last), an unpaired surrogate escape ("\ud800", read as "?"), and NUL and
// other control characters in a text. Checks a document the reader has accepted.
#pragma once

#include <string>
#include <string_view>

namespace cases {

struct JsonTextProblem {
    enum class Kind { None, DuplicateKey, InvalidText } kind = Kind::None;
    std::string message;  // in Chinese, naming the key
};

JsonTextProblem CheckJsonText(std::string_view json);

}  // namespace cases
