// The batch's files, named by the bytes given on the command line (a name that is not UTF-8,
// as unzip leaves GBK names, is used as it is): "-" for the standard streams, the identity of
// a file, reading a whole small file, and the output, which replaces a regular file only once
// it is complete and writes into anything else (a device, a FIFO) directly.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace cases {

// A file operation that failed; the text is the reason, in Chinese.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "-": standard input as an input, standard output as the output.
inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The file a path (or "-", standard input) leads to, links followed; nothing when there is none.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Up to maxBytes of a file, read once (a FIFO as well). Throws FileError.
std::string ReadFileBytes(const std::string& path, std::size_t maxBytes);

// Opens an input for reading ("-": the given standard input, not closed). Throws FileError.
struct InputCloser {
    bool owned = true;
    void operator()(std::FILE* f) const
    {
        if (owned)
            std::fclose(f);
    }
};
using InputStream = std::unique_ptr<std::FILE, InputCloser>;
InputStream OpenInput(const std::string& path, std::FILE* standardInput);

// The output: standard output for "-" or an empty path; a regular file (or a new one) through a
// temporary file beside it that replaces it at Commit, keeping its permissions and following a
// link to it; anything else written directly. Throws FileError. Without Commit the temporary
// file is removed and an existing file stays as it was.
class OutputFile {
public:
    OutputFile(const std::string& path, std::FILE* standardOutput);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const char* data, std::size_t size);
    void Commit();

private:
    std::FILE* standardOutput_ = nullptr;  // when writing there
    int fd_ = -1;
    std::string target_;     // the file replaced at Commit
    std::string temporary_;  // empty when writing directly
};

}  // namespace cases
