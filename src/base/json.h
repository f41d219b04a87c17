#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvex {

/// The JSON library's own value. Using it takes <nlohmann/json.hpp>, which is slow to compile: prefer JsonValue.
using Json = nlohmann::ordered_json;

struct JsonMember;

/// Any JSON value, with members in their order and exact 64-bit integers. Copies and children are cheap and
/// independent: they share storage until one is changed. Looking up what is not there gives null.
class JsonValue {
public:
    JsonValue();
    JsonValue(std::nullptr_t);
    template <std::same_as<bool> Bool>
    JsonValue(Bool value) : JsonValue(FromBool(value)) {}
    JsonValue(int value);
    JsonValue(unsigned value);
    JsonValue(long value);
    JsonValue(unsigned long value);
    JsonValue(long long value);
    /// Written with the shortest digits that give the same float back: 0.1f is 0.1.
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(const char* text);
    JsonValue(std::string_view text);
    JsonValue(const std::string& text);
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    /// `JsonValue::Object({{"id", 7}, {"name", name}})`.
    static JsonValue Object();
    static JsonValue Object(std::initializer_list<JsonMember> members);
    static JsonValue Array(std::initializer_list<JsonValue> items = {});

    /// Comments are allowed. Throws FormatError, naming the line and column.
    static JsonValue Parse(std::string_view text);
    static std::optional<JsonValue> TryParse(std::string_view text);
    /// Compact unless an indent is given.
    std::string Dump(int indent = -1) const;

    static JsonValue FromRaw(Json json);
    const Json& Raw() const;

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    /// Each is empty when the value is of another kind or does not fit; 3.0 counts as a whole number.
    std::optional<bool> TryBool() const;
    std::optional<int> TryInt() const;
    std::optional<std::int64_t> TryInt64() const;
    std::optional<std::uint64_t> TryUInt64() const;
    std::optional<double> TryDouble() const;
    std::optional<std::string> TryString() const;

    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    std::string AsString(std::string_view fallback = {}) const;
    /// A string's own text, nothing for null, and the JSON text of anything else.
    std::string ToText() const;

    /// The number of items or members.
    std::size_t Size() const;
    bool Contains(std::string_view key) const;
    /// Children are read here and changed through Set; the const keeps `json["key"] = 1` from compiling.
    const JsonValue operator[](std::string_view key) const;
    const JsonValue At(std::size_t index) const;
    std::vector<JsonValue> Items() const;
    std::vector<JsonMember> Members() const;

    /// Adds or replaces a member; a value that is not an object becomes an empty one first.
    JsonValue& Set(std::string_view key, JsonValue value);
    bool Remove(std::string_view key);
    /// Adds an item; a value that is not an array becomes an empty one first.
    JsonValue& Append(JsonValue item);
    /// Lays another value over this one: objects merge member by member, anything else replaces.
    void Merge(const JsonValue& overlay);

    bool operator==(const JsonValue& other) const;

private:
    static JsonValue FromBool(bool value);
    JsonValue Child(const Json& child) const;
    Json& Edit();
    Json Take();

    std::shared_ptr<Json> _json;
};

/// One member of a JSON object.
struct JsonMember {
    std::string key;
    JsonValue value;
};

}  // namespace karvex
