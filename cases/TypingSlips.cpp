// Slips of typing that keep a text from being read as meant, and how a message names them.
#include "cases/TypingSlips.h"

#include "runtime/NumberText.h"

namespace cases {

std::string WithoutInvisibles(std::string_view text, const char** first)
{
    if (first != nullptr)
        *first = nullptr;
    std::string out(text);
    // After a removal the search goes back two bytes: the bytes on either side may now form one.
    for (const Invisible& invisible : kInvisibles)
        for (std::size_t at = out.find(invisible.bytes); at != std::string::npos;
             at = out.find(invisible.bytes, at < 2 ? 0 : at - 2)) {
            if (first != nullptr && *first == nullptr)
                *first = invisible.name;
            out.erase(at, invisible.bytes.size());
        }
    return out;
}

std::string HalfWidth(std::string_view text, std::string* first)
{
    // U+FF01–U+FF5E are EF BC 81–BF and EF BD 80–9E in UTF-8, each 0xFEE0 above its ASCII.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
        if (byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) && (byte(i + 2) & 0xC0) == 0x80) {
            const unsigned code = 0xF000u | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                if (first != nullptr && first->empty())
                    *first = std::string(text.substr(i, 3));
                out += static_cast<char>(code - 0xFEE0);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::string> TypingSlip(std::string_view text, SlipKind kind,
                                      const std::function<bool(std::string_view)>& taken)
{
    const char* invisible = nullptr;
    std::string fullWidth;
    std::string mended = HalfWidth(WithoutInvisibles(text, &invisible), &fullWidth);
    std::string separatorClause;
    if (kind == SlipKind::Number) {
        // The regional settings read one separator; the other is no decimal point, nor does
        // the reading rule know thousands separators.
        const char separator = rt::DecimalSeparator();
        const char other = separator == '.' ? ',' : '.';
        if (mended.find(other) != std::string::npos) {
            for (char& c : mended)
                if (c == other)
                    c = separator;
            separatorClause = std::string("中的“") + other + "”不是小数点（也不能作千位分隔），小数点应为“" + separator
                              + "”";
        }
    }
    if (invisible == nullptr && fullWidth.empty() && separatorClause.empty())
        return std::nullopt;
    if (!taken(mended))
        return std::nullopt;
    if (invisible != nullptr)
        return std::string("中有看不见的字符（") + invisible + "），请删去它";
    if (!fullWidth.empty())
        return "中有全角字符“" + fullWidth + "”，请用半角输入";
    return separatorClause;
}

}  // namespace cases
