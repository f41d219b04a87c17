#include "base/json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/numbers.h"

namespace karvex {

namespace {

// Copying and writing a value recurse, so a hostile text must not nest without limit.
constexpr int MaxDepth = 200;

/// The position just past the string or comment that starts at `start`; just past `start` when none does.
std::size_t SkipToken(std::string_view text, std::size_t start) {
    const std::string_view rest = text.substr(start);
    if (rest.starts_with("//")) return text.find_first_of("\r\n", start);
    if (rest.starts_with("/*")) {
        const std::size_t end = text.find("*/", start + 2);
        return end == std::string_view::npos ? end : end + 2;
    }
    std::size_t position = start + 1;
    if (rest.front() != '"') return position;
    while (position < text.size() && text[position] != '"') position += text[position] == '\\' ? 2 : 1;
    return position + 1;
}

void CheckDepth(std::string_view text) {
    int depth = 0;
    for (std::size_t position = 0; position < text.size(); position = SkipToken(text, position)) {
        const char character = text[position];
        if (character == ']' || character == '}') --depth;
        if ((character == '[' || character == '{') && ++depth > MaxDepth)
            throw FormatError("JSON is nested too deeply");
    }
}

double WidenByDigits(float value) {
    return std::isfinite(value) ? ParseDouble(fmt::format("{}", value)) : value;
}

void MergeInto(Json& target, const Json& overlay) {
    if (!target.is_object() || !overlay.is_object()) {
        target = overlay;
        return;
    }
    for (const auto& [key, value] : overlay.get_ref<const Json::object_t&>()) MergeInto(target[key], value);
}

const Json* FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
        if (name == key) return &value;
    }
    return nullptr;
}

