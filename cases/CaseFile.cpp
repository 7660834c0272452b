// Reading and writing case files: the file system's part.
#include "cases/CaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "cases/SystemText.h"

namespace cases {

namespace {

using Kind = CaseProblem::Kind;

std::string Reason(const QString& errorString) { return errorString.toStdString(); }

}  // namespace

Case ParseCase(const QByteArray& bytes)
{
    return CaseFromText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray CaseToJson(const Case& c) { return QByteArray::fromStdString(CaseText(c)); }

Case ReadCaseFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        throw CaseProblem(Kind::NotReadable, "这是一个文件夹，不是文件");
    // A FIFO or a device would block the reading (or never end): a case file is a regular file.
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw CaseProblem(Kind::NotReadable, "这不是普通文件（而是管道或设备）");
    if (!file.open(QIODevice::ReadOnly))
        throw CaseProblem(Kind::NotReadable, "无法读取（" + Reason(file.errorString()) + "）");
    // One byte more than allowed tells a file that is too large without reading all of it.
    const QByteArray bytes = file.read(kMaxCaseFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw CaseProblem(Kind::NotReadable, "无法读取（" + Reason(file.errorString()) + "）");
    return ParseCase(bytes);
}

bool WriteFully(QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

void WriteCaseFile(const QString& path, const Case& c)
{
    if (QFileInfo(path).isDir())
        throw CaseProblem(Kind::NotWritten, "这是一个文件夹，不是文件");
    QSaveFile file(path);  // the old file is replaced only by a complete new one
    const QByteArray bytes = CaseToJson(c);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, bytes.constData(), bytes.size())
        || !file.commit()) {
        // The system's own reason where it told one (a full disk, a file size limit), in Chinese.
        const int error = errno;
        throw CaseProblem(Kind::NotWritten, error != 0 ? SystemReason(error) : Reason(file.errorString()));
    }
}

QString OpenFailedMessage(const QString& path, const CaseProblem& problem)
{
    return QStringLiteral("无法打开算例文件“%1”：%2。").arg(QFileInfo(path).fileName(), QString::fromStdString(problem.what()));
}

QString SaveFailedMessage(const QString& path, const CaseProblem& problem)
{
    return QStringLiteral("无法保存算例文件“%1”：%2。").arg(QFileInfo(path).fileName(), QString::fromStdString(problem.what()));
}

}  // namespace cases
