// A recursive descent over the bytes, keeping the position where a problem is found exactly
// where Qt's reader keeps it: the line a message names is counted up to there.
#include "cases/Json.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>

#include "runtime/Utf8.h"

namespace cases::json {

const Value* Value::Find(std::string_view key) const
{
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->key == key)
            return &it->value;
    return nullptr;
}

namespace {

constexpr int kNestingLimit = 1024;

// One UTF-8 character at `i`: its code point, `i` moved past it. False (and `i` left) for a
// byte that starts no well-formed sequence, or a sequence cut off by the end.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& code)
{
    const std::size_t length = rt::Utf8SequenceAt(s, i);
    if (length == 0)
        return false;
    const auto lead = static_cast<unsigned char>(s[i]);
    code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += length;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale, so that the decimal point is the point whatever the user's regional settings.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// A number's text as the reader took it: [-] digits [. digits] [e [+|-] digits], where each
// part may be short of digits. The nearest double, or false when the text is no number, the
// value overflows, or digits that are not all zeros round to zero.
bool NumberValue(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = strtod_l(text.c_str(), &end, CLocale());
    if (end != text.c_str() + text.size() || std::isinf(value))
        return false;
    if (value == 0)
        for (const char c : text) {
            if (c == 'e' || c == 'E')
                break;
            if (c >= '1' && c <= '9')
                return false;
        }
    return true;
}

// A whole number's text ([-] digits) as a 64-bit integer, false when it is none or beyond.
bool IntegerValue(const std::string& text, std::int64_t& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (text.size() == first)
        return false;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (std::size_t k = first; k < text.size(); ++k) {
        if (!IsDigit(text[k]))
            return false;
        const auto digit = static_cast<std::uint64_t>(text[k] - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
    return true;
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    Document Run()
    {
        Document document;
        if (s_.size() > 3 && s_.substr(0, 3) == "\xEF\xBB\xBF")
            i_ = 3;
        const char token = NextToken();
        bool ok = false;
        if (token == '[')
            ok = Array(document.root);
        else if (token == '{')
            ok = Object(document.root);
        else
            error_ = Error::IllegalValue;
        if (ok) {
            EatSpace();
            if (i_ < s_.size()) {
                error_ = Error::GarbageAtEnd;
                ok = false;
            }
        }
        if (!ok) {
            document.root = Value();
            document.error = error_;
            document.offset = i_;
        }
        return document;
    }

private:
    bool Fail(Error error)
    {
        error_ = error;
        return false;
    }

    // Past the blanks; false at the end of the text.
    bool EatSpace()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
        return i_ < s_.size();
    }

    // The next structural character, taken; 0 (and the character taken all the same) for any
    // other, and 0 at the end.
    char NextToken()
    {
        if (!EatSpace())
            return 0;
        const char c = s_[i_++];
        switch (c) {
        case '[': case '{': case ':': case ',': case ']': case '}': case '"':
            return c;
        default:
            return 0;
        }
    }

    bool Object(Value& value)
    {
        value.type = Value::Type::Object;
        if (++nesting_ > kNestingLimit)
            return Fail(Error::DeepNesting);
        char token = NextToken();
        while (token == '"') {
            Member& member = value.members.emplace_back();
            bool escaped = false;
            if (!String(member.key, escaped))
                return false;
            member.name = member.key;
            if (!escaped)
                DropByteOrderMark(member.name);
            if (NextToken() != ':')
                return Fail(Error::MissingNameSeparator);
            if (!EatSpace())
                return Fail(Error::UnterminatedObject);
            if (!ValueAt(member.value))
                return false;
            token = NextToken();
            if (token != ',')
                break;
            token = NextToken();
            if (token == '}')
                return Fail(Error::MissingObject);
        }
        if (token != '}')
            return Fail(Error::UnterminatedObject);
        --nesting_;
        return true;
    }

    bool Array(Value& value)
    {
        value.type = Value::Type::Array;
        if (++nesting_ > kNestingLimit)
            return Fail(Error::DeepNesting);
        if (!EatSpace())
            return Fail(Error::UnterminatedArray);
        if (s_[i_] == ']') {
            ++i_;
        } else {
            while (true) {
                if (!EatSpace())
                    return Fail(Error::UnterminatedArray);
                if (!ValueAt(value.items.emplace_back()))
                    return false;
                const char token = NextToken();
                if (token == ']')
                    break;
                if (token != ',')
                    return Fail(EatSpace() ? Error::MissingValueSeparator : Error::UnterminatedArray);
            }
        }
        --nesting_;
        return true;
    }

    // "null", "true" or "false" after its first letter: the rest, taken up to the first
    // letter that differs. Qt's reader wants one byte more than the word before the end.
    bool Word(const char* rest, Value& value, Value::Type type, bool boolean)
    {
        const std::size_t length = std::char_traits<char>::length(rest);
        if (s_.size() - i_ < length + 1)
            return Fail(Error::IllegalValue);
        for (const char* c = rest; *c != '\0'; ++c)
            if (s_[i_++] != *c)
                return Fail(Error::IllegalValue);
        value.type = type;
        value.boolean = boolean;
        return true;
    }

    // A value at a character that is not blank.
    bool ValueAt(Value& value)
    {
        const char c = s_[i_++];
        switch (c) {
        case 'n': return Word("ull", value, Value::Type::Null, false);
        case 't': return Word("rue", value, Value::Type::Bool, true);
        case 'f': return Word("alse", value, Value::Type::Bool, false);
        case '"': {
            value.type = Value::Type::String;
            bool escaped = false;
            if (!String(value.text, escaped))
                return false;
            if (!escaped)
                DropByteOrderMark(value.text);
            return true;
        }
        case '[': return Array(value);
        case '{': return Object(value);
        case ',': return Fail(Error::IllegalValue);  // a value missing after a colon
        case ']':
        case '}': return Fail(Error::MissingObject);
        default:
            --i_;
            return Number(value);
        }
    }

    bool Number(Value& value)
    {
        const std::size_t start = i_;
        bool whole = true;  // no exponent, and no fraction digit but 0
        if (i_ < s_.size() && s_[i_] == '-')
            ++i_;
        if (i_ < s_.size() && s_[i_] == '0')
            ++i_;
        else
            while (i_ < s_.size() && IsDigit(s_[i_]))
                ++i_;
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            for (; i_ < s_.size() && IsDigit(s_[i_]); ++i_)
                whole = whole && s_[i_] == '0';
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            whole = false;
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+'))
                ++i_;
            while (i_ < s_.size() && IsDigit(s_[i_]))
                ++i_;
        }
        if (i_ >= s_.size())
            return Fail(Error::TerminationByNumber);
        const std::string text(s_.substr(start, i_ - start));
        value.type = Value::Type::Number;
        // A whole number that fits 64 bits is read as an integer (so "-0" is 0), then made a
        // double; the nearest double either way.
        if (std::int64_t integer = 0; whole && IntegerValue(text, integer)) {
            value.number = static_cast<double>(integer);
            return true;
        }
        if (!NumberValue(text, value.number))
            return Fail(Error::IllegalNumber);
        // A double that is a whole number in 64 bits is kept as that integer: -0 is 0.
        if (value.number == 0)
            value.number = 0;
        return true;
    }

    // Four hex digits of a \u escape into `code`, taken while they are digits.
    bool Hex4(char32_t& code)
    {
        code = 0;
        if (i_ + 4 > s_.size())
            return false;
        for (int k = 0; k < 4; ++k) {
            const int digit = HexDigit(s_[i_]);
            if (digit < 0)
                return false;
            code = (code << 4) | static_cast<char32_t>(digit);
            ++i_;
        }
        return true;
    }

    // An escape at its backslash: the UTF-16 unit or character it stands for.
    bool Escape(char32_t& code)
    {
        ++i_;
        if (i_ >= s_.size())
            return false;
        const char e = s_[i_++];
        switch (e) {
        case 'b': code = 0x8; return true;
        case 'f': code = 0xC; return true;
        case 'n': code = 0xA; return true;
        case 'r': code = 0xD; return true;
        case 't': code = 0x9; return true;
        case 'u': return Hex4(code);
        default: code = static_cast<unsigned char>(e); return true;  // '"', '\\', '/' and any other
        }
    }

    // A text without escapes is kept as UTF-8 and becomes a text by Qt's UTF-8 decoder, which
    // drops a byte-order mark at its start; a text with escapes is decoded here and keeps it.
    static void DropByteOrderMark(std::string& text)
    {
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
    }

    // A string after its opening quote, up to and past the closing one, which may not end the
    // text; `escaped` tells whether it holds an escape.
    bool String(std::string& out, bool& escaped)
    {
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                escaped = true;
                break;
            }
            char32_t code;
            if (!DecodeUtf8(s_, i_, code))
                return Fail(Error::IllegalUTF8String);
        }
        ++i_;
        if (i_ >= s_.size())
            return Fail(Error::UnterminatedString);
        if (!escaped) {
            out.assign(s_.substr(start, i_ - start - 1));
            return true;
        }
        // Again from the start, decoding: escapes are UTF-16 units, paired here.
        i_ = start;
        char32_t high = 0;  // a high surrogate waiting for its pair
        while (i_ < s_.size() && s_[i_] != '"') {
            char32_t code;
            if (s_[i_] == '\\') {
                if (!Escape(code))
                    return Fail(Error::IllegalEscapeSequence);
            } else if (!DecodeUtf8(s_, i_, code)) {
                return Fail(Error::IllegalUTF8String);
            }
            if (high != 0 && code >= 0xDC00 && code <= 0xDFFF) {
                rt::AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00));
                high = 0;
                continue;
            }
            if (high != 0)
                rt::AppendUtf8(out, high);
            high = code >= 0xD800 && code <= 0xDBFF ? code : 0;
            if (high == 0)
                rt::AppendUtf8(out, code);
        }
        if (high != 0)
            rt::AppendUtf8(out, high);
        ++i_;
        if (i_ >= s_.size())
            return Fail(Error::UnterminatedString);
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int nesting_ = 0;
    Error error_ = Error::None;
};

}  // namespace

Document Parse(std::string_view text) { return Parser(text).Run(); }

std::string StringLiteral(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; i < text.size();) {
        const std::size_t at = i;
        char32_t code;
        if (!DecodeUtf8(text, i, code)) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
            continue;
        }
        switch (code) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x8: out += "\\b"; break;
        case 0xC: out += "\\f"; break;
        case 0xA: out += "\\n"; break;
        case 0xD: out += "\\r"; break;
        case 0x9: out += "\\t"; break;
        default:
            if (code < 0x20) {
                out += "\\u00";
                out += hex[code >> 4];
                out += hex[code & 0xF];
            } else {
                out.append(text.substr(at, i - at));
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace cases::json
