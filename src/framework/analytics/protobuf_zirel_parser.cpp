/*
 * Flattens a protobuf message into the map of names and texts that loggers receive, through
 * reflection, so that a message type needs no code of its own. ToStringMap walks the top-level
 * fields in number order and asks ParseField for the text of each. Lists, maps and nested messages
 * become one JSON text, built by helpers that call ParseField again for what they hold. Its three
 * flags say whether defaults are skipped, whether a text is quoted as its type needs, and whether
 * quotes are forced.
 */
#include "framework/analytics/protobuf_zirel_parser.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/struct.pb.h>
#include <google/protobuf/timestamp.pb.h>
#include <google/protobuf/util/time_util.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/format.h"
#include "base/json.h"

namespace karvex::analytics {
namespace {

using google::protobuf::EnumValueDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

/// Stands for the index of a field that is not repeated.
constexpr int Singular = -1;

/// One value as the accessors reach it: a whole field of a message (a list or map field as a whole), or one element
/// of a list field.
struct FieldValue {
    // Both members are references, so the message and the descriptor must outlive this view of
    // them.
    const CatalogMessage& message;
    const FieldDescriptor& field;
    int index = Singular;

    bool IsWhole() const { return index == Singular; }
    // Protobuf reports a map field as repeated too, so maps have to be excluded here. A single
    // element, with its index set, is neither list nor map and is handled by its type.
    bool IsList() const { return IsWhole() && field.is_repeated() && !field.is_map(); }
    bool IsMap() const { return IsWhole() && field.is_map(); }
    const Reflection& reflection() const { return *message.GetReflection(); }

