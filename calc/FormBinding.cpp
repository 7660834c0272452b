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
    // "Edit" and a number from 1 to kEdits without a leading zero.
    const std::size_t size = editName.size();
    if (Frm1 != form_ || size < 5 || size > 6 || editName.compare(0, 4, "Edit") != 0)
        return -1;
    const int first = editName[4] - '0';
    if (first < 1 || first > 9)
        return -1;
    if (size == 5)
        return first - 1;
    const int second = editName[5] - '0';
    if (second < 0 || second > 9)
        return -1;
    const int n = first * 10 + second;
    return n <= kEdits ? n - 1 : -1;
}

// The number in an edit, into `value`: served from its entry once reused, else converted (and
// kept). The entry, or null for an edit not kept.
NumberMemo::Entry* NumberMemo::Fetch(std::string_view editName, rt::Extended& value)
{
    const int slot = Slot(editName);
    if (slot < 0) {
        value = rt::StrToFloat(Frm1->EditText(editName));
        return nullptr;
    }
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const char separator = rt::DecimalSeparator();
    if (reuse_ && entry.kept && entry.separator == separator) {
        value = entry.value;
        return &entry;
    }
    value = rt::StrToFloat(Frm1->EditText(editName));  // throws before anything is kept
    entry.value = value;
    entry.kept = true;
    entry.nearestKept = false;
    entry.separator = separator;
    return &entry;
}

rt::Extended NumberMemo::Read(std::string_view editName)
{
    rt::Extended value;
    Fetch(editName, value);
    return value;
}

double NumberMemo::ReadDouble(std::string_view editName)
{
    rt::Extended value;
    Entry* entry = Fetch(editName, value);
    if (entry == nullptr)
        return rt::ToDouble(value).value();
    if (!reuse_ || !entry->nearestKept) {
        entry->nearest = rt::ToDouble(value).value();  // throws, keeping nothing, when it does not fit
        entry->nearestKept = true;
    }
    return entry->nearest;
}

}  // namespace calc
