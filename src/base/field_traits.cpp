#include "base/field_traits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/date_time.h"
#include "base/enum_over.h"
#include "base/field_layout.h"
#include "base/fields.h"
#include "base/guid.h"
#include "base/numbers.h"
#include "base/time_span.h"

namespace karvex {

namespace {

/// A value's reading and writing; Convert is the second try that lenient records get.
template <class T>
struct Scalar;

template <>
struct Scalar<bool> {
    static std::optional<bool> Read(const JsonValue& json) { return json.TryBool(); }
    static std::optional<bool> Convert(const JsonValue& json) {
        return json.IsNumber() ? json.AsDouble() != 0 : TryParseBool(json.AsString());
    }
    static JsonValue Write(bool value) { return value; }
};

template <std::integral T>
struct Scalar<T> {
    static std::optional<T> Read(const JsonValue& json) {
        if constexpr (std::is_signed_v<T>) {
            return Narrow(json.TryInt64());
        } else {
            return Narrow(json.TryUInt64());
        }
    }
    static std::optional<T> Convert(const JsonValue& json) {
        if (json.IsBool()) return json.AsBool();
        if (json.IsNumber()) return Read(RoundHalfEven(json.AsDouble()));
        const std::optional<T> value = Narrow(TryParseInt64(json.AsString()));
        return value ? value : Narrow(TryParseUInt64(json.AsString()));
    }
    static JsonValue Write(T value) { return value; }

