// A walk over the JSON text alone: strings are decoded far enough to compare keys and to see
// escapes; numbers and literals are skipped.
#include "cases/JsonTextCheck.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "cases/SystemText.h"
#include "runtime/Utf8.h"

namespace cases {

namespace {

class Walk {
public:
    explicit Walk(std::string_view json) : s_(json) {}

    JsonTextProblem Run()
    {
        // Qt's reader passes over byte-order marks before the document, as many as there are.
        for (SkipBlanks(); s_.substr(i_, 3) == "\xEF\xBB\xBF"; SkipBlanks())
            i_ += 3;
        Value();
        return problem_;
    }

private:
    bool Failed() const { return problem_.kind != JsonTextProblem::Kind::None; }

    void SkipBlanks()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    // Where a value is: "“fields”中“t”的值"; a key: "“fields”中的键“t”", "键“tag”".
    std::string Place(bool key, const std::string& text) const
    {
        std::string place;
        for (std::size_t k = 0; k < path_.size(); ++k)
            place += (k > 0 ? "中“" : "“") + Printable(path_[k], 40) + "”";
        if (key)
            return (place.empty() ? std::string("键") : place + "中的键") + "“" + Printable(text, 40) + "”";
        return place.empty() ? std::string("值") : place + "的值";
    }

    void Fail(JsonTextProblem::Kind kind, const std::string& message)
    {
        if (!Failed())
            problem_ = {kind, message};
    }

    static unsigned Hex4(std::string_view s, std::size_t at)
    {
        unsigned v = 0;
        for (std::size_t k = at; k < at + 4 && k < s.size(); ++k) {
            const char c = s[k];
            v = v * 16 + static_cast<unsigned>(c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0);
        }
        return v;
    }

    // A string starting at the quote; its text with escapes decoded (a surrogate pair as its
    // code point's UTF-8), and what is wrong with it, if anything.
    std::string String(std::string& wrong)
    {
        std::string text;
        ++i_;  // the opening quote
        while (i_ < s_.size() && s_[i_] != '"') {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c < 0x20 || c == 0x7F) {
                if (wrong.empty())
                    wrong = c == 0 ? "含有空字符（NUL）" : "含有控制字符 " + Printable(std::string(1, static_cast<char>(c)));
                text += static_cast<char>(c);
                ++i_;
                continue;
            }
            if (c != '\\') {
                text += static_cast<char>(c);
                ++i_;
                continue;
            }
            const char e = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
            // Qt's reader takes a backslash before any character as that character, a raw control
            // character (DEL too) included: refused as the raw character is.
            if ((static_cast<unsigned char>(e) < 0x20 || e == 0x7F) && wrong.empty())
                wrong = e == 0 ? "含有空字符（NUL）" : "含有控制字符 " + Printable(std::string(1, e));
            i_ += 2;
            if (e != 'u') {
                const char decoded = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
                if (e == 'b' || e == 'f')
                    ControlWrittenAsEscape(text, static_cast<unsigned char>(decoded), std::string("\\") + e, wrong);
                text += decoded;
                continue;
            }
            unsigned code = Hex4(s_, i_);
            i_ += 4;
            if (code >= 0xD800 && code <= 0xDBFF && i_ + 6 <= s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') {
                const unsigned low = Hex4(s_, i_ + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i_ += 6;
                }
            }
            if (code >= 0xD800 && code <= 0xDFFF) {
                if (wrong.empty()) {
                    char escape[16];
                    std::snprintf(escape, sizeof escape, "\\u%04x", code);
                    wrong = std::string("含有不成对的代理项 ") + escape + "，不是有效的文本";
                }
                continue;
            }
            if (code == 0 && wrong.empty())
                wrong = "含有空字符（\\u0000）";
            if (code != 0 && (code < 0x20 || code == 0x7F) && code != '\t' && code != '\n' && code != '\r') {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\u%04x", code);
                ControlWrittenAsEscape(text, code, escape, wrong);
            }
            rt::AppendUtf8(text, code);
        }
        ++i_;  // the closing quote
        return text;
    }

    // A control character written as an escape ("\u001b", "\b") is the same character once
    // read: refused as the CSV reader refuses it in a cell (the tab and the line ends pass), at
    // its place in the decoded text, counted in characters from 1.
    static void ControlWrittenAsEscape(const std::string& before, unsigned code, const std::string& escape, std::string& wrong)
    {
        if (!wrong.empty())
            return;
        std::size_t characters = 1;
        for (const char b : before)
            characters += (static_cast<unsigned char>(b) & 0xC0) != 0x80 ? 1 : 0;
        char shown[8];
        std::snprintf(shown, sizeof shown, "0x%02X", code);
        wrong = std::string("第 ") + std::to_string(characters) + " 个字符是控制字符 " + shown + "（写作 " + escape
            + "；看不见的字符，常由复制粘贴带入）；请删去它";
    }

    void Value()
    {
        SkipBlanks();
        if (i_ >= s_.size() || Failed())
            return;
        const char c = s_[i_];
        if (c == '{') {
            Object();
        } else if (c == '[') {
            ++i_;
            SkipBlanks();
            while (i_ < s_.size() && s_[i_] != ']' && !Failed()) {
                Value();
                SkipBlanks();
                if (i_ < s_.size() && s_[i_] == ',')
                    ++i_;
                SkipBlanks();
            }
            ++i_;
        } else if (c == '"') {
            std::string wrong;
            String(wrong);
            if (!wrong.empty())
                Fail(JsonTextProblem::Kind::InvalidText, Place(false, {}) + wrong);
        } else {
            while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']')
                ++i_;
        }
    }

    void Object()
    {
        ++i_;
        std::unordered_set<std::string> keys;
        SkipBlanks();
        while (i_ < s_.size() && s_[i_] == '"' && !Failed()) {
            std::string wrong;
            std::string key = String(wrong);
            if (!wrong.empty())
                Fail(JsonTextProblem::Kind::InvalidText, Place(true, key) + wrong);
            else if (!keys.insert(key).second)
                Fail(JsonTextProblem::Kind::DuplicateKey, Place(true, key) + "出现了不止一次（每个键只能给出一次）");
            else if (path_.size() <= 1)
                problem_.keys[path_.empty() ? std::string() : path_.front()].push_back(key);
            SkipBlanks();
            ++i_;  // the colon
            path_.push_back(std::move(key));
            Value();
            path_.pop_back();
            SkipBlanks();
            if (i_ < s_.size() && s_[i_] == ',')
                ++i_;
            SkipBlanks();
        }
        ++i_;  // the closing brace
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<std::string> path_;
    JsonTextProblem problem_;
};

}  // namespace

JsonTextProblem CheckJsonText(std::string_view json) { return Walk(json).Run(); }

}  // namespace cases
