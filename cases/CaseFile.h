// Case files (.svcase) on disk, and the window's messages about them. Their content is read and
// written by cases/CaseText.h, which needs no Qt.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

#include "cases/CaseText.h"

namespace cases {

// CaseFromText and CaseText on Qt's byte arrays.
Case ParseCase(const QByteArray& bytes);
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
