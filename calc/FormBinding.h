// What the calculation needs of the main form: the text of an edit and the item index of a
// combo box by control name, and the result fields it writes. The form implements it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/Extended.h"
#include "runtime/MathLib.h"

namespace calc {

class FormBinding {
public:
    FormBinding() = default;
    FormBinding(const FormBinding&) = delete;
    FormBinding& operator=(const FormBinding&) = delete;
    virtual ~FormBinding() = default;

    // Current text of an edit ("Edit1" … "Edit17"), UTF-8, exactly as typed.
    virtual std::string EditText(std::string_view name) const = 0;
    // Current item index of a combo box ("ComboBoxEx1" … "ComboBoxEx5"), −1 when none.
    virtual int ItemIndex(std::string_view name) const = 0;
    // Shows a result text in a result field ("StaticText1" … "StaticText4").
    virtual void SetResultText(std::string_view name, const std::string& text) = 0;
};

// The one main form, reached by every reader and by the calculate command.
extern FormBinding* Frm1;

// The number written in an edit's current text, in extended precision (rt::StrToFloat).
// Read afresh at every call; throws rt::EConvertError naming the text when it is no number.
// While a NumberMemo lives, a text it has converted before is not converted again.
rt::Extended ReadNumber(std::string_view editName);

// ReadNumber stored into a double, with rt::ToDouble's overflow when it does not fit.
double ReadDouble(std::string_view editName);

// While it lives, ReadDouble keeps the double it converts from each edit of `form`; once Reuse()
// has been called, an edit read again gives the kept double, and ReadNumber the number it
// converts (kept from then on), which is what converting the text again would give: the form's
// texts must not change while the memo lives. A text that is no number (or too large for a
// double) is not kept and fails at every read; a read with another decimal separator converts
// afresh. Made before a calculation and reused after it, by the work that reads the same fields
// again and again once the calculation has completed; the calculation itself still converts
// afresh at every read. One at a time; they nest. It holds an rt::PowerMemo as well, reused with
// it: the powers the calculation worked out are not worked out again by the work after it.
class NumberMemo {
public:
    explicit NumberMemo(const FormBinding& form);
    ~NumberMemo();
    NumberMemo(const NumberMemo&) = delete;
    NumberMemo& operator=(const NumberMemo&) = delete;

    void Reuse()
    {
        reuse_ = true;
        powers_.Reuse();
    }
    // ReadNumber while the memo lives: afresh until reused; then the kept number, else the text
    // converted and kept.
    rt::Extended Read(std::string_view editName);
    // ReadDouble while the memo lives: the kept double once reused, else the text converted (and
    // kept, when it is a number that fits).
    double ReadDouble(std::string_view editName);

private:
    static constexpr int kEdits = 17;  // "Edit1" … "Edit17"; any other name is not kept
    struct Entry {
        bool numberKept = false;
        bool doubleKept = false;
        char numberSeparator = '.';  // the decimal separator each was read with
        char doubleSeparator = '.';
        rt::Extended number;
        double value = 0.0;
    };
    int Slot(std::string_view editName) const;  // −1 for a name not kept, or another form
    const FormBinding* form_;
    std::array<Entry, kEdits> entries_{};
    bool reuse_ = false;
    NumberMemo* previous_;
    rt::PowerMemo powers_;
};

}  // namespace calc
