// What Qt's JSON reader lets pass in a case file and must not: a key given twice in one object
// (the reader keeps the last), an unpaired surrogate escape ("\ud800", read as "?"), and NUL and
// other control characters in a text, raw or written as escapes ("\u001b", "\b"; the tab and the
// line ends pass, as in a CSV cell). Checks a document the reader has accepted.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cases {

struct JsonTextProblem {
    enum class Kind { None, DuplicateKey, InvalidText } kind = Kind::None;
    std::string message;  // in Chinese, naming the key
    // The keys of the top object (under "") and of each object directly under one of its keys
    // (under that key), in the order the file gives them: a refusal names keys as the user
    // wrote them, not in the reader's sorted order.
    std::map<std::string, std::vector<std::string>> keys;
};

JsonTextProblem CheckJsonText(std::string_view json);

}  // namespace cases
