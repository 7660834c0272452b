// Qt's JSON reader against the case files' own (cases/Json.h), for the differential test and
// the case-file fuzz target: a text read by both must give the same problem at the same byte,
// or the same values.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cases/Json.h"

namespace testing_support {

using cases::json::Value;

static_assert(static_cast<int>(cases::json::Error::GarbageAtEnd) == QJsonParseError::GarbageAtEnd);
static_assert(static_cast<int>(cases::json::Error::IllegalUTF8String) == QJsonParseError::IllegalUTF8String);

inline const std::string kBom = "\xEF\xBB\xBF";

// UTF-8 (an unpaired surrogate as its three bytes) as UTF-16, to compare with a QString.
inline std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

inline std::u16string Utf16(const QString& s) { return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())}; }

inline QString ToQString(const std::string& s)
{
    const std::u16string u = Utf16(s);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

// What differs between Qt's value and ours, empty when they are the same: the type, the
// double's bits, the text, the items, the keys (as texts) and the value of each key that a
// lookup can reach (a case file's keys are ASCII words: none starts with a byte-order mark).
inline std::string Difference(const QJsonValue& qt, const Value& ours, const std::string& at = "$")
{
    switch (ours.type) {
    case Value::Type::Null:
        return qt.isNull() ? "" : at + ": not null";
    case Value::Type::Bool:
        return qt.isBool() && qt.toBool() == ours.boolean ? "" : at + ": not the same true/false";
    case Value::Type::Number: {
        const double d = qt.toDouble();
        return qt.isDouble() && std::memcmp(&d, &ours.number, sizeof d) == 0
            ? ""
            : at + ": Qt " + std::to_string(d) + ", ours " + std::to_string(ours.number);
    }
    case Value::Type::String:
        return qt.isString() && Utf16(qt.toString()) == Utf16(ours.text) ? "" : at + ": not the same text";
    case Value::Type::Array: {
        const QJsonArray array = qt.toArray();
        if (!qt.isArray() || array.size() != static_cast<qsizetype>(ours.items.size()))
            return at + ": not an array of as many items";
        for (std::size_t i = 0; i < ours.items.size(); ++i)
            if (std::string d = Difference(array[static_cast<qsizetype>(i)], ours.items[i], at + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return "";
    }
    case Value::Type::Object: {
        if (!qt.isObject())
            return at + ": not an object";
        const QJsonObject object = qt.toObject();
        std::vector<const cases::json::Member*> unique;
        for (const cases::json::Member& m : ours.members)
            if (std::none_of(unique.begin(), unique.end(), [&m](const auto* u) { return u->key == m.key; }))
                unique.push_back(&m);
        std::vector<std::u16string> qtNames, ourNames;
        for (auto it = object.begin(); it != object.end(); ++it)
            qtNames.push_back(Utf16(it.key()));
        for (const auto* m : unique)
            ourNames.push_back(Utf16(m->name));
        std::sort(qtNames.begin(), qtNames.end());
        std::sort(ourNames.begin(), ourNames.end());
        if (qtNames != ourNames)
            return at + ": not the same keys";
        for (const auto* m : unique)
            if (m->key.compare(0, kBom.size(), kBom) != 0)  // Qt's lookup finds no key that starts with U+FEFF
                if (std::string d = Difference(object.value(ToQString(m->key)), *ours.Find(m->key), at + "." + m->key); !d.empty())
                    return d;
        return "";
    }
    }
    return at + ": unknown type";
}

// Qt's reading of a text and ours: the same problem at the same byte, or the same document.
inline std::string Disagreement(const std::string& text)
{
    QJsonParseError error{};
    const QJsonDocument qt = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    const cases::json::Document ours = cases::json::Parse(text);
    if (static_cast<int>(ours.error) != static_cast<int>(error.error))
        return "problem " + std::to_string(error.error) + " in Qt, " + std::to_string(static_cast<int>(ours.error)) + " here";
    if (error.error != QJsonParseError::NoError)
        return ours.offset == static_cast<std::size_t>(error.offset)
            ? ""
            : "at byte " + std::to_string(error.offset) + " in Qt, " + std::to_string(ours.offset) + " here";
    return Difference(qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array()), ours.root);
}

}  // namespace testing_support
