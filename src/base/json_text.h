#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvex {

/// Writes compact JSON into a text of its own, for messages sent many times a second: once the text has grown to their
/// size, writing one allocates nothing. Objects and arrays nest up to 16 deep.
class JsonWriter {
public:
    /// Starts a new text, keeping the room of the last.
    JsonWriter& Clear();
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    /// The name of the next member of the object being written.
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);
    JsonWriter& Int(std::int64_t number);
    /// The shortest digits that read back as the same number; a number that is not finite is written as null.
    JsonWriter& Double(double number);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    /// A value that is JSON already, as it stands.
    JsonWriter& Raw(std::string_view json);

    std::string_view Text() const { return _text; }

private:
    static constexpr std::size_t MaxDepth = 16;

    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string _text;
    /// Whether the object or array at each depth has an item yet.
    std::array<bool, MaxDepth> _hasItem{};
    std::size_t _depth = 0;
    bool _afterKey = false;
};

/// One value inside JSON text, read where it lies: looking up a member or reading a number or a text allocates
/// nothing. It never outlives the text. A view of what is missing or malformed is empty, and so is each of its
/// members; what it reads as is then nothing.
class JsonView {
public:
    JsonView() = default;
    /// The text when it is one whole well-formed JSON value (nested at most 64 deep), else an empty view.
    static JsonView Of(std::string_view text);

    bool IsEmpty() const { return _text.empty(); }
    bool IsObject() const { return !_text.empty() && _text.front() == '{'; }
    bool IsArray() const { return !_text.empty() && _text.front() == '['; }
    bool IsString() const { return !_text.empty() && _text.front() == '"'; }
    bool IsNull() const { return _text == "null"; }

    /// The first member of that name, if this is an object that has one.
    JsonView operator[](std::string_view key) const;
    /// A text without escapes, as it stands; nothing for a text with escapes, which only a full parse reads.
    std::optional<std::string_view> TryString() const;
    std::optional<bool> TryBool() const;
    std::optional<double> TryDouble() const;
    /// A whole number that fits; 3.0 counts.
    std::optional<std::int64_t> TryInt64() const;
    std::optional<int> TryInt() const;
    std::string_view AsString(std::string_view fallback = {}) const { return TryString().value_or(fallback); }
    bool AsBool(bool fallback = false) const { return TryBool().value_or(fallback); }
    int AsInt(int fallback = 0) const { return TryInt().value_or(fallback); }
    double AsDouble(double fallback = 0) const { return TryDouble().value_or(fallback); }

    /// The value's own JSON text.
    std::string_view Text() const { return _text; }

private:
    explicit JsonView(std::string_view text) : _text(text) {}

    std::string_view _text;
};

}  // namespace karvex
