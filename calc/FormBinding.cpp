// The global form the calculation reads, and ReadNumber.
#include "calc/FormBinding.h"

#include <utility>

#include "runtime/NumberText.h"

namespace calc {

FormBinding* Frm1 = nullptr;

namespace {

NumberMemo* activeMemo = nullptr;

}  // namespace

rt::Extended ReadNumber(std::string_view editName)
{
    if (activeMemo != nullptr)
        if (const rt::Extended* kept = activeMemo->Find(editName))
            return *kept;
    const rt::Extended value = rt::StrToFloat(Frm1->EditText(editName));
    if (activeMemo != nullptr)
        activeMemo->Keep(editName, value);
    return value;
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

const rt::Extended* NumberMemo::Find(std::string_view editName) const
{
    const int slot = reuse_ ? Slot(editName) : -1;
    if (slot < 0)
        return nullptr;
    const Entry& entry = entries_[static_cast<std::size_t>(slot)];
    return entry.kept && entry.separator == rt::DecimalSeparator() ? &entry.value : nullptr;
}

void NumberMemo::Keep(std::string_view editName, const rt::Extended& value)
{
    const int slot = Slot(editName);
    if (slot >= 0)
        entries_[static_cast<std::size_t>(slot)] = Entry{true, rt::DecimalSeparator(), value};
}

}  // namespace calc
