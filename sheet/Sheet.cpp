// The calculation sheet in Qt's types: the document (sheet/doc) converted both ways, its
// clipboard data, and its bytes for the plant PDF's spool.
#include "sheet/Sheet.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <optional>
#include <stdexcept>

namespace sheet {

namespace {

// Both conversions go through UTF-8: fromStdString decodes it and toStdString encodes it, so
// Chinese text passes through unchanged.
QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList QTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& t : texts)
        list << Q(t);
    return list;
}

std::vector<std::string> StdTexts(const QStringList& texts)
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts)
        list.push_back(t.toStdString());
    return list;
}

// The reverse of SectionOf, field for field. A field added to Section has to be added in both, and
// in the stream's Write and Read below, or it is lost on one of the routes.
doc::Section DocSection(const Section& s)
{
    doc::Section d;
    d.heading = s.heading.toStdString();
    d.header = StdTexts(s.header);
    d.rows.reserve(s.rows.size());
    for (const QStringList& row : s.rows)
        d.rows.push_back(StdTexts(row));
    d.notes = StdTexts(s.notes);
    d.emphasised = s.emphasised;
    d.across = s.across;
    d.widths.assign(s.widths.begin(), s.widths.end());
    return d;
}

// The parts are read as local time, since a CalculationTime carries no zone. An unknown time
// becomes a null QDateTime, not some default date.
QDateTime DateTimeOf(const doc::CalculationTime& when)
{
    if (!when.Known())
        return {};
    return QDateTime(QDate(when.year, when.month, when.day), QTime(when.hour, when.minute, when.second, when.millisecond));
}

}  // namespace

Section SectionOf(const doc::Section& d)
{
    Section s;
    s.heading = Q(d.heading);
    s.header = QTexts(d.header);
    s.rows.reserve(d.rows.size());
    for (const std::vector<std::string>& row : d.rows)
        s.rows.push_back(QTexts(row));
    s.notes = QTexts(d.notes);
    s.emphasised = d.emphasised;
    s.across = d.across;
    s.widths = ::QList<int>(d.widths.begin(), d.widths.end());
    return s;
}

// Takes the date and clock parts as `when` shows them in its own zone and drops the zone. An
// invalid time gives a default CalculationTime.
doc::CalculationTime CalculationTimeOf(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    const QDate date = when.date();
    const QTime time = when.time();
    // Filled by position, from the year down to the millisecond; the parts are all plain numbers,
    // so a swapped pair would still compile.
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

Sheet SheetOfDocument(const doc::Document& d)
{
    Sheet sheet;
    sheet.project = Q(d.project);
    sheet.tag = Q(d.tag);
    sheet.note = Q(d.note);
    sheet.docNo = Q(d.docNo);
    sheet.revision = Q(d.revision);
    sheet.when = DateTimeOf(d.when);
    // The pressures and the verdict are calc types that both forms share, so they are copied as
    // they are; only texts, times and sections need converting.
    sheet.pressures = d.pressures;
    sheet.invalid = QTexts(d.invalid);
    sheet.verdict = d.verdict;
    sheet.sections.reserve(d.sections.size());
    for (const doc::Section& s : d.sections)
        sheet.sections.push_back(SectionOf(s));
    sheet.notes = QTexts(d.notes);
    return sheet;
}

// PlainText and Html render through this conversion, so a field left out here would disappear from
// the clipboard and the printed pages, though the Sheet still holds it.
doc::Document DocumentOfSheet(const Sheet& sheet)
{
    doc::Document d;
    d.project = sheet.project.toStdString();
    d.tag = sheet.tag.toStdString();
    d.note = sheet.note.toStdString();
    d.docNo = sheet.docNo.toStdString();
    d.revision = sheet.revision.toStdString();
    d.when = CalculationTimeOf(sheet.when);
    d.pressures = sheet.pressures;
    d.invalid = StdTexts(sheet.invalid);
    d.verdict = sheet.verdict;
    d.sections.reserve(sheet.sections.size());
    for (const Section& s : sheet.sections)
        d.sections.push_back(DocSection(s));
    d.notes = StdTexts(sheet.notes);
    return d;
}

QString StatusLine(const Sheet& sheet) { return Q(doc::StatusLine(sheet.verdict)); }

Section SignatureSection() { return SectionOf(doc::SignatureSection()); }

QString IdentityText(const QString& text) { return Q(doc::IdentityText(text.toStdString())); }

std::array<QString, 4> HeadIdentityTexts(const Sheet& sheet)
{
    // Only the four identity fields are filled, which spares a page head the conversion of every
    // section.
    doc::Document identity;
    identity.project = sheet.project.toStdString();
    identity.tag = sheet.tag.toStdString();
    identity.docNo = sheet.docNo.toStdString();
    identity.revision = sheet.revision.toStdString();
    const std::array<std::string, 4> texts = doc::HeadIdentityTexts(identity);
    // The order matters to callers: HeadLeft in SheetPages.cpp pairs these with its captions by
    // index, as project, tag, document number, revision.
    return {Q(texts[0]), Q(texts[1]), Q(texts[2]), Q(texts[3])};
}

QString TitleOf(const Sheet& sheet) { return Q(doc::TitleOf(sheet.tag.toStdString())); }

QString ProgramLine() { return Q(doc::ProgramLine()); }

// The reference points into the `sections` vector, so it holds only until a section is added or
// removed. Fill one section before adding the next.
Section& Sheet::AddSection(const QString& heading, const QStringList& header)
{
    Section& s = sections.emplace_back();
    s.heading = heading;
    s.header = header;
    return s;
}

// Compares the whole heading exactly and returns the first match. The pointer stops being valid
// once `sections` grows or shrinks.
const Section* Sheet::Find(const QString& heading) const
{
    for (const Section& s : sections)
        if (s.heading == heading)
            return &s;
    return nullptr;
}

QString Sheet::PlainText() const { return Q(doc::PlainText(DocumentOfSheet(*this))); }

QString Sheet::Html(bool paged) const { return Q(doc::Html(DocumentOfSheet(*this), paged)); }

FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid)
{
    const doc::FrontTexts f = doc::FrontOf(r, cross, valve, invalid);
    // Filled by position in the order FrontTexts declares its members. Nearly all are QStrings, so
    // a member inserted or moved there must be moved here too; the compiler would not notice two
    // texts swapped.
    return {Q(f.pset),       Q(f.pz),         Q(f.design), Q(f.required), Q(f.governing), Q(f.suggested),
            Q(f.suggestion), f.lowLift,        Q(f.valve),  Q(f.valveVerdict)};
}

