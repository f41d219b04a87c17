/*
 * Writes entries of protobuf map fields through reflection, in the order in which their keys first
 * came. Each setter has FindOrAppend check the field and locate the key's entry, then writes the
 * value through the MapEntry it gets back. The Struct functions do the same on the Struct's own
 * map, by way of StructField.
 */
#include "framework/analytics/catalog_maps.h"

#include <fmt/core.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/struct.pb.h>

#include <string>

#include "base/errors.h"
#include "base/numbers.h"

namespace karvex::analytics {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;
using StructValue = google::protobuf::Value;

/// One entry of a map field, with the means to read and write its value.
struct MapEntry {
    // Points into the map's message and owns nothing, so a MapEntry is used at once and not kept.
    CatalogMessage* message;
    const Reflection* reflection;
    const FieldDescriptor* value;
};

// Reflection sees a map as a list of entries, and that list keeps its order.
MapEntry FindOrAppend(CatalogMessage& message, int fieldNumber, std::string_view key, FieldDescriptor::CppType type) {
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByNumber(fieldNumber);
    // The order matters: an unknown number gives a null field, and only a map field has the entry
    // type that the last test reads. Writing an int64 to a map of strings ends here with an
    // exception, before the message is changed; reflection itself would abort the process on a
    // wrong type.
    if (!field || !field->is_map() || field->message_type()->map_value()->cpp_type() != type) {
        throw ArgumentError(fmt::format("Field {} of {} is not a map of {} values.", fieldNumber, message.GetTypeName(),
                                        FieldDescriptor::CppTypeName(type)));
    }
    const FieldDescriptor* keyField = field->message_type()->map_key();
    const FieldDescriptor* valueField = field->message_type()->map_value();
    const Reflection& reflection = *message.GetReflection();

    // A linear search, so filling a map with 10 new keys compares 0 + 1 + ... + 9 = 45 keys. It
    // suits small maps.
    for (int index = 0; index < reflection.FieldSize(message, field); ++index) {
        CatalogMessage* entry = reflection.MutableRepeatedMessage(&message, field, index);
        if (entry->GetReflection()->GetString(*entry, keyField) == key) {
            return {entry, entry->GetReflection(), valueField};
        }
    }
    // A new entry goes to the end and its value starts at the type's default, which AddToMapEntry
    // relies on.
    CatalogMessage* entry = reflection.AddMessage(&message, field);
    entry->GetReflection()->SetString(entry, keyField, std::string(key));
    return {entry, entry->GetReflection(), valueField};
}

StructValue& StructField(google::protobuf::Struct& object, std::string_view key) {
    const MapEntry entry =
        FindOrAppend(object, google::protobuf::Struct::kFieldsFieldNumber, key, FieldDescriptor::CPPTYPE_MESSAGE);
    // The cast holds because the value type of a Struct's map is google::protobuf::Value.
    return static_cast<StructValue&>(*entry.reflection->MutableMessage(entry.message, entry.value));
}

}  // namespace

void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::string_view value) {
    const MapEntry entry = FindOrAppend(message, fieldNumber, key, FieldDescriptor::CPPTYPE_STRING);
    entry.reflection->SetString(entry.message, entry.value, std::string(value));
}

void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::int64_t value) {
    const MapEntry entry = FindOrAppend(message, fieldNumber, key, FieldDescriptor::CPPTYPE_INT64);
    entry.reflection->SetInt64(entry.message, entry.value, value);
}

void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, double value) {
    const MapEntry entry = FindOrAppend(message, fieldNumber, key, FieldDescriptor::CPPTYPE_DOUBLE);
    entry.reflection->SetDouble(entry.message, entry.value, value);
}

void AddToMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::int64_t amount) {
    const MapEntry entry = FindOrAppend(message, fieldNumber, key, FieldDescriptor::CPPTYPE_INT64);
    // For a new key this reads 0, so adding 3 stores 3, and adding 4 after that stores 7. The sum
    // avoids a plain +, whose signed overflow is undefined.
    const std::int64_t before = entry.reflection->GetInt64(*entry.message, entry.value);
    entry.reflection->SetInt64(entry.message, entry.value, WrappingAdd(before, amount));
}

void SetStructField(google::protobuf::Struct& object, std::string_view key, std::string_view text) {
    // A Value holds one kind at a time: a text set over the number 5 replaces it, and the key
    // keeps its place.
    StructField(object, key).set_string_value(std::string(text));
}

void SetStructField(google::protobuf::Struct& object, std::string_view key, double number) {
    StructField(object, key).set_number_value(number);
}

void SetStructFlag(google::protobuf::Struct& object, std::string_view key, bool flag) {
    StructField(object, key).set_bool_value(flag);
}

google::protobuf::Struct& StructObjectField(google::protobuf::Struct& object, std::string_view key) {
    // An object already under the key comes back with its fields; a text, number or flag there is
    // discarded for an empty object. The reference belongs to the outer object and must not
    // outlive it.
    return *StructField(object, key).mutable_struct_value();
}

}  // namespace karvex::analytics
