// Texts a user typed (project, tag, note, document number, revision, valve model) as a sheet
// shows them, and their shortening for a page's head. Lengths and cut points are counted in
// UTF-16 units, as the window's and the PDF's text layout counts them, so that a text is cut at
// the same place whichever side shortens it. Texts are UTF-8; a byte that is not is read as U+FFFD.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sheet::doc {

struct Document;

std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view utf16);

// `text` with <, >, & and " written as HTML entities.
std::string HtmlEscaped(std::string_view text);

// An identity text on one line: white space (as Unicode counts it) trimmed and each run of it
// one space, then what would hide or reorder it (U+202E, a control character) written as an escape.
std::string IdentityText(std::string_view text);

// Width in units of half a Chinese character: what a text takes in a line of the head.
int DisplayUnits(std::string_view text);

// The project, tag, document number and revision as a page's head shows them: together they take
// at most kHeadTextUnits, shared out so that the shortest stay whole; a longer one keeps its
// beginning and its end, joined by " … ", and is given whole once in the sheet's body.
std::array<std::string, 4> HeadIdentityTexts(const Document& doc);

// `text` (UTF-16) keeping `kept` units of it, two thirds from its beginning, the rest from its
// end, joined by " … "; neither part is cut inside a character written with two units.
std::string ElidedMiddleAt(std::u16string_view text, std::ptrdiff_t kept);

// A text known not to fit, with its middle replaced by " … ", keeping as much of it as `fits`
// (called with UTF-8 texts) accepts; "…" when nothing does.
template <typename Fits>
std::string ShortenedMiddle(std::u16string_view text, Fits fits)
{
    // The longest kept share that fits: a binary search over its length in UTF-16 units.
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(text.size()) - 1;
    while (low < high) {
        const std::ptrdiff_t mid = (low + high + 1) / 2;
        if (fits(ElidedMiddleAt(text, mid)))
            low = mid;
        else
            high = mid - 1;
    }
    std::string shortest = ElidedMiddleAt(text, low);
    return low > 0 || fits(shortest) ? shortest : std::string("…");
}

// `text` itself when it fits, otherwise ShortenedMiddle.
template <typename Fits>
std::string ElidedMiddle(const std::string& text, Fits fits)
{
    return fits(text) ? text : ShortenedMiddle(Utf16(text), fits);
}

}  // namespace sheet::doc
