// Reading and writing a case file's content on the project's own JSON reader.
#include "cases/CaseText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "cases/Json.h"
#include "cases/JsonTextCheck.h"
#include "cases/SystemText.h"
#include "runtime/Utf8.h"

namespace cases {

namespace {

using Kind = CaseProblem::Kind;
using json::Value;

std::string Quoted(std::string_view key) { return "“" + Printable(key, 80) + "”"; }

// How many unknown keys a message names; the rest are counted.
constexpr std::size_t kUnknownKeysNamed = 10;

// A count with its thousands grouped by commas ("12,345").
std::string Grouped(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

const Value kEmptyObject = [] {
    Value v;
    v.type = Value::Type::Object;
    return v;
}();

// The keys of each object in file order, as the text walk found them.
using KeyOrder = std::map<std::string, std::vector<std::string>>;

const std::vector<std::string>& KeysUnder(const KeyOrder& order, const char* key)
{
    static const std::vector<std::string> none;
    const auto it = order.find(key);
    return it == order.end() ? none : it->second;
}

// Keys of an object that the allowed list does not hold, named in one problem in the order the
// file gives them (the first few, and how many more, so that the message stays short whatever
// the file holds). `order` is the object's keys in file order as the text walk read them; a key
// counts by its text (a key written with a byte-order mark before it and no escape counts as
// without it, though no lookup finds it). The object has no key twice: that is refused before.
template <typename Allowed>
void RefuseUnknownKeys(const Value& object, const Allowed& allowed, const std::string& where,
                       const std::vector<std::string>& order)
{
    const auto isKnown = [&allowed](const std::string& key) {
        return std::any_of(std::begin(allowed), std::end(allowed), [&key](const char* k) { return key == k; });
    };
    std::size_t count = 0;
    for (const json::Member& member : object.members)
        count += isKnown(member.name) ? 0 : 1;
    if (count == 0)
        return;
    std::vector<std::string> keys = order;
    if (keys.empty())  // the text walk saw none under this name
        for (const json::Member& member : object.members)
            keys.push_back(member.name);
    std::string unknown;
    std::size_t named = 0;
    for (const std::string& key : keys) {
        if (named == kUnknownKeysNamed)
            break;
        if (!isKnown(key)) {
            unknown += (unknown.empty() ? "" : "、") + Quoted(key);
            ++named;
        }
    }
    if (count > kUnknownKeysNamed)
        unknown += "…，另有 " + Grouped(count - kUnknownKeysNamed) + " 个";
    throw CaseProblem(Kind::UnknownKey, where + "有未知的键：" + unknown);
}

// The JSON reader's problems, in Chinese.
std::string JsonProblem(json::Error error)
{
    using json::Error;
    switch (error) {
    case Error::UnterminatedObject: return "对象没有结束（缺少 } 或逗号）";
    case Error::MissingNameSeparator: return "键后面缺少冒号";
    case Error::UnterminatedArray: return "数组没有结束（缺少 ] 或逗号）";
    case Error::MissingValueSeparator: return "缺少逗号";
    case Error::IllegalValue: return "无效的值";
    case Error::TerminationByNumber: return "文件在数字中结束";
    case Error::IllegalNumber: return "无效的数字";
    case Error::IllegalEscapeSequence: return "无效的转义序列";
    case Error::IllegalUTF8String: return "文本中有无效的 UTF-8";
    case Error::UnterminatedString: return "文本没有结束（缺少右引号）";
    case Error::MissingObject: return "逗号后面缺少键（或多了一个逗号）";
    case Error::DeepNesting: return "嵌套过深";
    case Error::DocumentTooLarge: return "文件过大";
    case Error::GarbageAtEnd: return "文件结尾处有多余的内容";
    case Error::None: break;
    }
    return "无效的 JSON";
}

bool Given(const Value* v) { return v != nullptr && !v->IsNull(); }

std::string TextValue(const Value& object, std::string_view key, const std::string& where)
{
    const Value* v = object.Find(key);
    if (!Given(v))
        return {};
    if (!v->IsString())
        throw CaseProblem(Kind::WrongType, where + Quoted(key) + "的值应为文本（用引号括起），不能是"
                                               + (v->IsNumber() ? "数字" : v->IsBool() ? "true/false" : "数组或对象"));
    return v->text;
}

int SelectionValue(int selection, const Value& v)
{
    const SelectionKey& s = kSelections[selection];
    if (v.IsNull())
        return -1;
    if (v.IsString()) {
        const std::optional<int> index = SelectionFromText(selection, v.text);
        if (!index)
            throw NotAnItem(selection, v.text);
        return *index;
    }
    if (v.IsNumber()) {
        const double d = v.number;
        if (d != std::floor(d) || d < 0 || d >= s.itemCount)
            throw CaseProblem(Kind::IndexOutOfRange, "“" + std::string(s.key) + "”的序号 " + NumberText17(d)
                                                          + " 超出范围（0–" + std::to_string(s.itemCount - 1) + "）");
        return static_cast<int>(d);
    }
    throw CaseProblem(Kind::WrongType, "“" + std::string(s.key) + "”的值应为列表项的序号、名称或 null");
}

// The object under a top-level key ("selections", "fields"), empty when left out or null,
// holding none but the keys of its table.
template <typename Table>
const Value& Section(const Value& top, const Table& table, const char* name, const KeyOrder& order)
{
    const Value* v = top.Find(name);
    if (Given(v) && !v->IsObject())
        throw CaseProblem(Kind::WrongType, Quoted(name) + "的值应为对象（{…}）");
    const Value& object = Given(v) ? *v : kEmptyObject;
    std::vector<const char*> keys;
    for (const auto& entry : table)
        keys.push_back(entry.key);
    RefuseUnknownKeys(object, keys, Quoted(name) + "中", KeysUnder(order, name));
    return object;
}

// A case option: true or false, absent or null for false.
bool FlagValue(const Value& top, const char* key)
{
    const Value* v = top.Find(key);
    if (Given(v) && !v->IsBool())
        throw CaseProblem(Kind::WrongType, Quoted(key) + "的值应为 true 或 false");
    return Given(v) && v->boolean;
}

// The optional "valve" object: texts under its keys, none but those, a type and a letter that
// are ones. The other texts are kept as typed, even when the batch would refuse them: the
// dialog says what is wrong with them.
ValveTexts ValveOf(const Value& top, const KeyOrder& order)
{
    const Value* v = top.Find(kValveKey);
    if (!Given(v))
        return {};
    if (!v->IsObject())
        throw CaseProblem(Kind::WrongType, Quoted(kValveKey) + "的值应为对象（{…}）");
    const std::string where = Quoted(kValveKey) + "中";
    RefuseUnknownKeys(*v, kValveKeys, where, KeysUnder(order, kValveKey));
    ValveTexts valve;
    for (int i = 0; i < static_cast<int>(kValveKeys.size()); ++i)
        ValveText(valve, i) = TextValue(*v, kValveKeys[i], where);
    if (const auto problem = ValveFormProblem(valve))
        throw CaseProblem(Kind::InvalidValve, ValveKeyProblem(*problem));
    return valve;
}

}  // namespace

Case CaseFromText(std::string_view bytes)
{
    if (static_cast<std::int64_t>(bytes.size()) > kMaxCaseFileBytes)
        throw CaseProblem(Kind::TooLarge, "文件大于 1 MiB，不是算例文件");
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (!rt::IsUtf8(bytes))
        throw CaseProblem(Kind::NotUtf8, "文件不是 UTF-8 编码的文本");
    const json::Document document = json::Parse(bytes);
    if (document.error != json::Error::None) {
        const std::string_view before = bytes.substr(0, document.offset);
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        throw CaseProblem(Kind::NotJson, "文件不是有效的 JSON（第 " + std::to_string(line) + " 行："
                                             + JsonProblem(document.error) + "）");
    }
    const Value& top = document.root;
    if (!top.IsObject())
        throw CaseProblem(Kind::NotJson, "文件的内容不是一个 JSON 对象（{…}）");
    const JsonTextProblem text = CheckJsonText(bytes);
    if (text.kind == JsonTextProblem::Kind::DuplicateKey)
        throw CaseProblem(Kind::DuplicateKey, text.message);
    if (text.kind == JsonTextProblem::Kind::InvalidText)
        throw CaseProblem(Kind::InvalidText, text.message);

    const Value* format = top.Find("format");
    if (format == nullptr || !format->IsString() || format->text != kCaseFormat)
        throw CaseProblem(Kind::NotACase, std::string("不是安全阀算例文件（缺少 \"format\": \"") + kCaseFormat + "\"）");
    const Value* version = top.Find("version");
    const double v = version != nullptr && version->IsNumber() ? version->number : 0;
    if (v != std::floor(v) || v < 1)
        throw CaseProblem(Kind::BadVersion, "“version”应为格式版本号（整数 " + std::to_string(kCaseFormatVersion) + "）");
    if (v > kCaseFormatVersion)
        throw CaseProblem(Kind::NewerVersion, "文件格式版本为 " + NumberText17(v) + "，本程序只能读取版本 "
                                                  + std::to_string(kCaseFormatVersion) + "；请使用较新版本的程序打开");

    static const std::array<const char*, 13> topKeys = {"format", "version", "project", "tag", "note",
                                                       kDetailKeys[0], kDetailKeys[1], kDetailKeys[2],
                                                       kDrainageCreditKey, kWaterKey, kValveKey, "selections", "fields"};
    RefuseUnknownKeys(top, topKeys, "文件", KeysUnder(text.keys, ""));

    Case c;
    c.project = TextValue(top, "project", "");
    c.tag = TextValue(top, "tag", "");
    c.note = TextValue(top, "note", "");
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        DetailText(c, i) = TextValue(top, kDetailKeys[i], "");
    if (const auto problem = DesignPressureProblem(c.designPressure))
        throw CaseProblem(Kind::InvalidNumber, Quoted(kDetailKeys[kDesignPressureDetail]) + "的值" + *problem);
    c.drainageCredit = FlagValue(top, kDrainageCreditKey);
    c.water = FlagValue(top, kWaterKey);
    c.valve = ValveOf(top, text.keys);

    const Value& selections = Section(top, kSelections, "selections", text.keys);
    for (int i = 0; i < kSelectionCount; ++i)
        if (const Value* value = selections.Find(kSelections[i].key))
            c.selections[i] = SelectionValue(i, *value);
    const Value& fields = Section(top, kFields, "fields", text.keys);
    for (int i = 0; i < kFieldCount; ++i)
        if (fields.Find(kFields[i].key) != nullptr)
            c.fields[i] = TextValue(fields, kFields[i].key, "“fields”中");
    return c;
}

std::string CaseText(const Case& c)
{
    using json::StringLiteral;
    const Case r = c.Resolved();
    std::string out;
    out += "{\n";
    out += "  \"format\": " + StringLiteral(kCaseFormat) + ",\n";
    out += "  \"version\": " + std::to_string(kCaseFormatVersion) + ",\n";
    out += "  \"project\": " + StringLiteral(r.project) + ",\n";
    out += "  \"tag\": " + StringLiteral(r.tag) + ",\n";
    out += "  \"note\": " + StringLiteral(r.note) + ",\n";
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        if (!DetailText(r, i).empty())
            out += "  \"" + std::string(kDetailKeys[i]) + "\": " + StringLiteral(DetailText(r, i)) + ",\n";
    if (r.drainageCredit)
        out += "  \"" + std::string(kDrainageCreditKey) + "\": true,\n";
    if (r.water)
        out += "  \"" + std::string(kWaterKey) + "\": true,\n";
    if (!r.valve.Empty()) {
        out += "  \"" + std::string(kValveKey) + "\": {\n";
        // Kb only when given, so that a valve without it is written as before and opens in the
        // versions that knew no Kb.
        const int keys = static_cast<int>(kValveKeys.size()) - (r.valve.kb.empty() ? 1 : 0);
        for (int i = 0; i < keys; ++i)
            out += "    \"" + std::string(kValveKeys[i]) + "\": " + StringLiteral(ValveText(r.valve, i))
                   + (i + 1 < keys ? ",\n" : "\n");
        out += "  },\n";
    }
    out += "  \"selections\": {\n";
    for (int i = 0; i < kSelectionCount; ++i) {
        const int index = r.Selection(i);
        out += "    \"" + std::string(kSelections[i].key) + "\": "
               + (index < 0 ? std::string("null") : StringLiteral(kSelections[i].items[index]))
               + (i + 1 < kSelectionCount ? ",\n" : "\n");
    }
    out += "  },\n";
    out += "  \"fields\": {\n";
    for (int i = 0; i < kFieldCount; ++i)
        out += "    \"" + std::string(kFields[i].key) + "\": " + StringLiteral(r.Field(i))
               + (i + 1 < kFieldCount ? ",\n" : "\n");
    out += "  }\n";
    out += "}\n";
    return out;
}

std::string NumberText17(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The exact decimal value (a double has at most 767 significant digits), then rounded to
    // 17 significant digits, half away from zero. The point may be the regional settings'
    // separator: only the digits are taken.
    char exact[800];
    std::snprintf(exact, sizeof exact, "%.770e", std::fabs(value));
    const char* e = std::strchr(exact, 'e');
    std::string digits;
    for (const char* c = exact; c != e; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    int exponent = value == 0 ? 0 : std::atoi(e + 1);
    const bool up = digits[17] >= '5';
    digits.resize(17);
    if (up) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0) {
            digits.insert(0, "1");
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[k - 1];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const auto count = static_cast<int>(digits.size());
    std::string out = value < 0 ? "-" : "";  // -0 is shown as 0
    if (exponent >= -4 && exponent < 17) {
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0)
            out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        else if (point >= count)
            out += digits + std::string(static_cast<std::size_t>(point - count), '0');
        else
            out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
        return out;
    }
    out += digits.substr(0, 1);
    if (count > 1)
        out += "." + digits.substr(1);
    char shown[16];
    std::snprintf(shown, sizeof shown, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + shown;
}

}  // namespace cases
