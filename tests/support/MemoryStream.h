// A temporary stream, read back whole as a string: what a batch wrote to its output or error
// stream in a test or a fuzz target.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

// A stream in memory, read back as a string.
class MemoryStream {
public:
    MemoryStream() : file_(std::tmpfile()) {}
    ~MemoryStream() { std::fclose(file_); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    std::FILE* get() const { return file_; }
    std::string Text() const
    {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, n);
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace testing_support
