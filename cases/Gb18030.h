// GB18030 text (GBK is its two-byte part: what "CSV" of a Chinese Windows is saved in) to UTF-8.
// GB18030 maps every Unicode character, so the texts are exact.
#pragma once

#include <string>
#include <string_view>

namespace cases {

class Gb18030Decoder {
public:
    Gb18030Decoder();
    ~Gb18030Decoder();
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    // The text in UTF-8; false when the bytes are not GB18030 (an invalid or cut sequence).
    bool Decode(std::string_view bytes, std::string& utf8);

private:
    // Appends the text of bytes that hold no character beyond the Basic Multilingual Plane.
    bool DecodeByTable(std::string_view bytes, std::string& utf8);

    void* converter_;  // iconv_t
};

}  // namespace cases
