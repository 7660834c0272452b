// Texts typed the way a user means them that a reader does not take as typed: characters that
// do not show (a byte-order mark, a zero-width or a no-break space), full-width characters from a
// Chinese input method ("１００", "Ｄ"), and a number written with the decimal separator the
// regional settings do not use ("0,9"). The batch's header, the valve's texts and the dialogs
// name them from here.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cases {

// A character that does not show, with how a message names it.
struct Invisible {
    std::string_view bytes;  // UTF-8
    const char* name;        // "U+200B 零宽空格"
};
inline constexpr std::array<Invisible, 7> kInvisibles = {{{"\xEF\xBB\xBF", "U+FEFF 字节顺序标记"},
                                                          {"\xE2\x80\x8B", "U+200B 零宽空格"},
                                                          {"\xE2\x80\x8C", "U+200C 零宽不连字"},
                                                          {"\xE2\x80\x8D", "U+200D 零宽连字"},
                                                          {"\xE2\x81\xA0", "U+2060 词连接符"},
                                                          {"\xC2\xA0", "U+00A0 不换行空格"},
                                                          {"\xE3\x80\x80", "U+3000 全角空格"}}};

// The text without the characters of kInvisibles; `first` (when given) is set to the name of
// the first one removed, or nullptr when there was none.
std::string WithoutInvisibles(std::string_view text, const char** first = nullptr);

// The text with full-width ASCII (U+FF01–U+FF5E: "１" → "1", "．" → ".", "Ｄ" → "D") as ASCII;
// `first` (when given) is set to the first full-width character as written, or left empty.
std::string HalfWidth(std::string_view text, std::string* first = nullptr);

// What a text is meant as, for the slips that can stand in its way.
enum class SlipKind {
    Word,    // a word or a letter: invisible and full-width characters
    Number,  // a number by the program's reading rule: also the decimal separator
};

// Why `text` is not taken although the user most likely meant it to be: one clause that
// follows the quoted text ("中有看不见的字符（U+200B 零宽空格），请删去它"), for the first slip
// found (an invisible character, a full-width character, the other decimal separator), said
// only when the text without the slips is taken. Nothing when no slip explains it.
std::optional<std::string> TypingSlip(std::string_view text, SlipKind kind,
                                      const std::function<bool(std::string_view)>& taken);

}  // namespace cases
