// Records every call of the math library's error hook while it lives, silent kinds included,
// and puts the previous hook back at the end.
#pragma once

#include <string>
#include <vector>

#include "runtime/MathLib.h"

namespace testing_support {

class MathErrorRecorder {
public:
    MathErrorRecorder()
        : previous_(rt::SetMathErrorHook([this](const rt::MathError& e) { calls.push_back(e); }))
    {
    }
    ~MathErrorRecorder() { rt::SetMathErrorHook(previous_); }
    MathErrorRecorder(const MathErrorRecorder&) = delete;
    MathErrorRecorder& operator=(const MathErrorRecorder&) = delete;

    // "pow: DOMAIN error" and the like, in the order the errors occurred.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const rt::MathError& e : calls)
            texts.push_back(rt::MathErrorText(e));
        return texts;
    }

    std::vector<rt::MathError> calls;

private:
    rt::MathErrorHook previous_;
};

}  // namespace testing_support
