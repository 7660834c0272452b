// The key tables and the reading of a selection value.
#include "cases/CaseKeys.h"

#include <cstring>

namespace cases {

const std::array<SelectionKey, kSelectionCount> kSelections = {{
    {"insulation", "ComboBoxEx1", 2, {"保温设备", "非保温设备"}},
    {"vessel", "ComboBoxEx2", 3, {"半球封头卧式压力容器", "椭圆封头卧式压力容器", "立式压力容器"}},
    {"wall_factor", "ComboBoxEx3", 4,
     {"容器地面上无保温", "容器地面下有砂土覆盖", ">10l/min*m2的水喷淋装置", "容器地面有完好保温"}},
    {"opening", "ComboBoxEx4", 3, {"全启式安全阀", "微启式平面密封", "微启式锥面密封"}},
    {"medium", "ComboBoxEx5", 3, {"介质为气体", "介质为水蒸气", "介质为液体"}},
}};

const std::array<FieldKey, kFieldCount> kFields = {{
    {"t", "Edit1", ""},        {"lambda", "Edit2", "0.046"}, {"delta", "Edit3", "0.04"},
    {"q", "Edit4", ""},        {"Do", "Edit5", ""},          {"L", "Edit6", ""},
    {"h", "Edit7", ""},        {"Po", "Edit8", ""},          {"Pw", "Edit9", ""},
    {"K", "Edit10", ""},       {"M", "Edit11", ""},          {"Z", "Edit12", ""},
    {"T", "Edit13", ""},       {"k", "Edit14", ""},          {"phi", "Edit15", ""},
    {"hv", "Edit16", ""},      {"rho", "Edit17", ""},
}};

std::optional<int> SelectionOfKey(std::string_view key)
{
    for (int i = 0; i < kSelectionCount; ++i)
        if (key == kSelections[i].key)
            return i;
    return std::nullopt;
}

std::optional<int> FieldOfKey(std::string_view key)
{
    for (int i = 0; i < kFieldCount; ++i)
        if (key == kFields[i].key)
            return i;
    return std::nullopt;
}

std::optional<int> SelectionFromText(int selection, std::string_view text)
{
    const SelectionKey& s = kSelections.at(selection);
    if (text.empty())
        return -1;
    for (int i = 0; i < s.itemCount; ++i)
        if (text.front() == s.items[i][0] && text == s.items[i])  // the first byte before the length
            return i;
    // An index in decimal digits; the lists are short, so a long run of digits names no item.
    constexpr std::size_t kMaxDigits = 3;
    if (text.size() > kMaxDigits)
        return std::nullopt;
    int index = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        index = index * 10 + (c - '0');
    }
    if (index >= s.itemCount)
        return std::nullopt;
    return index;
}

}  // namespace cases