namespace {

// Writer and reader both set this, so that QString, QDateTime and QList are encoded alike on both
// sides whatever the Qt library's default stream version is.
constexpr QDataStream::Version kBytesVersion = QDataStream::Qt_6_0;

// Writes a flag and a number even when there is no value, so the reader takes the same two items
// each time. A missing value goes out as false, 0.0 and a real zero as true, 0.0, which keeps them
// apart.
void Write(QDataStream& out, const std::optional<double>& value)
{
    out << value.has_value() << value.value_or(0.0);
}

void Read(QDataStream& in, std::optional<double>& value)
{
    bool known = false;
    double v = 0;
    in >> known >> v;
    value = known ? std::optional<double>(v) : std::nullopt;
}

// The row count goes before the rows because the reader has no other way to tell where they end.
// Counts and `across` are cast to fixed-width types, so the bytes do not depend on the platform's
// size_t or int.
void Write(QDataStream& out, const Section& s)
{
    out << s.heading << s.header << static_cast<quint32>(s.rows.size());
    for (const QStringList& row : s.rows)
        out << row;
    out << s.notes << s.emphasised << static_cast<qint32>(s.across) << s.widths;
}

// Must take the items in exactly the order and widths the Section Write puts them out; the stream
// has no field names or markers to recover by.
void Read(QDataStream& in, Section& s)
{
    quint32 rows = 0;
    in >> s.heading >> s.header >> rows;
    s.rows.resize(rows);
    for (QStringList& row : s.rows)
        in >> row;
    qint32 across = 1;
    in >> s.notes >> s.emphasised >> across >> s.widths;
    s.across = across;
}

}  // namespace

// The order of the writes is the whole format: SheetFromBytes repeats it item by item. A new Sheet
// field needs a line at the same place in both.
QByteArray SheetBytes(const Sheet& sheet)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kBytesVersion);
    out << sheet.project << sheet.tag << sheet.note << sheet.docNo << sheet.revision << sheet.when;
    Write(out, sheet.pressures.pz);
    Write(out, sheet.pressures.relief);
    out << sheet.pressures.steam << sheet.invalid << static_cast<qint32>(sheet.verdict.status)
        << static_cast<quint32>(sheet.verdict.reasons.size());
    // Reasons are std::string in the verdict and go out as raw bytes, so they come back byte for
    // byte without passing through QString.
    for (const std::string& reason : sheet.verdict.reasons)
        out << QByteArray::fromStdString(reason);
    out << static_cast<quint32>(sheet.sections.size());
    for (const Section& s : sheet.sections)
        Write(out, s);
    out << sheet.notes;
    return bytes;
}

// Reads everything first and judges once at the end: a failed QDataStream stays failed, so a
// single status check covers all the reads before it. Throws std::runtime_error instead of
// returning a partly filled sheet.
Sheet SheetFromBytes(const QByteArray& bytes)
{
    Sheet sheet;
    QDataStream in(bytes);
    in.setVersion(kBytesVersion);
    in >> sheet.project >> sheet.tag >> sheet.note >> sheet.docNo >> sheet.revision >> sheet.when;
    Read(in, sheet.pressures.pz);
    Read(in, sheet.pressures.relief);
    qint32 status = 0;
    quint32 count = 0;
    in >> sheet.pressures.steam >> sheet.invalid >> status >> count;
    // The number is cast before its range is known; the check at the end rejects one out of range
    // before the sheet reaches a caller.
    sheet.verdict.status = static_cast<calc::CaseStatus>(status);
    // The status test ends the loop at the first failed read. Without it, a damaged count could
    // append up to four billion empty reasons.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray reason;
        in >> reason;
        sheet.verdict.reasons.push_back(reason.toStdString());
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        Read(in, sheet.sections.emplace_back());
    in >> sheet.notes;
    // atEnd catches the opposite of a short read: bytes left over mean that writer and reader
    // disagree about the format, even if every read succeeded.
    if (in.status() != QDataStream::Ok || !in.atEnd() || status < 0 || status >= calc::kCaseStatusCount)
        throw std::runtime_error("sheet bytes cut short or malformed");
    return sheet;
}

// The caller owns the returned object, unless it hands it on to something that takes ownership, as
// QClipboard::setMimeData does.
QMimeData* Sheet::MimeData() const
{
    auto* data = new QMimeData;
    data->setText(PlainText());
    // Html() is called unpaged, so the project, tag and time stay in the document's own head;
    // pasted text has no page head to show them.
    data->setHtml(Html());
    return data;
}

// The time passes through CalculationTime and back, so the sheet's `when` keeps its milliseconds
// but comes out as local time.
Sheet SheetOfResult(const cases::Case& c, const cases::CaseReport& result, const QDateTime& when)
{
    return SheetOfDocument(doc::DocumentOf(c, result, CalculationTimeOf(when)));
}

}  // namespace sheet
