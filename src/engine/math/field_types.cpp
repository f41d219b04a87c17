#include <algorithm>
#include <initializer_list>

#include "base/fields.h"
#include "engine/math/color.h"
#include "engine/math/color_names.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace karvex {
namespace {

constinit std::optional<Color> (*findColor)(std::string_view) = &Color::Parse;

/// Fills the first targets from an array of at least `required` numbers; all of them or none.
bool ReadNumbers(const JsonValue& json, std::initializer_list<float*> targets, std::size_t required) {
    const std::vector<JsonValue> items = json.Items();
    if (!json.IsArray() || items.size() < required || items.size() > targets.size() ||
        !std::ranges::all_of(items, &JsonValue::IsNumber)) {
        return false;
    }
    for (std::size_t index = 0; index < items.size(); ++index) *targets.begin()[index] = items[index].AsFloat();
    return true;
}

bool ReadComponents(const JsonValue& json, std::initializer_list<float*> targets, std::size_t required) {
    if (!json.IsNumber()) return ReadNumbers(json, targets, required);
    for (float* target : targets) *target = json.AsFloat();
    return true;
}

bool Read(Vector2& value, const JsonValue& json) {
    return ReadComponents(json, {&value.x, &value.y}, 2);
}
bool Read(Vector3& value, const JsonValue& json) {
    return ReadComponents(json, {&value.x, &value.y, &value.z}, 2);
}
bool Read(Vector4& value, const JsonValue& json) {
    return ReadComponents(json, {&value.x, &value.y, &value.z, &value.w}, 2);
}
bool Read(Rect& value, const JsonValue& json) {
    return ReadNumbers(json, {&value.x, &value.y, &value.width, &value.height}, 4);
}

JsonValue Write(const Vector2& value) {
    return JsonValue::Array({value.x, value.y});
}
JsonValue Write(const Vector3& value) {
    return JsonValue::Array({value.x, value.y, value.z});
}
JsonValue Write(const Vector4& value) {
    return JsonValue::Array({value.x, value.y, value.z, value.w});
}
JsonValue Write(const Rect& value) {
    return JsonValue::Array({value.x, value.y, value.width, value.height});
}
JsonValue Write(const Quaternion& value) {
    return JsonValue::Array({value.x, value.y, value.z, value.w});
}
JsonValue Write(const Color& value) {
    return JsonValue::Array({value.r, value.g, value.b, value.a});
}

bool Read(Quaternion& value, const JsonValue& json) {
    Quaternion read;
    if (!ReadNumbers(json, {&read.x, &read.y, &read.z, &read.w}, 3)) return false;
    value = json.Size() == 3 ? Quaternion::Euler(read.x, read.y, read.z) : read.Normalized();
    return true;
}

bool Read(Color& value, const JsonValue& json) {
    Color channels;
    const bool isArray = ReadNumbers(json, {&channels.r, &channels.g, &channels.b, &channels.a}, 3);
    const std::optional<Color> color = isArray ? channels : findColor(json.AsString());
    value = color.value_or(value);
    return color.has_value();
}

bool Read(Bounds& value, const JsonValue& json) {
    Vector3 center;
    Vector3 size;
    if (!Read(size, json["size"]) || (json.Contains("center") && !Read(center, json["center"]))) return false;
    value = Bounds::FromSize(center, size);
    return true;
}

JsonValue Write(const Bounds& value) {
    return JsonValue::Object({{"center", Write(value.center)}, {"size", Write(value.Size())}});
}

bool Read(Curve& value, const JsonValue& json) {
    if (json.IsNumber()) {
        value = Curve::Constant(json.AsFloat());
        return true;
    }
    const JsonValue keys = json.IsObject() ? json["keys"] : json;
    if (!keys.IsArray()) return false;
    Curve curve;
    bool hasSlopes = false;
    for (const JsonValue& item : keys.Items()) {
        Keyframe key;
        if (!ReadNumbers(item, {&key.time, &key.value, &key.inTangent, &key.outTangent}, 2)) return false;
        hasSlopes |= item.Size() > 2;
        curve.AddKey(key);
    }
    if (!hasSlopes) curve.MakeLinear();
    ReadJson(json["preWrap"], curve.preWrap);
    ReadJson(json["postWrap"], curve.postWrap);
    value = std::move(curve);
    return true;
}

JsonValue Write(const Curve& value) {
    JsonValue keys = JsonValue::Array();
    for (const Keyframe& key : value.keys)
        keys.Append(JsonValue::Array({key.time, key.value, key.inTangent, key.outTangent}));
    return JsonValue::Object(
        {{"keys", keys}, {"preWrap", ToJson(value.preWrap)}, {"postWrap", ToJson(value.postWrap)}});
}

bool Read(Gradient& value, const JsonValue& json) {
    if (Color color; Read(color, json)) {
        value.keys = {{0, color}};
        return true;
    }
    if (!json.IsArray()) return false;
    Gradient gradient;
    const float spacing = 1 / std::max(1.0F, static_cast<float>(json.Size()) - 1);
    for (const JsonValue& item : json.Items()) {
        const bool hasTime = item.IsArray() && item.Size() == 2;
        Gradient::Key key{hasTime ? item.At(0).AsFloat() : spacing * static_cast<float>(gradient.keys.size())};
        if (!Read(key.color, hasTime ? item.At(1) : item)) return false;
        gradient.keys.push_back(key);
    }
    std::ranges::stable_sort(gradient.keys, {}, &Gradient::Key::time);
    value = std::move(gradient);
    return true;
}

JsonValue Write(const Gradient& value) {
    JsonValue keys = JsonValue::Array();
    for (const Gradient::Key& key : value.keys) keys.Append(JsonValue::Array({key.time, Write(key.color)}));
    return keys;
}

template <class T>
constexpr ValueFieldType<T> TypeOf(&Read, &Write);

}  // namespace

bool RegisterColorNames(std::optional<Color> (*find)(std::string_view name)) {
    findColor = find;
    return true;
}

const FieldType& FieldTraits<Vector2>::Type() {
    return TypeOf<Vector2>;
}
const FieldType& FieldTraits<Vector3>::Type() {
    return TypeOf<Vector3>;
}
const FieldType& FieldTraits<Vector4>::Type() {
    return TypeOf<Vector4>;
}
const FieldType& FieldTraits<Quaternion>::Type() {
    return TypeOf<Quaternion>;
}
const FieldType& FieldTraits<Color>::Type() {
    return TypeOf<Color>;
}
const FieldType& FieldTraits<Rect>::Type() {
    return TypeOf<Rect>;
}
const FieldType& FieldTraits<Bounds>::Type() {
    return TypeOf<Bounds>;
}
const FieldType& FieldTraits<Curve>::Type() {
    return TypeOf<Curve>;
}
const FieldType& FieldTraits<Gradient>::Type() {
    return TypeOf<Gradient>;
}

}  // namespace karvex
