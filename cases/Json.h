// A JSON reader and the string literal of its writer, without Qt, for case files. It accepts
// and refuses what the Qt 6.4 JSON reader (QJsonDocument::fromJson) accepts and refuses, with
// the same kind of problem at the same place, so that a case file reads the same in every
// build of the program, the ones without Qt included:
// - the document is one object or one array; one UTF-8 byte-order mark before it is skipped;
// - a backslash before any other character than the JSON escapes stands for that character;
//   "\uXXXX" escapes are UTF-16 units, so a surrogate pair is one character and an unpaired
//   surrogate stays in the text (as its three-byte form, which no UTF-8 reader accepts);
// - raw control characters in strings pass; bytes that are not UTF-8 do not; a byte-order mark
//   that starts a string written without escapes is dropped from its text;
// - numbers follow JSON's grammar loosely ("1.", ".5" and "-.5" pass, "01" is a 0 and then
//   something that is no separator); the value is the decimal text rounded to the nearest
//   double; one that overflows a double, or a non-zero one that underflows to 0, is refused;
//   "-0" is an integer and so +0;
// - at most 1024 objects and arrays inside each other;
// - a key given twice in one object is kept twice here (Value::Find gives the last, as Qt does).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cases::json {

struct Member;

struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    // UTF-8 (an unpaired surrogate as its three bytes); a string written without escapes loses
    // a byte-order mark at its start, as in Qt's reader, one written with them keeps it.
    std::string text;
    std::vector<Value> items;      // of an array
    std::vector<Member> members;   // of an object, in the order of the text, a key given twice twice

    bool IsNull() const { return type == Type::Null; }
    bool IsBool() const { return type == Type::Bool; }
    bool IsNumber() const { return type == Type::Number; }
    bool IsString() const { return type == Type::String; }
    bool IsArray() const { return type == Type::Array; }
    bool IsObject() const { return type == Type::Object; }

    // The value of an object's key, the last one when the key is given more than once; null
    // when the key is not there or this is no object.
    const Value* Find(std::string_view key) const;
};

struct Member {
    std::string key;   // as written, escapes decoded: what Value::Find compares
    std::string name;  // the key as a text: as `key`, without a byte-order mark that starts a key written without escapes
    Value value;
};

// The problems of a text that is no JSON document, in the order (and with the numbers) of
// QJsonParseError::ParseError.
enum class Error {
    None,
    UnterminatedObject,
    MissingNameSeparator,
    UnterminatedArray,
    MissingValueSeparator,
    IllegalValue,
    TerminationByNumber,
    IllegalNumber,
    IllegalEscapeSequence,
    IllegalUTF8String,
    UnterminatedString,
    MissingObject,
    DeepNesting,
    DocumentTooLarge,
    GarbageAtEnd,
};

struct Document {
    Value root;                 // an object or an array; null when there is an error
    Error error = Error::None;
    // Where the reader stopped, in bytes from the start of the text (it may be one past its
    // end, after a string that is not closed); 0 when there is no error.
    std::size_t offset = 0;
};

Document Parse(std::string_view text);

// A text as a JSON string literal, quotes included, as Qt's writer gives it: '"', '\\' and the
// control characters below U+0020 escaped (\b \f \n \r \t, the others as \u00xx), everything
// else as UTF-8 ("/" and U+007F as they are); each byte that is not part of valid UTF-8 becomes
// U+FFFD, and a byte-order mark at the start of the text is left out.
std::string StringLiteral(std::string_view text);

}  // namespace cases::json
