// The global form the calculation reads, and ReadNumber.
#include "calc/FormBinding.h"

#include <utility>

#include "runtime/NumberText.h"
#include "runtime/Real.h"

namespace calc {

FormBinding* Frm1 = nullptr;

namespace {

NumberMemo* activeMemo = nullptr;

}  // namespace

rt::Extended ReadNumber(std::string_view editName)
{
    return activeMemo != nullptr ? activeMemo->Read(editName) : rt::StrToFloat(Frm1->EditText(editName));
}

double ReadDouble(std::string_view editName)
{
    return activeMemo != nullptr ? activeMemo->ReadDouble(editName) : rt::ToDouble(ReadNumber(editName)).value();
}

NumberMemo::NumberMemo(const FormBinding& form) : form_(&form), previous_(std::exchange(activeMemo, this)) {}

NumberMemo::~NumberMemo() { activeMemo = previous_; }

int NumberMemo::Slot(std::string_view editName) const
{
    constexpr std::string_view kPrefix = "Edit";
    if (Frm1 != form_ || editName.size() < kPrefix.size() + 1 || editName.size() > kPrefix.size() + 2
        || editName.substr(0, kPrefix.size()) != kPrefix || editName[kPrefix.size()] == '0')
        return -1;
    int n = 0;
    for (const char c : editName.substr(kPrefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n <= kEdits ? n - 1 : -1;
}

rt::Extended NumberMemo::Read(std::string_view editName)
{
    const int slot = Slot(editName);
    if (slot < 0)
        return rt::StrToFloat(Frm1->EditText(editName));
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const char separator = rt::DecimalSeparator();
    if (reuse_ && entry.kept && entry.separator == separator)
        return entry.value;
    entry.value = rt::StrToFloat(Frm1->EditText(editName));  // throws before anything is kept
    entry.kept = true;
    entry.nearestKept = false;
    entry.separator = separator;
    return entry.value;
}

double NumberMemo::ReadDouble(std::string_view editName)
{
    const int slot = reuse_ ? Slot(editName) : -1;
    if (slot < 0)
        return rt::ToDouble(Read(editName)).value();
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const rt::Extended value = Read(editName);  // the kept number, or the text converted afresh
    if (!entry.nearestKept) {
        entry.nearest = rt::ToDouble(value).value();  // throws, keeping nothing, when it does not fit
        entry.nearestKept = true;
    }
    return entry.nearest;
}

}  // namespace calc
