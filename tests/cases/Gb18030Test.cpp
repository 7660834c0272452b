// GB18030 to UTF-8: the table's characters through the C library, the planes beyond the Basic
// Multilingual Plane worked out, and the sequences that are no GB18030 refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cases/Gb18030.h"

namespace {

// Each row pairs GB18030 bytes with the UTF-8 they must become, or with nothing where Decode must
// return false. One parameterized test runs every row through a decoder of its own, checking first
// whether it succeeded and then the text.
struct DecodeRow {
    const char* name;
    std::string gb18030;
    std::optional<std::string> utf8;  // nothing: refused
};

class Gb18030Decoding : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(Gb18030Decoding, GivesTheText)
{
    cases::Gb18030Decoder decoder;
    // Filled beforehand, so a Decode that appended to its output instead of replacing it would
    // fail.
    std::string utf8 = "left over";
    const bool decoded = decoder.Decode(GetParam().gb18030, utf8);
    // ASSERT stops here on a mismatch, so the optional below is not dereferenced when empty.
    ASSERT_EQ(decoded, GetParam().utf8.has_value());
    if (decoded)
        EXPECT_EQ(utf8, *GetParam().utf8);
}

// The supplementary rows can be checked by hand: 95 32 82 36 is 5·12600 + 2·1260 + 1·10 + 6 =
// 65536 past U+10000, hence U+20000. E3 32 9A 35 gives 1048575, hence U+10FFFF, and one more in
// the last byte has no code point.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Gb18030Decoding,
    ::testing::Values(
        DecodeRow{"Ascii", "V-101,0", "V-101,0"},
        DecodeRow{"TwoBytes", "\xD6\xD0\xCE\xC4", "中文"},
        DecodeRow{"FourBytesInTheBasicPlane", "\x81\x39\xEE\x39", "\xE3\x90\x80"},                // U+3400
        DecodeRow{"FirstSupplementary", "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},                 // U+10000
        DecodeRow{"CjkExtensionB", "\x95\x32\x82\x36", "\xF0\xA0\x80\x80"},                      // U+20000
        DecodeRow{"LastSupplementary", "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"},                  // U+10FFFF
        DecodeRow{"SupplementaryAmongTheTable", "a\xD6\xD0\x95\x32\x82\x36\xA2\xE3" "b",
                  "a中\xF0\xA0\x80\x80€b"},
        DecodeRow{"TwoSupplementaryInARow", "\x95\x32\x82\x36\x95\x32\x82\x37", "\xF0\xA0\x80\x80\xF0\xA0\x80\x81"},
        DecodeRow{"BeyondTheLastCodePoint", "\xE3\x32\x9A\x36", std::nullopt},
        DecodeRow{"CutSupplementary", "\xD6\xD0\x95\x32\x82", std::nullopt},
        DecodeRow{"CutTwoBytes", "\xD6", std::nullopt},
        DecodeRow{"NoGb18030", "\x80\xFF", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
