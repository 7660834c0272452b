// Case files (.svcase): UTF-8 JSON, one key per line in a fixed order, so that they read well
// and diff well under version control. A file is read and checked whole before anything uses it.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

#include "cases/Case.h"

namespace cases {

inline constexpr const char* kCaseFormat = "safety-valve-case";
inline constexpr int kCaseFormatVersion = 1;
inline constexpr qint64 kMaxCaseFileBytes = 1024 * 1024;
inline constexpr const char* kCaseFileSuffix = "svcase";

// The case a file's bytes hold. Throws CaseProblem (every kind but NotReadable and NotWritten).
Case ParseCase(const QByteArray& bytes);

// Every key, the keys in the order of kSelections / kFields, one per line; a selection with an
// item is written as its caption, without one as null. "drainage_credit" only when set, so that
// a file without it stays readable by a program that does not know the key.
QByteArray CaseToJson(const Case& c);

// Reads and checks a whole case file. Throws CaseProblem; its text is the problem alone.
Case ReadCaseFile(const QString& path);

// Writes a case file atomically: the old file stays as it was when writing fails.
// Throws CaseProblem (NotWritten) with the system's reason.
void WriteCaseFile(const QString& path, const Case& c);

// Writes all the bytes to a file opened Unbuffered, so that a short write (a full disk, a file
// size limit) is seen at once and its reason read, rather than lost in a buffer that a later
// flush truncates without a word. False when not all was written; the file's errorString says why.
bool WriteFully(QFileDevice& file, const char* data, qint64 size);

// The messages the window shows for a problem with a file, naming the file:
// "无法打开算例文件“a.svcase”：…" and "无法保存算例文件“a.svcase”：…".
QString OpenFailedMessage(const QString& path, const CaseProblem& problem);
QString SaveFailedMessage(const QString& path, const CaseProblem& problem);

}  // namespace cases
