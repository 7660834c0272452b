// Reading and writing case files with Qt's JSON classes.
#include "cases/CaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "cases/JsonTextCheck.h"
#include "cases/SystemText.h"

namespace cases {

namespace {

using Kind = CaseProblem::Kind;

std::string Quoted(const QString& key) { return "“" + Printable(key.toStdString(), 80) + "”"; }

// How many unknown keys a message names; the rest are counted.
constexpr int kUnknownKeysNamed = 10;

// The keys of each object in file order, as the text walk found them.
using KeyOrder = std::map<std::string, std::vector<std::string>>;

const std::vector<std::string>& KeysUnder(const KeyOrder& order, const char* key)
{
    static const std::vector<std::string> none;
    const auto it = order.find(key);
    return it == order.end() ? none : it->second;
}

// Keys of an object that the allowed list does not hold, named in one problem in the order the
// file gives them (the first few, and how many more, so that the message stays short whatever
// the file holds). `order` is the object's keys in file order.
template <typename Allowed>
void RefuseUnknownKeys(const QJsonObject& object, const Allowed& allowed, const std::string& where,
                       const std::vector<std::string>& order)
{
    const auto isKnown = [&allowed](const std::string& key) {
        return std::any_of(std::begin(allowed), std::end(allowed), [&key](const char* k) { return key == k; });
    };
    qsizetype count = 0;
    for (auto it = object.begin(); it != object.end(); ++it)
        count += isKnown(it.key().toStdString()) ? 0 : 1;
    std::string unknown;
    qsizetype named = 0;
    std::vector<std::string> keys = order;
    if (keys.empty())  // the text walk saw none: the reader's order, sorted
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key().toStdString());
    for (const std::string& key : keys) {
        if (named == kUnknownKeysNamed)
            break;
        if (!isKnown(key)) {
            unknown += (unknown.empty() ? "" : "、") + Quoted(QString::fromStdString(key));
            ++named;
        }
    }
    if (count > kUnknownKeysNamed)
        unknown += "…，另有 " + QLocale(QLocale::English).toString(count - kUnknownKeysNamed).toStdString() + " 个";
    if (count > 0)
        throw CaseProblem(Kind::UnknownKey, where + "有未知的键：" + unknown);
}

// The JSON reader's problems, in Chinese.
std::string JsonProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject: return "对象没有结束（缺少 } 或逗号）";
    case QJsonParseError::MissingNameSeparator: return "键后面缺少冒号";
    case QJsonParseError::UnterminatedArray: return "数组没有结束（缺少 ] 或逗号）";
    case QJsonParseError::MissingValueSeparator: return "缺少逗号";
    case QJsonParseError::IllegalValue: return "无效的值";
    case QJsonParseError::TerminationByNumber: return "文件在数字中结束";
    case QJsonParseError::IllegalNumber: return "无效的数字";
    case QJsonParseError::IllegalEscapeSequence: return "无效的转义序列";
    case QJsonParseError::IllegalUTF8String: return "文本中有无效的 UTF-8";
    case QJsonParseError::UnterminatedString: return "文本没有结束（缺少右引号）";
    case QJsonParseError::MissingObject: return "逗号后面缺少键（或多了一个逗号）";
    case QJsonParseError::DeepNesting: return "嵌套过深";
    case QJsonParseError::DocumentTooLarge: return "文件过大";
    case QJsonParseError::GarbageAtEnd: return "文件结尾处有多余的内容";
    case QJsonParseError::NoError: break;
    }
    return "无效的 JSON";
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
QJsonObject Section(const QJsonObject& top, const Table& table, const char* name, const KeyOrder& order)
{
    const QJsonValue v = top.value(QLatin1String(name));
    if (!v.isUndefined() && !v.isNull() && !v.isObject())
        throw CaseProblem(Kind::WrongType, Quoted(QLatin1String(name)) + "的值应为对象（{…}）");
    const QJsonObject object = v.toObject();
    std::vector<const char*> keys;
    for (const auto& entry : table)
        keys.push_back(entry.key);
    RefuseUnknownKeys(object, keys, Quoted(QLatin1String(name)) + "中", KeysUnder(order, name));
    return object;
}

// A case option: true or false, absent or null for false.
bool FlagValue(const QJsonObject& top, const char* key)
{
    const QJsonValue v = top.value(QLatin1String(key));
    if (!v.isUndefined() && !v.isNull() && !v.isBool())
        throw CaseProblem(Kind::WrongType, Quoted(QLatin1String(key)) + "的值应为 true 或 false");
    return v.toBool(false);
}

