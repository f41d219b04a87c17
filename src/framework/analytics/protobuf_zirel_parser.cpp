#include "framework/analytics/protobuf_zirel_parser.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/struct.pb.h>
#include <google/protobuf/timestamp.pb.h>
#include <google/protobuf/util/time_util.h>

#include <cmath>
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

/// A value as it stands alone in a parameter, and whether it needs quotes inside JSON. Inside a list, map or message a
/// text is escaped, so that a quote, backslash or control character in a name cannot leave the whole parameter
/// unreadable as JSON; a parameter that is a text alone is sent as it is.
struct ValueText {
    std::string text;
    bool quoted = false;

    std::string AsJson() const { return quoted ? JsonValue(text).Dump() : text; }
};

/// Stands for the index of a field that is not repeated.
constexpr int Singular = -1;

ValueText ParseField(const CatalogMessage& message, const FieldDescriptor& field);
ValueText ParseMessage(const CatalogMessage& message);

void AppendItem(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

void AppendMember(std::string& members, const std::string& key, const ValueText& value) {
    AppendItem(members, JsonValue(key).Dump() + ':' + value.AsJson());
}

// JSON has no NaN or infinities, so inside it they become strings.
template <class Floating>
ValueText ParseFloating(Floating number) {
    return {ToText(number, "R"), !std::isfinite(number)};
}

ValueText ParseEnum(const FieldDescriptor& field, int number) {
    const EnumValueDescriptor* value = field.enum_type()->FindValueByNumber(number);
    return value ? ValueText{value->name(), true} : ValueText{std::to_string(number)};
}

ValueText ParseValue(const CatalogMessage& message, const FieldDescriptor& field, int index) {
    const Reflection& reflection = *message.GetReflection();
    const auto read = [&](auto singular, auto repeated) {
        return index == Singular ? (reflection.*singular)(message, &field)
                                 : (reflection.*repeated)(message, &field, index);
    };
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return {std::to_string(read(&Reflection::GetInt32, &Reflection::GetRepeatedInt32))};
        case FieldDescriptor::CPPTYPE_INT64:
            return {std::to_string(read(&Reflection::GetInt64, &Reflection::GetRepeatedInt64))};
        case FieldDescriptor::CPPTYPE_UINT32:
            return {std::to_string(read(&Reflection::GetUInt32, &Reflection::GetRepeatedUInt32))};
        case FieldDescriptor::CPPTYPE_UINT64:
            return {std::to_string(read(&Reflection::GetUInt64, &Reflection::GetRepeatedUInt64))};
        case FieldDescriptor::CPPTYPE_FLOAT:
            return ParseFloating(read(&Reflection::GetFloat, &Reflection::GetRepeatedFloat));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return ParseFloating(read(&Reflection::GetDouble, &Reflection::GetRepeatedDouble));
        case FieldDescriptor::CPPTYPE_BOOL:
            return {read(&Reflection::GetBool, &Reflection::GetRepeatedBool) ? "true" : "false"};
        case FieldDescriptor::CPPTYPE_ENUM:
            return ParseEnum(field, read(&Reflection::GetEnumValue, &Reflection::GetRepeatedEnumValue));
        case FieldDescriptor::CPPTYPE_STRING: {
            std::string text = read(&Reflection::GetString, &Reflection::GetRepeatedString);
            return {field.type() == FieldDescriptor::TYPE_BYTES ? ToBase64(text) : std::move(text), true};
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return ParseMessage(index == Singular ? reflection.GetMessage(message, &field)
                                                  : reflection.GetRepeatedMessage(message, &field, index));
    }
    return {};
}

ValueText ParseRepeated(const CatalogMessage& message, const FieldDescriptor& field) {
    std::string items;
    for (int index = 0; index < message.GetReflection()->FieldSize(message, &field); ++index) {
        AppendItem(items, ParseValue(message, field, index).AsJson());
    }
    return {'[' + items + ']'};
}

ValueText ParseMap(const CatalogMessage& message, const FieldDescriptor& field) {
    const Reflection& reflection = *message.GetReflection();
    std::string members;
    for (int index = 0; index < reflection.FieldSize(message, &field); ++index) {
        const CatalogMessage& entry = reflection.GetRepeatedMessage(message, &field, index);
        AppendMember(members, ParseField(entry, *field.message_type()->map_key()).text,
                     ParseField(entry, *field.message_type()->map_value()));
    }
    return {'{' + members + '}'};
}

ValueText ParseField(const CatalogMessage& message, const FieldDescriptor& field) {
    if (field.is_map()) return ParseMap(message, field);
    if (field.is_repeated()) return ParseRepeated(message, field);
    return ParseValue(message, field, Singular);
}

// The library counts negative zero as set; the analytics platform does not.
bool IsFloatingZero(const CatalogMessage& message, const FieldDescriptor* field) {
    if (field->is_repeated()) return false;
    const Reflection& reflection = *message.GetReflection();
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) return reflection.GetFloat(message, field) == 0;
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) return reflection.GetDouble(message, field) == 0;
    return false;
}

/// The fields that hold something other than their default, in number order. The library's own listing is the default
/// test: for proto3 fields it lists exactly those off their zero, empty or false value, and a nested message once set.
std::vector<const FieldDescriptor*> SetFields(const CatalogMessage& message) {
    std::vector<const FieldDescriptor*> fields;
    message.GetReflection()->ListFields(message, &fields);
    std::erase_if(fields, [&](const FieldDescriptor* field) { return IsFloatingZero(message, field); });
    return fields;
}

ValueText ParseStructValue(const CatalogMessage& value) {
    const FieldDescriptor* kind =
        value.GetReflection()->GetOneofFieldDescriptor(value, value.GetDescriptor()->oneof_decl(0));
    if (!kind || kind->number() == google::protobuf::Value::kNullValueFieldNumber) return {"null"};
    return ParseField(value, *kind);
}

ValueText ParseTimestamp(const CatalogMessage& message) {
    const Reflection& reflection = *message.GetReflection();
    google::protobuf::Timestamp time;
    time.set_seconds(reflection.GetInt64(message, message.GetDescriptor()->field(0)));
    time.set_nanos(reflection.GetInt32(message, message.GetDescriptor()->field(1)));
    return {google::protobuf::util::TimeUtil::ToString(time), true};
}

ValueText ParseMessage(const CatalogMessage& message) {
    const std::string& type = message.GetDescriptor()->full_name();
    if (type == "google.protobuf.Struct" || type == "google.protobuf.ListValue") {
        return ParseField(message, *message.GetDescriptor()->field(0));
    }
    if (type == "google.protobuf.Value") return ParseStructValue(message);
    if (type == "google.protobuf.Timestamp") return ParseTimestamp(message);

    std::string members;
    for (const FieldDescriptor* field : SetFields(message)) {
        AppendMember(members, field->name(), ParseField(message, *field));
    }
    return {'{' + members + '}'};
}

}  // namespace

std::string ProtobufZirelParser::GetProtoName(const CatalogMessage& message) {
    return message.GetDescriptor()->full_name();
}

TextParameters ProtobufZirelParser::ToStringMap(const CatalogMessage& message) {
    TextParameters parameters;
    for (const FieldDescriptor* field : SetFields(message)) {
        parameters.emplace(field->name(), ParseField(message, *field).text);
    }
    return parameters;
}

}  // namespace karvex::analytics
