// The global form the calculation reads, and ReadNumber.
#include "calc/FormBinding.h"

#include "runtime/NumberText.h"

namespace calc {

FormBinding* Frm1 = nullptr;

rt::Extended ReadNumber(std::string_view editName)
{
    return rt::StrToFloat(Frm1->EditText(editName));
}

}  // namespace calc
