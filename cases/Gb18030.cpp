// The conversion is glibc's iconv, which holds the whole GB18030 table.
#include "cases/Gb18030.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace cases {

namespace {
iconv_t Converter(void* p) { return static_cast<iconv_t>(p); }
}  // namespace

Gb18030Decoder::Gb18030Decoder() : converter_(iconv_open("UTF-8", "GB18030"))
{
    if (converter_ == reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)))
        throw std::runtime_error("GB18030 conversion unavailable");
}

Gb18030Decoder::~Gb18030Decoder() { iconv_close(Converter(converter_)); }

bool Gb18030Decoder::Decode(std::string_view bytes, std::string& utf8)
{
    iconv(Converter(converter_), nullptr, nullptr, nullptr, nullptr);  // a fresh start
    utf8.clear();
    // A GB18030 character of at most 4 bytes is at most 4 bytes of UTF-8 as well.
    utf8.resize(bytes.size() * 2 + 8);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    while (inLeft > 0) {
        if (iconv(Converter(converter_), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG)
                return false;  // EILSEQ: no GB18030 sequence; EINVAL: one cut at the end
            const std::size_t used = static_cast<std::size_t>(out - utf8.data());
            utf8.resize(utf8.size() * 2);
            out = utf8.data() + used;
            outLeft = utf8.size() - used;
        }
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
    return true;
}

}  // namespace cases
