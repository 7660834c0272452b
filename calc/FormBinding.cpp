// The global form the calculation reads, and ReadNumber.
#include "calc/FormBinding.h"

#include <utility>

#include "runtime/NumberText.h"
#include "runtime/Real.h"

namespace calc {

FormBinding* Frm1 = nullptr;

namespace {

// Innermost live memo, or null when none lives and every read goes straight to the form.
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

// Installs this memo and remembers the one it displaces, so memos must be destroyed in reverse
// order of creation; otherwise activeMemo would point at a dead one.
NumberMemo::NumberMemo(const FormBinding& form) : form_(&form), previous_(std::exchange(activeMemo, this)) {}

NumberMemo::~NumberMemo() { activeMemo = previous_; }

int NumberMemo::Slot(std::string_view editName) const
{
    // "Edit" and a number from 1 to kEdits without a leading zero.
    const std::size_t size = editName.size();
    // While Frm1 is another form, no name gets a slot, so one form's numbers are not given for
    // another's.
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
    // "Edit17" gives 1 × 10 + 7 = 17 and slot 16; "Edit18" gives −1 and is converted at every
    // read.
    return n <= kEdits ? n - 1 : -1;
}

rt::Extended NumberMemo::Read(std::string_view editName)
{
    // Before Reuse() nothing is looked up or kept here, unlike in ReadDouble.
    const int slot = reuse_ ? Slot(editName) : -1;
    if (slot < 0)
        return rt::StrToFloat(Frm1->EditText(editName));
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const char separator = rt::DecimalSeparator();
    // The separator must match because the same text can convert differently under another one.
    if (entry.numberKept && entry.numberSeparator == separator)
        return entry.number;
    const rt::Extended number = rt::StrToFloat(Frm1->EditText(editName));  // throws before anything is kept
    entry.number = number;
    entry.numberKept = true;
    entry.numberSeparator = separator;
    return number;
}

double NumberMemo::ReadDouble(std::string_view editName)
{
    // The slot is found even before Reuse(), so that the calculation's own reads fill the entries
    // later reads take.
    const int slot = Slot(editName);
    if (slot < 0)
        return rt::ToDouble(rt::StrToFloat(Frm1->EditText(editName))).value();
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const char separator = rt::DecimalSeparator();
    if (reuse_ && entry.doubleKept && entry.doubleSeparator == separator)
        return entry.value;
    // Throws, keeping nothing, for a text that is no number or a number too large.
    const double value = rt::ToDouble(rt::StrToFloat(Frm1->EditText(editName))).value();
    entry.value = value;
    entry.doubleKept = true;
    entry.doubleSeparator = separator;
    return value;
}

}  // namespace calc