/// The value as an Integer, when it is a floating-point number that is whole and in range.
template <class Integer>
std::optional<Integer> WholeNumber(const Json& json) {
    if (!json.is_number_float()) return std::nullopt;
    const double value = json.get<double>();
    const bool fits = value >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
                      value < static_cast<double>(std::numeric_limits<Integer>::max());
    if (!fits || std::trunc(value) != value) return std::nullopt;
    return static_cast<Integer>(value);
}

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(int value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(unsigned value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(long value) : _json(std::make_shared<Json>(value)) {}
JsonValue::JsonValue(unsigned long value) : _json(std::make_shared<Json>(value)) {}
JsonValue::JsonValue(long long value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(float value) : JsonValue(WidenByDigits(value)) {}
JsonValue::JsonValue(double value) : _json(std::make_shared<Json>(value)) {}
JsonValue::JsonValue(const char* text) : _json(text ? std::make_shared<Json>(text) : nullptr) {}
JsonValue::JsonValue(std::string_view text) : JsonValue(std::string(text)) {}
JsonValue::JsonValue(const std::string& text) : _json(std::make_shared<Json>(text)) {}
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::FromBool(bool value) {
    return FromRaw(Json(value));
}

JsonValue JsonValue::Object() {
    return FromRaw(Json::object());
}

JsonValue JsonValue::Object(std::initializer_list<JsonMember> members) {
    JsonValue object = Object();
    for (const JsonMember& member : members) object.Set(member.key, member.value);
    return object;
}

JsonValue JsonValue::Array(std::initializer_list<JsonValue> items) {
    JsonValue array = FromRaw(Json::array());
    for (const JsonValue& item : items) array.Append(item);
    return array;
}

JsonValue JsonValue::Parse(std::string_view text) {
    CheckDepth(text);
    try {
        return FromRaw(Json::parse(text, nullptr, true, true));
    } catch (const Json::exception& error) {
        // The library starts its messages with an identifier in square brackets.
        const std::string message = error.what();
        throw FormatError(message.substr(message.find("] ") + 2));
    }
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::string JsonValue::Dump(int indent) const {
    return Raw().dump(indent, ' ', false, Json::error_handler_t::replace);
}

JsonValue JsonValue::FromRaw(Json json) {
    JsonValue value;
    value._json = std::make_shared<Json>(std::move(json));
    return value;
}

const Json& JsonValue::Raw() const {
    static const Json null;
    return _json ? *_json : null;
}

bool JsonValue::IsNull() const {
    return Raw().is_null();
}

bool JsonValue::IsBool() const {
    return Raw().is_boolean();
}

bool JsonValue::IsNumber() const {
    return Raw().is_number();
}

bool JsonValue::IsInteger() const {
    return Raw().is_number_integer();
}

bool JsonValue::IsString() const {
    return Raw().is_string();
}

bool JsonValue::IsArray() const {
    return Raw().is_array();
}

bool JsonValue::IsObject() const {
    return Raw().is_object();
}

std::optional<bool> JsonValue::TryBool() const {
    if (!IsBool()) return std::nullopt;
    return Raw().get<bool>();
}

std::optional<int> JsonValue::TryInt() const {
    const std::optional<std::int64_t> value = TryInt64();
    if (!value || !std::in_range<int>(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::int64_t> JsonValue::TryInt64() const {
    if (!IsInteger()) return WholeNumber<std::int64_t>(Raw());
    if (Raw().is_number_unsigned() && !std::in_range<std::int64_t>(Raw().get<std::uint64_t>())) return std::nullopt;
    return Raw().get<std::int64_t>();
}

std::optional<std::uint64_t> JsonValue::TryUInt64() const {
    if (!IsInteger()) return WholeNumber<std::uint64_t>(Raw());
    if (!Raw().is_number_unsigned() && Raw().get<std::int64_t>() < 0) return std::nullopt;
    return Raw().get<std::uint64_t>();
}

std::optional<double> JsonValue::TryDouble() const {
    if (!IsNumber()) return std::nullopt;
    return Raw().get<double>();
}

std::optional<std::string> JsonValue::TryString() const {
    if (!IsString()) return std::nullopt;
    return Raw().get_ref<const std::string&>();
}

bool JsonValue::AsBool(bool fallback) const {
    return TryBool().value_or(fallback);
}

int JsonValue::AsInt(int fallback) const {
    return TryInt().value_or(fallback);
}

std::int64_t JsonValue::AsInt64(std::int64_t fallback) const {
    return TryInt64().value_or(fallback);
}

float JsonValue::AsFloat(float fallback) const {
    return static_cast<float>(AsDouble(fallback));
}

double JsonValue::AsDouble(double fallback) const {
    return TryDouble().value_or(fallback);
}

std::string JsonValue::AsString(std::string_view fallback) const {
    return TryString().value_or(std::string(fallback));
}

std::string JsonValue::ToText() const {
    return IsString() || IsNull() ? AsString() : Dump();
}

std::size_t JsonValue::Size() const {
    return Raw().is_structured() ? Raw().size() : 0;
}

bool JsonValue::Contains(std::string_view key) const {
    return FindMember(Raw(), key) != nullptr;
}

const JsonValue JsonValue::operator[](std::string_view key) const {
    const Json* member = FindMember(Raw(), key);
    return member ? Child(*member) : JsonValue();
}

const JsonValue JsonValue::At(std::size_t index) const {
    return IsArray() && index < Size() ? Child(Raw()[index]) : JsonValue();
}

std::vector<JsonValue> JsonValue::Items() const {
    std::vector<JsonValue> items;
    if (!IsArray()) return items;
    items.reserve(Size());
    for (const Json& item : Raw()) items.push_back(Child(item));
    return items;
}

std::vector<JsonMember> JsonValue::Members() const {
    std::vector<JsonMember> members;
    if (!IsObject()) return members;
    members.reserve(Size());
    for (const auto& [key, value] : Raw().get_ref<const Json::object_t&>()) members.push_back({key, Child(value)});
    return members;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    Json member = value.Take();
    if (!IsObject()) *this = Object();
    Edit()[std::string(key)] = std::move(member);
    return *this;
}

bool JsonValue::Remove(std::string_view key) {
    return Contains(key) && Edit().erase(std::string(key)) > 0;
}

JsonValue& JsonValue::Append(JsonValue item) {
    Json taken = item.Take();
    if (!IsArray()) *this = Array();
    Edit().push_back(std::move(taken));
    return *this;
}

void JsonValue::Merge(const JsonValue& overlay) {
    const JsonValue source = overlay;
    MergeInto(Edit(), source.Raw());
}

bool JsonValue::operator==(const JsonValue& other) const {
    return Raw() == other.Raw();
}

JsonValue JsonValue::Child(const Json& child) const {
    JsonValue value;
    value._json = std::shared_ptr<Json>(_json, const_cast<Json*>(&child));
    return value;
}

Json& JsonValue::Edit() {
    if (_json.use_count() != 1) _json = std::make_shared<Json>(Raw());
    return *_json;
}

Json JsonValue::Take() {
    Json taken = std::move(Edit());
    _json.reset();
    return taken;
}

}  // namespace karvex
