#include "cases/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cases/SystemText.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Under node the files are the real ones (NODERAWFS: every call goes to node's fs), but three
// answers come from emscripten's own emulation and are wrong there: isatty is true for every
// standard stream, fstat of a standard stream fails, and the umask is 0777, which would create
// the outputs with no permission at all. Node's own answers are taken instead.
// clang-format off
EM_JS(int, NodeIsTerminal, (int descriptor), { return require("tty").isatty(descriptor) ? 1 : 0; });
EM_JS(int, NodeUmask, (), { return process.umask(); });
// The device, inode and mode of an open descriptor into out[0..2]; 0, or -1 when it has none.
EM_JS(int, NodeStatDescriptor, (int descriptor, double* out), {
    try {
        const st = require("fs").fstatSync(descriptor);
        HEAPF64[out >> 3] = st.dev;
        HEAPF64[(out >> 3) + 1] = st.ino;
        HEAPF64[(out >> 3) + 2] = st.mode;
        return 0;
    } catch (e) {
        return -1;
    }
});
// No signal reaches the program in WebAssembly: svc.mjs runs it in a worker thread and hears the
// signals itself, so it is told each temporary file's slot and name (its bytes, which need not be
// UTF-8), and a slot's end (no name), to remove what is left before the signal ends node.
EM_JS(void, NodeTellTemporary, (int slot, const char* name, int size), {
    const threads = require("worker_threads");
    if (threads.parentPort)
        threads.parentPort.postMessage([ "temporary", slot, size < 0 ? null : HEAPU8.slice(name, name + size) ]);
});
// clang-format on
#endif

namespace cases {

namespace {

// fstat, with the standard streams' answers from node in the WebAssembly build.
int StatDescriptor(int descriptor, struct stat* st)
{
#ifdef __EMSCRIPTEN__
    if (descriptor >= 0 && descriptor <= 2) {
        double values[3];
        if (NodeStatDescriptor(descriptor, values) != 0)
            return -1;
        *st = {};
        st->st_dev = static_cast<dev_t>(values[0]);
        st->st_ino = static_cast<ino_t>(values[1]);
        st->st_mode = static_cast<mode_t>(values[2]);
        return 0;
    }
#endif
    return fstat(descriptor, st);
}

// The process's file mode creation mask, left as it was.
mode_t CurrentUmask()
{
#ifdef __EMSCRIPTEN__
    return static_cast<mode_t>(NodeUmask());
#else
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
#endif
}

[[noreturn]] void Fail(int error) { throw FileError(SystemReason(error)); }

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The longest a name within a folder may be, in bytes, on the file systems in use.
constexpr std::size_t kMaxNameBytes = 255;
constexpr char kTemporarySuffix[] = ".XXXXXX";

// The temporary file's name beside the target: the target's name, shortened (never within a
// UTF-8 sequence) so that the suffix still fits.
std::string TemporaryPattern(const std::string& target)
{
    std::string base = BaseOf(target);
    const std::size_t room = kMaxNameBytes - (sizeof kTemporarySuffix - 1);
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/" + base + kTemporarySuffix;
}

// The names of the temporary files not yet committed, built before they are needed, so that a
// signal handler only has to unlink them. A slot is published by setting its flag after the
// name is written, and withdrawn by clearing the flag first.
constexpr int kSlots = 8;
char g_temporaries[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kSlots];

int KeepTemporary(const std::string& name)
{
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i)
        if (g_slotUsed[i] == 0) {
            std::memcpy(g_temporaries[i], name.c_str(), name.size() + 1);
            g_slotUsed[i] = 1;
#ifdef __EMSCRIPTEN__
            NodeTellTemporary(i, name.data(), static_cast<int>(name.size()));
#endif
            return i;
        }
    return -1;
}

void ForgetTemporary(int slot)
{
    if (slot < 0)
        return;
    g_slotUsed[slot] = 0;
#ifdef __EMSCRIPTEN__
    NodeTellTemporary(slot, nullptr, -1);
#endif
}

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (int i = 0; i < kSlots; ++i)
        if (g_slotUsed[i] != 0)
            unlink(g_temporaries[i]);
    // The handler was installed to run once (SA_RESETHAND): the same signal now ends the
    // program as it would have without it, once the handler returns.
    raise(signal);
}

}  // namespace

