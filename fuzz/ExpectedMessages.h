// What the fuzz targets expect a failure to say, written here from the reading rule, not taken
// from the program.
#pragma once

#include <string>

namespace fuzz_expect {

// The conversion failure for a field's text, as what() hands it out: a C string, so a text that
// holds a NUL byte, which no edit lets a user type, is named only up to that byte.
inline std::string ConversionMessage(const std::string& text)
{
    const std::string message = "'" + text + "' is not a valid floating point value";
    return message.substr(0, message.find('\0'));
}

}  // namespace fuzz_expect
