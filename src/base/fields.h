#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/field_traits.h"
#include "base/field_type.h"
#include "base/json.h"
#include "base/method_info.h"

namespace karvex {

/// A note on how a field is presented or checked, such as {"Tooltip", "Seconds between shots"}.
struct FieldNote {
    std::string_view key;
    JsonValue value;
};

/// One described field of one object. Its options chain: `fields("_volume", _volume).Range(0, 1)`.
struct Field {
    /// Also read under this name.
    Field& Alias(std::string_view otherName);
    /// Read and copied, but never written.
    Field& NotWritten();
    /// Written and copied, but never read.
    Field& NotRead();
    /// These four set the FieldStyle option of the same meaning for this field.
    Field& AsNumber();
    Field& OmitNull();
    Field& Lenient();
    Field& Merged();

    /// Presentation metadata; it has no effect on reading or writing.
    Field& Note(std::string_view key, JsonValue value = true);
    Field& Tooltip(std::string_view text);
    Field& Header(std::string_view text);
    Field& Range(double minimum, double maximum);
    Field& Hidden();
    Field& ReadOnly();
    /// Null when the field has no such note.
    JsonValue FindNote(std::string_view key) const;

    std::string_view name;
    void* address = nullptr;
    const FieldType* type = nullptr;
    std::string_view alias;
    bool required = false;
    bool isRead = true;
    bool isWritten = true;
    FieldStyle style;
    std::vector<FieldNote> notes;
};

/// The list that a type's `void Describe(Fields& fields)` fills; loading, saving, cloning and checking run from it.
/// Describe only lists: always the same members (never locals), under names that are literals, a derived class
/// calling its base's Describe first. The hot paths keep the list of each type as a FieldLayout (field_layout.h).
class Fields {
public:
    Fields();
    Fields(Fields&&) noexcept;
    ~Fields();

    template <Described Record>
    static Fields Of(Record& record) {
        Fields fields;
        record.Describe(fields);
        return fields;
    }

    template <class T>
    Field& operator()(std::string_view name, T& member) {
        return Add(name, &member, FieldTraits<T>::Type(), false);
    }

    /// A field whose absence is reported: by the content check, and by TryFromJson failing.
    template <class T>
    Field& Required(std::string_view name, T& member) {
        return Add(name, &member, FieldTraits<T>::Type(), true);
    }

    /// A method of a Tracked class that may be called by name, with no parameter or one: any field type, or an object
    /// by pointer, reference or Ref.
    template <class Result, class Class, class... Parameter>
    void Method(std::string_view name, Result (Class::*method)(Parameter...)) {
        AddMethod({name, sizeof...(Parameter) > 0, MethodPointer(method),
                   &detail::InvokeMethod<decltype(method), Class, Parameter...>});
    }
    template <class Result, class Class, class... Parameter>
    void Method(std::string_view name, Result (Class::*method)(Parameter...) const) {
        AddMethod({name, sizeof...(Parameter) > 0, MethodPointer(method),
                   &detail::InvokeMethod<decltype(method), Class, Parameter...>});
    }

    /// Keeps the members that no field claims in `rest`, and writes them back after the fields.
    void Rest(JsonValue& rest) { _rest = &rest; }
    /// These three set the FieldStyle option of the same name for the record and all that it contains.
    void EnumsAsNumbers() { _style.enumsAsNumbers = true; }
    void OmitNull() { _style.omitNull = true; }
    void Lenient() { _style.lenient = true; }

    /// Adds a field with a FieldType of the caller's choice.
    Field& Add(std::string_view name, void* address, const FieldType& type, bool required = false);

    std::span<const Field> All() const { return _fields; }
    std::span<const MethodInfo> Methods() const { return _methods; }
    const Field* Find(std::string_view name) const;
    /// The last one listed under that name, so that a derived class's wins.
    const MethodInfo* FindMethod(std::string_view name) const;

    /// Lays a JSON object over the fields: missing, null and mistyped members leave theirs alone.
    void Read(const JsonValue& object, FieldContext& context) const;
    JsonValue Write(FieldContext& context) const;
    /// Copies field to field from the description of another object of the same type.
    void CopyFrom(const Fields& source, FieldContext& context) const;

private:
    friend class FieldLayout;

    void AddMethod(const MethodInfo& method);
    const Field* FindReadable(std::string_view key, bool lenient) const;

    // The same work over addresses that count from `base`: 0 for a list of addresses, an object's address for a
    // layout's list of places within it. `rest` is what stands for `_rest`.
    void ReadIn(std::uintptr_t base, JsonValue* rest, const JsonValue& object, FieldContext& context) const;
    JsonValue WriteIn(std::uintptr_t base, const JsonValue* rest, FieldContext& context) const;
    void CopyIn(std::uintptr_t base, std::uintptr_t sourceBase, const Fields& source, FieldContext& context) const;

    std::vector<Field> _fields;
    std::vector<MethodInfo> _methods;
    JsonValue* _rest = nullptr;
    FieldStyle _style;
};

namespace detail {
bool ReadValue(const FieldType& type, void* value, const JsonValue& json, FieldStyle style);
bool ReadText(const FieldType& type, void* value, std::string_view text, FieldStyle style);
void ReadTextOrThrow(const FieldType& type, void* value, std::string_view text, FieldStyle style);
JsonValue WriteValue(const FieldType& type, const void* value, FieldStyle style);
}  // namespace detail

// These work on any field type: a record, a vector of records, a map, a number.

/// Lays JSON over a value. False when the JSON is null or of the wrong kind, or lacks a required field.
template <class T>
bool ReadJson(const JsonValue& json, T& value, FieldStyle style = {}) {
    return detail::ReadValue(FieldTypeOf<T>(), &value, json, style);
}

/// The same from text; also false when the text is not JSON.
template <class T>
bool ReadJsonText(std::string_view text, T& value, FieldStyle style = {}) {
    return detail::ReadText(FieldTypeOf<T>(), &value, text, style);
}

/// A default value with the JSON laid over it.
template <class T>
T FromJson(const JsonValue& json, FieldStyle style = {}) {
    T value{};
    ReadJson(json, value, style);
    return value;
}

/// Throws FormatError where ReadJsonText answers false.
template <class T>
T FromJsonText(std::string_view text, FieldStyle style = {}) {
    T value{};
    detail::ReadTextOrThrow(FieldTypeOf<T>(), &value, text, style);
    return value;
}

template <class T>
std::optional<T> TryFromJsonText(std::string_view text, FieldStyle style = {}) {
    T value{};
    if (!ReadJsonText(text, value, style)) return std::nullopt;
    return value;
}

template <class T>
JsonValue ToJson(const T& value, FieldStyle style = {}) {
    return detail::WriteValue(FieldTypeOf<T>(), &value, style);
}

template <class T>
std::string ToJsonText(const T& value, FieldStyle style = {}) {
    return ToJson(value, style).Dump();
}

/// A deep copy of what is described: records behind pointers are copied too.
template <class T>
void CopyFields(T& target, const T& source) {
    FieldContext context;
    FieldTypeOf<T>().Copy(&target, &source, context);
}

}  // namespace karvex
