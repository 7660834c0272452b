// Reading and writing case files with Qt's JSON classes.
#include "cases/CaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>
#include <vector>

namespace cases {

namespace {

using Kind = CaseProblem::Kind;

std::string Quoted(const QString& key) { return "“" + key.toStdString() + "”"; }

// Keys of an object that the allowed list does not hold, all named in one problem.
template <typename Allowed>
void RefuseUnknownKeys(const QJsonObject& object, const Allowed& allowed, const std::string& where)
{
    std::string unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const auto& key : allowed)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            unknown += (unknown.empty() ? "" : "、") + Quoted(it.key());
    }
    if (!unknown.empty())
        throw CaseProblem(Kind::UnknownKey, where + "有未知的键：" + unknown);
}

std::string TextValue(const QJsonObject& object, const QString& key, const std::string& where)
{
    const QJsonValue v = object.value(key);
    if (v.isNull() || v.isUndefined())
        return {};
    if (!v.isString())
        throw CaseProblem(Kind::WrongType, where + Quoted(key) + "的值应为文本（用引号括起），不能是"
                                               + (v.isDouble() ? "数字" : v.isBool() ? "true/false" : "数组或对象"));
    return v.toString().toStdString();
}

int SelectionValue(int selection, const QJsonValue& v)
{
    const SelectionKey& s = kSelections[selection];
    if (v.isNull())
        return -1;
    if (v.isString()) {
        const std::string text = v.toString().toStdString();
        const std::optional<int> index = SelectionFromText(selection, text);
        if (!index)
            throw NotAnItem(selection, text);
        return *index;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d != std::floor(d) || d < 0 || d >= s.itemCount)
            throw CaseProblem(Kind::IndexOutOfRange, "“" + std::string(s.key) + "”的序号 "
                                                          + QString::number(d, 'g', 17).toStdString()
                                                          + " 超出范围（0–" + std::to_string(s.itemCount - 1) + "）");
        return static_cast<int>(d);
    }
    throw CaseProblem(Kind::WrongType, "“" + std::string(s.key) + "”的值应为列表项的序号、名称或 null");
}

// The object under a top-level key ("selections", "fields"), empty when left out or null,
// holding none but the keys of its table.
template <typename Table>
QJsonObject Section(const QJsonObject& top, const Table& table, const char* name)
{
    const QJsonValue v = top.value(QLatin1String(name));
    if (!v.isUndefined() && !v.isNull() && !v.isObject())
        throw CaseProblem(Kind::WrongType, Quoted(QLatin1String(name)) + "的值应为对象（{…}）");
    const QJsonObject object = v.toObject();
    std::vector<const char*> keys;
    for (const auto& entry : table)
        keys.push_back(entry.key);
    RefuseUnknownKeys(object, keys, Quoted(QLatin1String(name)) + "中");
    return object;
}

// A string as a JSON literal, quotes and escapes included; non-ASCII text stays UTF-8.
QByteArray JsonString(const std::string& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);  // without the brackets
}

std::string Reason(const QString& errorString) { return errorString.toStdString(); }

}  // namespace