// A string as a JSON literal, quotes and escapes included; non-ASCII text stays UTF-8.
QByteArray JsonString(const std::string& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);  // without the brackets
}

// The optional "valve" object: texts under its keys, none but those, a type and a letter that
// are ones. The other texts are kept as typed, even when the batch would refuse them: the
// dialog says what is wrong with them.
ValveTexts ValveOf(const QJsonObject& top, const KeyOrder& order)
{
    const QJsonValue v = top.value(QLatin1String(kValveKey));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        throw CaseProblem(Kind::WrongType, Quoted(QLatin1String(kValveKey)) + "的值应为对象（{…}）");
    const QJsonObject object = v.toObject();
    const std::string where = Quoted(QLatin1String(kValveKey)) + "中";
    RefuseUnknownKeys(object, kValveKeys, where, KeysUnder(order, kValveKey));
    ValveTexts valve;
    for (int i = 0; i < static_cast<int>(kValveKeys.size()); ++i)
        ValveText(valve, i) = TextValue(object, QLatin1String(kValveKeys[i]), where);
    if (const auto problem = ValveFormProblem(valve))
        throw CaseProblem(Kind::InvalidValve, ValveKeyProblem(*problem));
    return valve;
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
                                             + JsonProblem(parseError.error) + "）");
    }
    if (!document.isObject())
        throw CaseProblem(Kind::NotJson, "文件的内容不是一个 JSON 对象（{…}）");
    const JsonTextProblem text = CheckJsonText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (text.kind == JsonTextProblem::Kind::DuplicateKey)
        throw CaseProblem(Kind::DuplicateKey, text.message);
    if (text.kind == JsonTextProblem::Kind::InvalidText)
        throw CaseProblem(Kind::InvalidText, text.message);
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

    static const std::array<const char*, 13> topKeys = {"format", "version", "project", "tag", "note",
                                                       kDetailKeys[0], kDetailKeys[1], kDetailKeys[2],
                                                       kDrainageCreditKey, kWaterKey, kValveKey, "selections", "fields"};
    RefuseUnknownKeys(top, topKeys, "文件", KeysUnder(text.keys, ""));

    Case c;
    c.project = TextValue(top, QStringLiteral("project"), "");
    c.tag = TextValue(top, QStringLiteral("tag"), "");
    c.note = TextValue(top, QStringLiteral("note"), "");
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        DetailText(c, i) = TextValue(top, QLatin1String(kDetailKeys[i]), "");
    if (const auto problem = DesignPressureProblem(c.designPressure))
        throw CaseProblem(Kind::InvalidNumber, Quoted(QLatin1String(kDetailKeys[kDesignPressureDetail])) + "的值" + *problem);
    c.drainageCredit = FlagValue(top, kDrainageCreditKey);
    c.water = FlagValue(top, kWaterKey);
    c.valve = ValveOf(top, text.keys);

    const QJsonObject selections = Section(top, kSelections, "selections", text.keys);
    for (int i = 0; i < kSelectionCount; ++i) {
        const QJsonValue value = selections.value(QLatin1String(kSelections[i].key));
        if (!value.isUndefined())
            c.selections[i] = SelectionValue(i, value);
    }
    const QJsonObject fields = Section(top, kFields, "fields", text.keys);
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
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        if (!DetailText(r, i).empty())
            out += "  \"" + QByteArray(kDetailKeys[i]) + "\": " + JsonString(DetailText(r, i)) + ",\n";
    if (r.drainageCredit)
        out += "  \"" + QByteArray(kDrainageCreditKey) + "\": true,\n";
    if (r.water)
        out += "  \"" + QByteArray(kWaterKey) + "\": true,\n";
    if (!r.valve.Empty()) {
        out += "  \"" + QByteArray(kValveKey) + "\": {\n";
        // Kb only when given, so that a valve without it is written as before and opens in the
        // versions that knew no Kb.
        const int keys = static_cast<int>(kValveKeys.size()) - (r.valve.kb.empty() ? 1 : 0);
        for (int i = 0; i < keys; ++i)
            out += "    \"" + QByteArray(kValveKeys[i]) + "\": " + JsonString(ValveText(r.valve, i))
                   + (i + 1 < keys ? ",\n" : "\n");
        out += "  },\n";
    }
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