void RemoveTemporariesOnSignals()
{
    // Every signal whose default action ends the program, except those of the program's own
    // faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS: a core is left as the
    // fault left it). SIGKILL and SIGSTOP cannot be caught; SIGXFSZ is ignored from the start
    // (main), so that a write past the file size limit fails with its reason instead.
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2, SIGALRM,
                                SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL};
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime)
        signals.push_back(realTime);
    for (const int signal : signals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;  // nohup's SIGHUP, a shell's ignored SIGINT: left as they are
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if ((IsStandardStream(path) ? StatDescriptor(STDIN_FILENO, &st) : stat(path.c_str(), &st)) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

std::string WriteTarget(const std::string& path)
{
    std::string p = path;
    constexpr int kMaxLinks = 40;  // as the system follows them
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(p.c_str(), link.data(), link.size());
        if (n <= 0)
            break;
        link.resize(static_cast<std::size_t>(n));
        p = link.front() == '/' ? link : FolderOf(p) + "/" + link;
    }
    if (!p.empty() && p.back() == '/')
        return p;  // a folder's name: refused when opened
    char* real = realpath(FolderOf(p).c_str(), nullptr);
    if (real == nullptr)
        return p;  // the folder is missing: writing fails with that reason
    const std::string folder = real;
    std::free(real);
    return (folder == "/" ? "" : folder) + "/" + BaseOf(p);
}

namespace {

// A standard stream (its descriptor, −1 for a stream that has none) or the path's file.
FileKey KeyOf(const std::string& path, bool standardStream, int descriptor)
{
    FileKey key;
    struct stat st {};
    bool found = false;
    if (standardStream) {
        found = descriptor >= 0 && StatDescriptor(descriptor, &st) == 0;
        key.target = "<" + std::to_string(descriptor) + ">";  // a stream that is no file: itself
    } else {
        key.target = WriteTarget(path);
        found = stat(key.target.c_str(), &st) == 0;
    }
    if (found) {
        key.identity = FileIdentity{st.st_dev, st.st_ino};
        key.device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    }
    return key;
}

// A file the user cannot write is kept, as the shell's ">" keeps it: replacing it through a
// temporary file would need only the folder's permission and would leave the new file marked
// read-only. The rule: refused when the effective user may not write it (access as that user),
// and also when no write bit is set at all (mode 444): root may write anything, but bash as
// root would then overwrite a file its owner protected, and a read-only results table or PDF
// is most often one the user froze on purpose.
void RefuseReadOnly(const std::string& target, const struct stat& st)
{
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (!noWriteBit && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0)
        return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    if (noWriteBit)
        throw FileError(std::string("文件是只读的（权限 ") + mode + "），不会替换它；请另选文件名，或先改为可写（chmod u+w）");
    throw FileError(std::string("没有写这个文件的权限（权限 ") + mode + "），不会替换它；请另选文件名");
}

}  // namespace

bool IsTerminal(int descriptor)
{
#ifdef __EMSCRIPTEN__
    return NodeIsTerminal(descriptor) != 0;
#else
    return isatty(descriptor) != 0;
#endif
}

FileKey InputKey(const std::string& path, int standardInput)
{
    return KeyOf(path, IsStandardStream(path), standardInput);
}

FileKey OutputKey(const std::string& path, int standardOutput)
{
    return KeyOf(path, path.empty() || IsStandardStream(path), standardOutput);
}

InputStream OpenInput(const std::string& path, std::FILE* standardInput)
{
    if (IsStandardStream(path))
        return InputStream(standardInput, InputCloser{false});
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError("这是一个文件夹，不是文件");
    std::FILE* file = std::fopen(path.c_str(), "rbe");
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
    target_ = WriteTarget(path);
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if ((exists && S_ISDIR(st.st_mode)) || target_.back() == '/')
        throw FileError("这是一个文件夹，不是文件");
    if (exists && S_ISREG(st.st_mode))
        RefuseReadOnly(target_, st);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO: what is written goes to it; there is no file to replace.
        fd_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            Fail(errno);
        return;
    }
    std::string name = TemporaryPattern(target_);
    // Named (for the signal handler) before the file exists, so that no moment leaves it unnamed.
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        Fail(errno);
    temporary_ = name;
    slot_ = KeepTemporary(temporary_);
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    if (fchmod(fd_, mode) != 0) {
        const int error = errno;
        Discard();
        Fail(error);
    }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    ForgetTemporary(slot_);
    slot_ = -1;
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
    ForgetTemporary(slot_);
    slot_ = -1;
}

}  // namespace cases
