// The text of a PDF as poppler's pdftotext reads it, page by page (pdftotext ends each page
// with a form feed).
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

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

namespace testing_support {

// The names of the fonts a PDF embeds, as poppler's pdffonts lists them (subset prefixes such as
// "ABCDEF+" removed).
inline QStringList PdfFonts(const QString& pdf)
{
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    EXPECT_FALSE(pdffonts.isEmpty()) << "pdffonts (poppler-utils) is installed by the set-up";
    QProcess list;
    list.start(pdffonts, {pdf});
    EXPECT_TRUE(list.waitForFinished(60000));
    EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    QStringList names;
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {  // after the header and its rule
        QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty())
            continue;
        if (name.size() > 7 && name[6] == u'+')
            name = name.mid(7);
        names << name;
    }
    return names;
}

// The family this run of the tests is to draw with: the package's own by default, Droid Sans
// Fallback when the run hides WenQuanYi (the second run of the sheet tests sets FONTCONFIG_FILE to
// tests/support/fonts-without-wqy.conf).
inline QString ExpectedFamily()
{
    return qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QStringLiteral("/fonts-without-wqy.conf"))
               ? QStringLiteral("Droid Sans Fallback")
               : QStringLiteral("WenQuanYi Micro Hei");
}

// A family's name as PDF font names write it: without blanks.
inline QString PdfFontName(QString family) { return family.remove(u' '); }

}  // namespace testing_support

namespace testing_support {

// A word of a PDF's text layer where pdftotext -bbox finds it, in points from the page's top left.
struct PdfWord {
    QRectF box;
    QString text;
};
struct PdfWordPage {
    QSizeF size;
    std::vector<PdfWord> words;
};

inline QString Unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

inline std::vector<PdfWordPage> PdfWords(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                              QStringLiteral("-")});
    EXPECT_TRUE(extract.waitForFinished(60000));
    EXPECT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(extract.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWordPage> pages;
    for (const QString& part : html.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch p = page.match(part);
        if (!p.hasMatch())
            continue;
        PdfWordPage& current = pages.emplace_back();
        current.size = QSizeF(p.captured(1).toDouble(), p.captured(2).toDouble());
        for (auto it = word.globalMatch(part, p.capturedEnd()); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            current.words.push_back({QRectF(topLeft, bottomRight), Unescaped(w.captured(5))});
        }
    }
    return pages;
}

// Each word of a sheet's or cover's pages drawn once where it belongs: inside the margins
// (10 mm, 28.3 pt), on no other word, none between the body's end (the foot band of 7 mm above
// the bottom margin: 48.2 pt from the page's foot) and the foot's line, and none above the
// head's first line. Text hidden by the body's clip would lie in those places.
inline void ExpectEveryWordOnceInItsBand(const std::vector<PdfWordPage>& words)
{
    for (std::size_t p = 0; p < words.size(); ++p) {
        const PdfWordPage& page = words[p];
        const qreal bodyBottom = page.size.height() - 48.2;
        qreal footTop = page.size.height();
        qreal headTop = 0;
        for (const PdfWord& word : page.words) {
            if (word.text == QStringLiteral("第") && word.box.top() > bodyBottom)
                footTop = std::min(footTop, word.box.top());
            if (word.text.startsWith(QStringLiteral("计算时间：")))
                headTop = word.box.top();
        }
        for (const PdfWord& word : page.words) {
            EXPECT_FALSE(word.box.top() > bodyBottom - 0.5 && word.box.top() < footTop - 0.5)
                << "page " << p + 1 << ", below the body: " << word.text.toStdString();
            EXPECT_GE(word.box.top(), headTop - 1) << "page " << p + 1 << ", above the head: " << word.text.toStdString();
        }
        const QRectF inside(0, 28.3 - 1, page.size.width(), page.size.height() - 2 * 28.3 + 2);
        for (std::size_t i = 0; i < page.words.size(); ++i) {
            const QRectF a = page.words[i].box;
            EXPECT_TRUE(inside.contains(a)) << "page " << p + 1 << ": " << page.words[i].text.toStdString();
            for (std::size_t j = i + 1; j < page.words.size(); ++j) {
                const QRectF b = page.words[j].box.adjusted(1, 1, -1, -1);
                EXPECT_FALSE(a.intersects(b)) << "page " << p + 1 << ": " << page.words[i].text.toStdString() << " on "
                                              << page.words[j].text.toStdString();
            }
        }
    }

}

}  // namespace testing_support
