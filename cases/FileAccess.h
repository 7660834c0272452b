// The batch's files, named by the bytes given on the command line (a name that is not UTF-8,
// as unzip leaves GBK names, is used as it is): "-" for the standard streams, the identity of
// a file, reading a whole small file, and the outputs (the result table and the PDF alike),
// which replace a regular file only once complete and write into anything else (a device, a
// FIFO) directly.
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

// Whether a descriptor is a terminal (the progress line goes to one, a PDF never).
bool IsTerminal(int descriptor);

// The file a path (or "-", standard input) leads to, links followed; nothing when there is none.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Where writing to a path lands: every link followed, a dangling one to the file it names (as
// the shell's ">" does), and the folder resolved to an absolute path when it exists.
std::string WriteTarget(const std::string& path);

// Which file a name stands for, to tell whether two names are one file: the device and inode
// of an existing file, else the path WriteTarget gives. Links are followed the same way for
// inputs and outputs.
struct FileKey {
    std::optional<FileIdentity> identity;
    std::string target;   // when there is no file yet
    bool device = false;  // a character or block device (a terminal, /dev/null): no data of its own
    bool SameFile(const FileKey& other) const
    {
        if (identity || other.identity)
            return identity && other.identity && *identity == *other.identity;
        return target == other.target;
    }
};
// An input's file ("-": the standard input given) and an output's ("-" or empty: the standard
// output given), the streams as file descriptors.
FileKey InputKey(const std::string& path, int standardInput);
FileKey OutputKey(const std::string& path, int standardOutput);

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

// An output: standard output for "-" or an empty path; a regular file (or a new one) through a
// temporary file beside it (named within the 255 bytes a name may have) that replaces it at
// Commit, keeping its permissions and following links to it; anything else (a FIFO, a device)
// written directly. Throws FileError. Without Commit the temporary file is removed and an
// existing file stays as it was; the temporary file is removed as well when the program is
// ended by a signal (see RemoveTemporariesOnSignals). An existing regular file that is
// read-only (no write bit set, or not writable by the effective user) is refused with a
// FileError, never replaced.
class OutputFile {
public:
    OutputFile(const std::string& path, std::FILE* standardOutput);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const char* data, std::size_t size);
    void Commit();

private:
    void Discard();

    std::FILE* standardOutput_ = nullptr;  // when writing there
    int fd_ = -1;
    std::string target_;     // the file replaced at Commit
    std::string temporary_;  // empty when writing directly
    int slot_ = -1;          // where the temporary file's name is kept for the signal handler
};

// Installs handlers for every signal whose default action ends the program (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
// SIGPWR, the real-time signals; those not ignored) that remove the temporary files of the
// outputs not yet committed, then end the program by the same signal. Not handled: SIGKILL and
// SIGSTOP (they cannot be), the program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS), and SIGXFSZ, which main ignores so that an oversized write fails instead.
void RemoveTemporariesOnSignals();

}  // namespace cases
