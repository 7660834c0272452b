// What the calculation needs of the main form: the text of an edit and the item index of a
// combo box by control name, and the result fields it writes. The form implements it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Extended.h"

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
rt::Extended ReadNumber(std::string_view editName);

}  // namespace calc
