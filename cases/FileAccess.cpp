#include "cases/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "cases/SystemText.h"

namespace cases {

namespace {

[[noreturn]] void Fail(int error) { throw FileError(SystemReason(error)); }

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if ((IsStandardStream(path) ? fstat(STDIN_FILENO, &st) : stat(path.c_str(), &st)) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

InputStream OpenInput(const std::string& path, std::FILE* standardInput)
{
    if (IsStandardStream(path))
        return InputStream(standardInput, InputCloser{false});
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError("这是一个文件夹，不是文件");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        Fail(errno);
    return InputStream(file, InputCloser{true});
}

std::string ReadFileBytes(const std::string& path, std::size_t maxBytes)
{
    const InputStream file = OpenInput(path, stdin);
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() < maxBytes) {
        const std::size_t n = std::fread(buffer, 1, std::min(sizeof buffer, maxBytes - bytes.size()), file.get());
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    if (std::ferror(file.get()))
        Fail(errno);
    return bytes;
}

OutputFile::OutputFile(const std::string& path, std::FILE* standardOutput)
{
    if (path.empty() || IsStandardStream(path)) {
        standardOutput_ = standardOutput;
        return;
    }
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw FileError("这是一个文件夹，不是文件");
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO: what is written goes to it; there is no file to replace.
        fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            Fail(errno);
        return;
    }
    target_ = path;
    if (exists) {  // through a link, the file it leads to is replaced, not the link
        char* real = realpath(path.c_str(), nullptr);
        if (real != nullptr) {
            target_ = real;
            std::free(real);
        }
    }
    std::string name = target_ + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        Fail(errno);
    temporary_ = name;
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) {
        const int error = errno;
        unlink(temporary_.c_str());
        close(fd_);
        Fail(error);
    }
}

OutputFile::~OutputFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void OutputFile::Write(const char* data, std::size_t size)
{
    if (standardOutput_ != nullptr) {
        if (std::fwrite(data, 1, size, standardOutput_) != size)
            Fail(errno);
        return;
    }
    while (size > 0) {
        const ssize_t written = write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(written < 0 ? errno : ENOSPC);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::Commit()
{
    if (standardOutput_ != nullptr) {
        if (std::fflush(standardOutput_) != 0)
            Fail(errno);
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        Fail(errno);
    if (temporary_.empty())
        return;
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(errno);
    temporary_.clear();
}

}  // namespace cases