    template <class SingularRead, class RepeatedRead>
    auto Read(SingularRead singular, RepeatedRead repeated) const {
        // The caller passes the matching pair of getters, and the index decides which one runs:
        // the singular getter takes no index, the repeated one needs it.
        return IsWhole() ? (reflection().*singular)(message, &field) : (reflection().*repeated)(message, &field, index);
    }
};

// Declared ahead because ParseField and the helpers for lists, maps and messages call one another.
std::optional<std::string> ParseField(const FieldValue& value, bool ignoreDefaultValues, bool addValueQuotes,
                                      bool forceAddQuotes);
std::string ParseMessage(const CatalogMessage& message);

std::vector<const FieldDescriptor*> FieldsInNumberOrder(const google::protobuf::Descriptor& descriptor) {
    std::vector<const FieldDescriptor*> fields;
    for (int i = 0; i < descriptor.field_count(); ++i) fields.push_back(descriptor.field(i));
    // The descriptor lists fields as they are declared, so fields declared with numbers 3, 1, 2
    // are sorted to 1, 2, 3. Moving a declaration then leaves the output order alone.
    std::ranges::sort(fields, {}, &FieldDescriptor::number);
    return fields;
}

bool IsTimestamp(const FieldDescriptor& field) {
    // Compared by full name and not by descriptor address, so that a timestamp type from another
    // descriptor pool is recognised too.
    return field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE &&
           field.message_type()->full_name() == google::protobuf::Timestamp::descriptor()->full_name();
}

template <class Floating>
bool IsNotFinite(Floating number) {
    return !std::isfinite(number);
}

// A nested message that was never set is absent rather than at a default.
bool IsAbsent(const FieldValue& value) {
    // HasField may not be asked about a repeated field, and a list element exists by having an
    // index, so both are ruled out before the call.
    return value.IsWhole() && !value.field.is_repeated() &&
           value.field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE &&
           !value.reflection().HasField(value.message, &value.field);
}

bool IsDefaultValue(const FieldValue& value) {
    if (value.IsList() || value.IsMap()) return value.reflection().FieldSize(value.message, &value.field) == 0;
    // Default means the zero, false or empty value of the type. Whether the sender set it
    // explicitly is not asked, so a number set to 0 counts as default.
    switch (value.field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_ENUM:
            return value.Read(&Reflection::GetEnumValue, &Reflection::GetRepeatedEnumValue) == 0;
        case FieldDescriptor::CPPTYPE_BOOL: return !value.Read(&Reflection::GetBool, &Reflection::GetRepeatedBool);
        case FieldDescriptor::CPPTYPE_INT32:
            return value.Read(&Reflection::GetInt32, &Reflection::GetRepeatedInt32) == 0;
        case FieldDescriptor::CPPTYPE_INT64:
            return value.Read(&Reflection::GetInt64, &Reflection::GetRepeatedInt64) == 0;
        case FieldDescriptor::CPPTYPE_UINT32:
            return value.Read(&Reflection::GetUInt32, &Reflection::GetRepeatedUInt32) == 0;
        case FieldDescriptor::CPPTYPE_UINT64:
            return value.Read(&Reflection::GetUInt64, &Reflection::GetRepeatedUInt64) == 0;
        case FieldDescriptor::CPPTYPE_FLOAT:
            return value.Read(&Reflection::GetFloat, &Reflection::GetRepeatedFloat) == 0;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return value.Read(&Reflection::GetDouble, &Reflection::GetRepeatedDouble) == 0;
        case FieldDescriptor::CPPTYPE_STRING:
            return value.Read(&Reflection::GetString, &Reflection::GetRepeatedString).empty();
        // A nested message that is set but has nothing to show is not a default: an ordinary one
        // is written as {}.
        case FieldDescriptor::CPPTYPE_MESSAGE: return false;
    }
    return false;
}

// Numbers that JSON cannot hold (NaN and the infinities) are quoted too, so that the list, map or object they sit in
// stays readable.
std::string_view QuoteForValue(const FieldValue& value) {
    // Their text is already JSON, and quotes would turn the structure into a plain string.
    if (value.IsList() || value.IsMap()) return "";
    switch (value.field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
        case FieldDescriptor::CPPTYPE_ENUM: return "\"";
        case FieldDescriptor::CPPTYPE_FLOAT:
            return IsNotFinite(value.Read(&Reflection::GetFloat, &Reflection::GetRepeatedFloat)) ? "\"" : "";
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return IsNotFinite(value.Read(&Reflection::GetDouble, &Reflection::GetRepeatedDouble)) ? "\"" : "";
        case FieldDescriptor::CPPTYPE_MESSAGE: return IsTimestamp(value.field) ? "\"" : "";
        default: return "";
    }
}

// Keys and values must arrive as finished JSON, since they are joined unchanged: the keys "a" and
// "b", quotes included, with 1 and 2 give {"a":1,"b":2}.
std::string MapToJson(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string json = "{";
    for (const auto& [key, value] : entries) {
        // Longer than the opening brace means that an entry has been written before this one.
        if (json.size() > 1) json += ',';
        json += key + ':' + value;
    }
    return json + '}';
}

std::string ParseRepeated(const FieldValue& list) {
    std::string json = "[";
    const int size = list.reflection().FieldSize(list.message, &list.field);
    for (int index = 0; index < size; ++index) {
        if (index > 0) json += ',';
        // Defaults are kept, because a dropped element would shift the ones after it: the integers
        // 0 and 5 must give [0,5] and not [5].
        json += ParseField({list.message, list.field, index}, false, true, false).value_or("");
    }
    return json + ']';
}

std::string ParseMap(const FieldValue& dict) {
    std::vector<std::pair<std::string, std::string>> entries;
    const int size = dict.reflection().FieldSize(dict.message, &dict.field);
    for (int index = 0; index < size; ++index) {
        // Reflection shows a map field as a list of entry messages, each with a key field and a
        // value field.
        const CatalogMessage& entry = dict.reflection().GetRepeatedMessage(dict.message, &dict.field, index);
        const FieldValue key{entry, *dict.field.message_type()->map_key()};
        const FieldValue value{entry, *dict.field.message_type()->map_value()};
        // Keys get forced quotes because JSON takes nothing but strings as keys: the integer key 7
        // becomes "7". Defaults are kept for both, so a key whose value is 0 does not lose its
        // entry.
        entries.emplace_back(ParseField(key, false, false, true).value_or(""),
                             ParseField(value, false, true, false).value_or(""));
    }
    return MapToJson(entries);
}

std::string ParseTimestamp(const CatalogMessage& message) {
    const Reflection& reflection = *message.GetReflection();
    google::protobuf::Timestamp time;
    // Copied field by field through reflection, because the message may be a dynamic one that
    // cannot be cast to the generated Timestamp. Field 0 is the seconds and field 1 the
    // nanoseconds: 1 and 500000000 give 1970-01-01T00:00:01.500Z.
    time.set_seconds(reflection.GetInt64(message, message.GetDescriptor()->field(0)));
    time.set_nanos(reflection.GetInt32(message, message.GetDescriptor()->field(1)));
    return google::protobuf::util::TimeUtil::ToString(time);
}

std::string ParseStructValue(const CatalogMessage& value) {
    // A protobuf Value holds its content in a oneof, so the field that is set tells the kind. With
    // no kind set it is written as null, like an explicit null.
    const FieldDescriptor* kind =
        value.GetReflection()->GetOneofFieldDescriptor(value, value.GetDescriptor()->oneof_decl(0));
    if (!kind || kind->number() == google::protobuf::Value::kNullValueFieldNumber) return "null";
    // Defaults are kept, so a false or an empty string inside a free-form object survives as false
    // or "".
    return ParseField({value, *kind}, false, true, false).value_or("");
}

std::string ParseMessage(const CatalogMessage& message) {
    const std::string& type = message.GetDescriptor()->full_name();
    // A free-form object is written as JSON by the rules of the other maps rather than by the library's printer,
    // which puts the members in its own hash order: an offer's description, whose members come in a fixed order,
    // would reach the platform scrambled. Here they keep the order the sender set them in.
    if (type == google::protobuf::Struct::descriptor()->full_name() ||
        type == google::protobuf::ListValue::descriptor()->full_name()) {
        // Both types have a single field, the map or the list, so its text stands for the whole
        // object. An empty one gives {} or [].
        return ParseField({message, *message.GetDescriptor()->field(0)}, false, false, false).value_or("");
    }
    // These types are tested before the general walk below, which would write a Value holding x as
    // {"string_value":"x"} and a timestamp as an object of seconds and nanoseconds.
    if (type == google::protobuf::Value::descriptor()->full_name()) return ParseStructValue(message);
    if (type == google::protobuf::Timestamp::descriptor()->full_name()) return ParseTimestamp(message);

    std::vector<std::pair<std::string, std::string>> entries;
    for (const FieldDescriptor* field : FieldsInNumberOrder(*message.GetDescriptor())) {
        // Unlike in lists and maps, defaults are left out here: a message with the name Bow and a
        // count of 0 gives {"name":"Bow"}.
        const std::optional<std::string> text = ParseField({message, *field}, true, true, false);
        if (text && !text->empty()) entries.emplace_back(JsonValue(field->name()).Dump(), *text);
    }
    return MapToJson(entries);
}

template <class Floating>
std::string ParseFloating(Floating number) {
    return ToText(number, "R");
}

std::string ParseEnum(const FieldValue& value) {
    // Read as a number, so that an undeclared value such as 7 can still be written. Inside an
    // object it is quoted as a name would be.
    const int number = value.Read(&Reflection::GetEnumValue, &Reflection::GetRepeatedEnumValue);
    const EnumValueDescriptor* name = value.field.enum_type()->FindValueByNumber(number);
    // A number the type does not declare has no name: its digits stand for it.
    return name ? name->name() : std::to_string(number);
}

// Gives the text of one value, or nothing when the field is an unset message or a default that the
// caller skips. The flags apply to this value alone: lists, maps and nested messages choose their
// own for what they contain.
std::optional<std::string> ParseField(const FieldValue& value, bool ignoreDefaultValues, bool addValueQuotes,
                                      bool forceAddQuotes) {
    // Has to come before the reading, since reflection answers an unset message with its default
    // instance, and an ordinary one would then appear as {}.
    if (IsAbsent(value)) return std::nullopt;
    if (ignoreDefaultValues && IsDefaultValue(value)) return std::nullopt;

    std::optional<std::string> text;
    if (value.IsMap()) {
        text = ParseMap(value);
    } else if (value.IsList()) {
        text = ParseRepeated(value);
    } else {
        switch (value.field.cpp_type()) {
            case FieldDescriptor::CPPTYPE_ENUM: text = ParseEnum(value); break;
            case FieldDescriptor::CPPTYPE_STRING: {
                std::string bytes = value.Read(&Reflection::GetString, &Reflection::GetRepeatedString);
                // Bytes and text share one C++ type, so the declared type has to tell them apart.
                // Raw bytes need not be valid text and go out as Base64: the bytes 1, 2, 3 become
                // AQID.
                text = value.field.type() == FieldDescriptor::TYPE_BYTES ? ToBase64(bytes) : std::move(bytes);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT32:
                text = std::to_string(value.Read(&Reflection::GetInt32, &Reflection::GetRepeatedInt32));
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                text = std::to_string(value.Read(&Reflection::GetInt64, &Reflection::GetRepeatedInt64));
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                text = std::to_string(value.Read(&Reflection::GetUInt32, &Reflection::GetRepeatedUInt32));
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                text = std::to_string(value.Read(&Reflection::GetUInt64, &Reflection::GetRepeatedUInt64));
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                text = ParseFloating(value.Read(&Reflection::GetFloat, &Reflection::GetRepeatedFloat));
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                text = ParseFloating(value.Read(&Reflection::GetDouble, &Reflection::GetRepeatedDouble));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                text = value.Read(&Reflection::GetBool, &Reflection::GetRepeatedBool) ? "true" : "false";
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // Read would return the message by value; called directly, the getters give a
                // reference.
                text = ParseMessage(
                    value.IsWhole() ? value.reflection().GetMessage(value.message, &value.field)
                                    : value.reflection().GetRepeatedMessage(value.message, &value.field, value.index));
                break;
        }
    }
    if (!text) return text;

    // Forcing wins over the choice by type, which would leave a numeric map key bare. With both
    // flags off the text stays as it is.
    const std::string_view quote = forceAddQuotes ? "\"" : addValueQuotes ? QuoteForValue(value) : "";
    // A quoted text is written as a JSON string, escaped, so that a quote, backslash or control character in a name
    // cannot leave the whole list, map or object it sits in unreadable; a text that stands alone is sent as it is.
    if (!quote.empty()) return JsonValue(*text).Dump();
    return text;
}

}  // namespace

std::string ProtobufZirelParser::GetProtoName(const CatalogMessage& message) {
    // The full name includes the package, joined with dots.
    return message.GetDescriptor()->full_name();
}

TextParameters ProtobufZirelParser::ToStringMap(const CatalogMessage& message) {
    TextParameters parameters;
    for (const FieldDescriptor* field : FieldsInNumberOrder(*message.GetDescriptor())) {
        // No quotes at this level: a string field holding sword arrives as sword, while inside a
        // nested object it would be "sword".
        const std::optional<std::string> text = ParseField({message, *field}, true, false, false);
        // Field names are unique within a message, so no entry meets a key that is already there.
        if (text && !text->empty()) parameters.emplace(field->name(), *text);
    }
    return parameters;
}

}  // namespace karvex::analytics