    template <class Wide>
    static std::optional<T> Narrow(std::optional<Wide> value) {
        if (!value || !std::in_range<T>(*value)) return std::nullopt;
        return static_cast<T>(*value);
    }
};

template <std::floating_point T>
struct Scalar<T> {
    static std::optional<T> Read(const JsonValue& json) { return json.TryDouble(); }
    static std::optional<T> Convert(const JsonValue& json) { return TryParseDouble(json.AsString()); }
    static JsonValue Write(T value) { return value; }
};

template <>
struct Scalar<std::string> {
    static std::optional<std::string> Read(const JsonValue& json) { return json.TryString(); }
    static std::optional<std::string> Convert(const JsonValue& json) {
        if (!json.IsNumber() && !json.IsBool()) return std::nullopt;
        return json.Dump();
    }
    static JsonValue Write(const std::string& value) { return value; }
};

template <>
struct Scalar<std::vector<bool>> {
    static std::optional<std::vector<bool>> Read(const JsonValue& json) {
        if (!json.IsArray()) return std::nullopt;
        std::vector<bool> values;
        for (const JsonValue& item : json.Items()) values.push_back(item.AsBool());
        return values;
    }
    static JsonValue Write(const std::vector<bool>& values) {
        JsonValue array = JsonValue::Array();
        for (const bool value : values) array.Append(value);
        return array;
    }
};

template <>
struct Scalar<JsonValue> {
    static std::optional<JsonValue> Read(const JsonValue& json) { return json; }
    static JsonValue Write(const JsonValue& value) { return value; }
};

template <>
struct Scalar<DateTime> {
    static std::optional<DateTime> Read(const JsonValue& json) { return DateTime::TryParse(json.AsString()); }
    static JsonValue Write(DateTime value) { return value.ToIsoString(); }
};

template <>
struct Scalar<TimeSpan> {
    static std::optional<TimeSpan> Read(const JsonValue& json) { return TimeSpan::TryParse(json.AsString()); }
    static JsonValue Write(TimeSpan value) { return value.ToString(); }
};

template <>
struct Scalar<Guid> {
    static std::optional<Guid> Read(const JsonValue& json) { return Guid::TryParse(json.AsString()); }
    static JsonValue Write(Guid value) { return value.ToString(); }
};

template <class T>
class ScalarFieldType final : public FieldType {
public:
    bool Read(void* value, const JsonValue& json, FieldContext& context) const override {
        std::optional<T> read = Scalar<T>::Read(json);
        if constexpr (requires { Scalar<T>::Convert(json); }) {
            if (!read && context.style.lenient) read = Scalar<T>::Convert(json);
        }
        if (read) *static_cast<T*>(value) = std::move(*read);
        return read.has_value();
    }
    JsonValue Write(const void* value, FieldContext&) const override {
        return Scalar<T>::Write(*static_cast<const T*>(value));
    }
    void Copy(void* target, const void* source, FieldContext&) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
};

Fields DescribeRecord(const detail::RecordShape& shape, void* record) {
    Fields fields;
    shape.describe(record, fields);
    return fields;
}

/// Member names are texts whatever the key's type, so keys are always read leniently.
bool ReadKey(const FieldType& type, void* key, const std::string& name, FieldContext& context) {
    const bool wasLenient = std::exchange(context.style.lenient, true);
    const bool isRead = type.ReadOrReport(key, name, context);
    context.style.lenient = wasLenient;
    return isRead;
}

}  // namespace

#define KARVEX_SCALAR_FIELD_TYPE(T)                 \
    const FieldType& FieldTraits<T>::Type() {       \
        static constexpr ScalarFieldType<T> type{}; \
        return type;                                \
    }

KARVEX_SCALAR_FIELD_TYPE(bool)
KARVEX_SCALAR_FIELD_TYPE(signed char)
KARVEX_SCALAR_FIELD_TYPE(unsigned char)
KARVEX_SCALAR_FIELD_TYPE(short)
KARVEX_SCALAR_FIELD_TYPE(unsigned short)
KARVEX_SCALAR_FIELD_TYPE(int)
KARVEX_SCALAR_FIELD_TYPE(unsigned)
KARVEX_SCALAR_FIELD_TYPE(long)
KARVEX_SCALAR_FIELD_TYPE(unsigned long)
KARVEX_SCALAR_FIELD_TYPE(long long)
KARVEX_SCALAR_FIELD_TYPE(float)
KARVEX_SCALAR_FIELD_TYPE(double)
KARVEX_SCALAR_FIELD_TYPE(std::string)
KARVEX_SCALAR_FIELD_TYPE(std::vector<bool>)
KARVEX_SCALAR_FIELD_TYPE(JsonValue)
KARVEX_SCALAR_FIELD_TYPE(DateTime)
KARVEX_SCALAR_FIELD_TYPE(TimeSpan)
KARVEX_SCALAR_FIELD_TYPE(Guid)

namespace detail {

namespace {

// An enum declared over another type than an int keeps its values in that type's bytes.
template <class T>
bool StoreAs(void* value, int number) {
    if (!std::in_range<T>(number)) return false;
    const T stored = static_cast<T>(number);
    std::memcpy(value, &stored, sizeof(T));
    return true;
}

template <class T>
int LoadAs(const void* value) {
    T stored{};
    std::memcpy(&stored, value, sizeof(T));
    return static_cast<int>(stored);
}

bool StoreEnum(void* value, int number, EnumStorage storage) {
    switch (storage.size) {
        case 1: return storage.isSigned ? StoreAs<std::int8_t>(value, number) : StoreAs<std::uint8_t>(value, number);
        case 2: return storage.isSigned ? StoreAs<std::int16_t>(value, number) : StoreAs<std::uint16_t>(value, number);
        default: return StoreAs<int>(value, number);
    }
}

int LoadEnum(const void* value, EnumStorage storage) {
    switch (storage.size) {
        case 1: return storage.isSigned ? LoadAs<std::int8_t>(value) : LoadAs<std::uint8_t>(value);
        case 2: return storage.isSigned ? LoadAs<std::int16_t>(value) : LoadAs<std::uint16_t>(value);
        default: return LoadAs<int>(value);
    }
}

}  // namespace

bool EnumShape::Read(void* value, const JsonValue& json, FieldContext&) const {
    const std::optional<int> number = json.IsString() ? table().TryParse(json.AsString(), true) : json.TryInt();
    // A number the enum's type cannot hold is mistyped, like any other, and leaves the field as it was.
    return number && StoreEnum(value, *number, EnumStorageOf(table()));
}

JsonValue EnumShape::Write(void* value, FieldContext& context) const {
    const int number = LoadEnum(value, EnumStorageOf(table()));
    if (context.style.enumsAsNumbers) return number;
    const std::string name = table().ToString(number);
    return TryParseInt(name) ? JsonValue(number) : JsonValue(name);
}

void EnumShape::Copy(void* target, void* source, FieldContext&) const {
    std::memmove(target, source, EnumStorageOf(table()).size);
}

bool RecordShape::Read(void* value, const JsonValue& json, FieldContext& context) const {
    if (!json.IsObject()) return false;
    if (const FieldLayout* fields = layout(value)) {
        fields->Read(value, json, context);
    } else {
        DescribeRecord(*this, value).Read(json, context);
    }
    onRead(value);
    return true;
}

JsonValue RecordShape::Write(void* value, FieldContext& context) const {
    if (const FieldLayout* fields = layout(value)) return fields->Write(value, context);
    return DescribeRecord(*this, value).Write(context);
}

void RecordShape::Copy(void* target, void* source, FieldContext& context) const {
    if (const FieldLayout* fields = layout(target)) {
        fields->Copy(target, source, context);
    } else {
        DescribeRecord(*this, target).CopyFrom(DescribeRecord(*this, source), context);
    }
    onRead(target);
}

const FieldLayout* LayoutOfRecord(const std::type_info& type, void (*describe)(void* record, Fields& fields),
                                  void* record, std::size_t size) {
    return FieldLayout::Make(type, describe, record, record, size);
}

bool NullableShape::Read(void* value, const JsonValue& json, FieldContext& context) const {
    const bool wasEmpty = !get(value);
    if (wasEmpty) reset(value, true);
    const bool isRead = content().Read(get(value), json, context);
    if (wasEmpty && !isRead) reset(value, false);
    return isRead;
}

JsonValue NullableShape::Write(void* value, FieldContext& context) const {
    const void* held = get(value);
    return held ? content().Write(held, context) : JsonValue();
}

void NullableShape::Copy(void* target, void* source, FieldContext& context) const {
    const void* held = get(source);
    reset(target, held != nullptr);
    if (held) content().Copy(get(target), held, context);
}

bool SequenceShape::Read(void* value, const JsonValue& json, FieldContext& context) const {
    if (!json.IsArray()) return false;
    reset(value, json.Size());
    if (size(value) < json.Size()) context.Report(FieldIssue::Kind::Other, "has too many items");
    for (std::size_t index = 0; index < std::min(size(value), json.Size()); ++index) {
        const FieldContext::Step step(context, index);
        item().ReadOrReport(at(value, index), json.At(index), context);
    }
    return true;
}

JsonValue SequenceShape::Write(void* value, FieldContext& context) const {
    JsonValue array = JsonValue::Array();
    for (std::size_t index = 0; index < size(value); ++index) array.Append(item().Write(at(value, index), context));
    return array;
}

void SequenceShape::Copy(void* target, void* source, FieldContext& context) const {
    reset(target, size(source));
    for (std::size_t index = 0; index < size(source); ++index) {
        item().Copy(at(target, index), at(source, index), context);
    }
}

bool KeyedShape::Read(void* value, const JsonValue& json, FieldContext& context) const {
    if (mapped ? !json.IsObject() : !json.IsArray()) return false;
    if (!context.style.mergeMaps) clear(value);
    for (const JsonValue& item : json.Items()) {
        insert(value, [&](void* newKey) { return key().ReadOrReport(newKey, item, context); });
    }
    for (const JsonMember& member : json.Members()) {
        const FieldContext::Step step(context, member.key);
        void* entry = insert(value, [&](void* newKey) { return ReadKey(key(), newKey, member.key, context); });
        if (entry) mapped().ReadOrReport(entry, member.value, context);
    }
    return true;
}

JsonValue KeyedShape::Write(void* value, FieldContext& context) const {
    JsonValue json = mapped ? JsonValue::Object() : JsonValue::Array();
    visit(value, [&](const void* entryKey, const void* entry) {
        const JsonValue name = key().Write(entryKey, context);
        if (mapped) {
            json.Set(name.ToText(), mapped().Write(entry, context));
        } else {
            json.Append(name);
        }
    });
    return json;
}

void KeyedShape::Copy(void* target, void* source, FieldContext& context) const {
    clear(target);
    visit(source, [&](const void* sourceKey, const void* sourceEntry) {
        void* entry = insert(target, [&](void* newKey) {
            key().Copy(newKey, sourceKey, context);
            return true;
        });
        if (entry) mapped().Copy(entry, sourceEntry, context);
    });
}

}  // namespace detail

}  // namespace karvex
