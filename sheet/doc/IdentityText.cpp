// Identity texts on a sheet: one line, escapes for what would hide them, and the head's shares.
#include "sheet/doc/IdentityText.h"

#include <algorithm>

#include "cases/SystemText.h"
#include "runtime/Utf8.h"
#include "sheet/doc/Document.h"

namespace sheet::doc {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[i] and the bytes it takes; a malformed sequence (cut, overlong,
// a surrogate, beyond U+10FFFF) is one byte read as U+FFFD.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size())
        return {kReplacement, 1};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {kReplacement, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kReplacement, 1};
    return {cp, length};
}

template <typename Each>
void ForEachCodePoint(std::string_view text, Each each)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, length] = DecodeAt(text, i);
        each(cp);
        i += length;
    }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// White space as Unicode counts it: the ASCII ones, NEL, and the separators (Zs, Zl, Zp).
bool IsSpace(char32_t cp)
{
    if (cp == 0x20 || (cp >= 0x09 && cp <= 0x0D))
        return true;
    if (cp < 0x80)
        return false;
    return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Leading and trailing white space removed, each run inside one space.
std::string OnOneLine(std::string_view text)
{
    std::string out;
    bool pendingSpace = false;
    ForEachCodePoint(text, [&](char32_t cp) {
        if (IsSpace(cp)) {
            pendingSpace = !out.empty();
            return;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        rt::AppendUtf8(out, cp);
    });
    return out;
}

}  // namespace

std::u16string Utf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
    return out;
}

std::string Utf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            rt::AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            rt::AppendUtf8(out, IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string HtmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string IdentityText(std::string_view text) { return cases::Printable(OnOneLine(text), std::string::npos); }

int DisplayUnits(std::string_view text)
{
    // A character above U+10FF (Hangul Jamo on: the wide scripts, and every one written with two
    // UTF-16 units) counts two.
    int units = 0;
    ForEachCodePoint(text, [&](char32_t cp) { units += cp >= 0x1100 ? 2 : 1; });
    return units;
}

std::array<std::string, 4> HeadIdentityTexts(const Document& doc)
{
    std::array<std::string, 4> texts = {IdentityText(doc.project), IdentityText(doc.tag), IdentityText(doc.docNo),
                                        IdentityText(doc.revision)};
    // The share of each: the shortest whole, the rest an equal part of what is left.
    std::array<int, 4> units{};
    std::transform(texts.begin(), texts.end(), units.begin(), [](const std::string& t) { return DisplayUnits(t); });
    std::array<int, 4> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return units[a] < units[b]; });
    int left = kHeadTextUnits;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int share = left / static_cast<int>(order.size() - i);
        const int index = order[i];
        if (units[index] > share)
            texts[index] = ShortenedMiddle(Utf16(texts[index]), [share](const std::string& t) { return DisplayUnits(t) <= share; });
        left -= std::min(units[index], share);
    }
    return texts;
}

std::string ElidedMiddleAt(std::u16string_view text, std::ptrdiff_t kept)
{
    const auto size = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t head = (2 * kept + 2) / 3;
    const std::ptrdiff_t tail = kept - head;
    // Neither part ends or starts inside a character written with two UTF-16 units.
    if (head > 0 && head < size && IsLowSurrogate(text[static_cast<std::size_t>(head)]))
        --head;
    std::ptrdiff_t tailStart = size - tail;
    if (tailStart > 0 && tailStart < size && IsLowSurrogate(text[static_cast<std::size_t>(tailStart)]))
        ++tailStart;
    head = std::clamp<std::ptrdiff_t>(head, 0, size);
    tailStart = std::clamp<std::ptrdiff_t>(tailStart, 0, size);
    return Utf8(text.substr(0, static_cast<std::size_t>(head))) + " … " + Utf8(text.substr(static_cast<std::size_t>(tailStart)));
}

}  // namespace sheet::doc
