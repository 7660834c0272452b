// The conversion is the C library's iconv, which holds GB18030's table of the Basic Multilingual
// Plane: glibc's on the desktop, musl's in the WebAssembly build. The planes beyond it are no table
// but one linear range of four-byte sequences, worked out here: musl's iconv (emscripten 3.1.6)
// turns them into wrong characters (0x95 0x32 0x82 0x36, U+20000, came out as U+10404C), and the
// two builds must read the same text alike (tests/web/ compare them on GB18030 tables).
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

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The four-byte sequences from 0x90 0x30 0x81 0x30 on stand for U+10000 to U+10FFFF in order, ten
// fourth bytes (0x30–0x39) to a third, 126 third bytes (0x81–0xFE) to a second, ten second bytes
// (0x30–0x39) to a first. The code point, or -1 when the sequence at `at` is not one of them.
long SupplementaryCodePoint(std::string_view bytes, std::size_t at)
{
    if (bytes.size() - at < 4)
        return -1;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    if (!InRange(b(0), 0x90, 0xFE) || !InRange(b(1), 0x30, 0x39) || !InRange(b(2), 0x81, 0xFE)
        || !InRange(b(3), 0x30, 0x39))
        return -1;
    const long index = (((b(0) - 0x90L) * 10 + (b(1) - 0x30)) * 126 + (b(2) - 0x81)) * 10 + (b(3) - 0x30);
    return 0x10000 + index;  // beyond U+10FFFF: no character, refused by the caller
}

void AppendUtf8Supplementary(std::string& utf8, long code)
{
    utf8 += static_cast<char>(0xF0 | (code >> 18));
    utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

bool Gb18030Decoder::DecodeByTable(std::string_view bytes, std::string& utf8)
{
    iconv(Converter(converter_), nullptr, nullptr, nullptr, nullptr);  // a fresh start
    const std::size_t start = utf8.size();
    // A GB18030 character of at most 4 bytes is at most 4 bytes of UTF-8 as well.
    utf8.resize(start + bytes.size() * 2 + 8);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data() + start;
    std::size_t outLeft = utf8.size() - start;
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

bool Gb18030Decoder::Decode(std::string_view bytes, std::string& utf8)
{
    utf8.clear();
    // Runs of the table's sequences go to iconv whole; a supplementary character is worked out.
    // Walking by sequence keeps a four-byte sequence's bytes from being taken for the second
    // byte of a two-byte one: a lead byte (0x81–0xFE) and a digit begin four bytes, any other
    // lead byte two.
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x81 || lead > 0xFE) {
            ++i;
            continue;
        }
        const bool fourBytes = i + 1 < bytes.size() && InRange(static_cast<unsigned char>(bytes[i + 1]), 0x30, 0x39);
        const long code = fourBytes ? SupplementaryCodePoint(bytes, i) : -1;
        if (code < 0) {
            i += fourBytes ? 4 : 2;
            continue;
        }
        if (code > 0x10FFFF || !DecodeByTable(bytes.substr(run, i - run), utf8))
            return false;
        AppendUtf8Supplementary(utf8, code);
        i += 4;
        run = i;
    }
    return DecodeByTable(bytes.substr(run), utf8);
}

}  // namespace cases
