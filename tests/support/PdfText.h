// The text of a PDF as poppler's pdftotext reads it, page by page (pdftotext ends each page
// with a form feed).
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testing_support {

inline QString PdfText(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is installed by the set-up";
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(extract.waitForFinished(60000));
    EXPECT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
    return QString::fromUtf8(extract.readAllStandardOutput());
}

// A text without its blanks: pdftotext drops some of the blanks between Chinese characters
// ("第 1 页 共 2 页" may come out as "第1页共2页"), so texts are compared without any.
inline QString Squeezed(QString text)
{
    return text.remove(u' ');
}

// One text per page.
inline QStringList PdfPages(const QString& pdf)
{
    QStringList pages = PdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

}  // namespace testing_support