Case ParseCase(const QByteArray& input)
{
    if (input.size() > kMaxCaseFileBytes)
        throw CaseProblem(Kind::TooLarge, "文件大于 1 MiB，不是算例文件");
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(bytes);
        if (decoder.hasError())
            throw CaseProblem(Kind::NotUtf8, "文件不是 UTF-8 编码的文本");
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const int line = static_cast<int>(bytes.left(parseError.offset).count('\n')) + 1;
        throw CaseProblem(Kind::NotJson, "文件不是有效的 JSON（第 " + std::to_string(line) + " 行："
                                             + Reason(parseError.errorString()) + "）");
    }
    if (!document.isObject())
        throw CaseProblem(Kind::NotJson, "文件的内容不是一个 JSON 对象（{…}）");
    const QJsonObject top = document.object();

    const QJsonValue format = top.value(QStringLiteral("format"));
    if (!format.isString() || format.toString() != QLatin1String(kCaseFormat))
        throw CaseProblem(Kind::NotACase, std::string("不是安全阀算例文件（缺少 \"format\": \"") + kCaseFormat + "\"）");
    const QJsonValue version = top.value(QStringLiteral("version"));
    const double v = version.toDouble(0);
    if (!version.isDouble() || v != std::floor(v) || v < 1)
        throw CaseProblem(Kind::BadVersion, "“version”应为格式版本号（整数 " + std::to_string(kCaseFormatVersion) + "）");
    if (v > kCaseFormatVersion)
        throw CaseProblem(Kind::NewerVersion, "文件格式版本为 " + QString::number(v, 'g', 17).toStdString()
                                                  + "，本程序只能读取版本 " + std::to_string(kCaseFormatVersion)
                                                  + "；请使用较新版本的程序打开");

    static const std::array<const char*, 8> topKeys = {"format", "version", "project", "tag", "note",
                                                       kDrainageCreditKey, "selections", "fields"};
    RefuseUnknownKeys(top, topKeys, "文件");

    Case c;
    c.project = TextValue(top, QStringLiteral("project"), "");
    c.tag = TextValue(top, QStringLiteral("tag"), "");
    c.note = TextValue(top, QStringLiteral("note"), "");
    const QJsonValue credit = top.value(QLatin1String(kDrainageCreditKey));
    if (!credit.isUndefined() && !credit.isNull() && !credit.isBool())
        throw CaseProblem(Kind::WrongType, Quoted(QLatin1String(kDrainageCreditKey)) + "的值应为 true 或 false");
    c.drainageCredit = credit.toBool(false);

    const QJsonObject selections = Section(top, kSelections, "selections");
    for (int i = 0; i < kSelectionCount; ++i) {
        const QJsonValue value = selections.value(QLatin1String(kSelections[i].key));
        if (!value.isUndefined())
            c.selections[i] = SelectionValue(i, value);
    }
    const QJsonObject fields = Section(top, kFields, "fields");
    for (int i = 0; i < kFieldCount; ++i) {
        const QString key = QLatin1String(kFields[i].key);
        if (fields.contains(key))
            c.fields[i] = TextValue(fields, key, "“fields”中");
    }
    return c;
}

QByteArray CaseToJson(const Case& c)
{
    const Case r = c.Resolved();
    QByteArray out;
    out += "{\n";
    out += "  \"format\": " + JsonString(kCaseFormat) + ",\n";
    out += "  \"version\": " + QByteArray::number(kCaseFormatVersion) + ",\n";
    out += "  \"project\": " + JsonString(r.project) + ",\n";
    out += "  \"tag\": " + JsonString(r.tag) + ",\n";
    out += "  \"note\": " + JsonString(r.note) + ",\n";
    if (r.drainageCredit)
        out += "  \"" + QByteArray(kDrainageCreditKey) + "\": true,\n";
    out += "  \"selections\": {\n";
    for (int i = 0; i < kSelectionCount; ++i) {
        const int index = r.Selection(i);
        out += "    \"" + QByteArray(kSelections[i].key) + "\": "
               + (index < 0 ? QByteArray("null") : JsonString(kSelections[i].items[index]))
               + (i + 1 < kSelectionCount ? ",\n" : "\n");
    }
    out += "  },\n";
    out += "  \"fields\": {\n";
    for (int i = 0; i < kFieldCount; ++i)
        out += "    \"" + QByteArray(kFields[i].key) + "\": " + JsonString(r.Field(i))
               + (i + 1 < kFieldCount ? ",\n" : "\n");
    out += "  }\n";
    out += "}\n";
    return out;
}

Case ReadCaseFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        throw CaseProblem(Kind::NotReadable, "这是一个文件夹，不是文件");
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, bytes.constData(), bytes.size())
        || !file.commit())
        throw CaseProblem(Kind::NotWritten, Reason(file.errorString()));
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
