#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "framework/core/save/key_index.h"

namespace karvex::core {

class SaveArray;
class SaveObject;

// Save files store these numbers.
KARVEX_ENUM(SaveValueType, Invalid, Object, Array, String, Number, Bool);

/// A text node. An absent text is held, and written, as the empty text.
class SaveString {
public:
    SaveString() = default;
    SaveString(std::string value) : Value(std::move(value)) {}
    SaveString(std::string_view value) : Value(value) {}
    SaveString(const char* value) : Value(value ? value : "") {}

    explicit operator const std::string&() const { return Value; }
    bool operator==(const SaveString&) const = default;

    std::string Value;
};

/// A number node. Every number is held as a double, whatever type it came from.
class SaveNumber {
public:
    SaveNumber() = default;
    SaveNumber(double value) : Value(value) {}
    SaveNumber(float value) : Value(value) {}
    SaveNumber(int value) : Value(value) {}
    /// Rounded to the nearest double: exact up to 2 to the power 53 in magnitude.
    SaveNumber(std::int64_t value) : Value(static_cast<double>(value)) {}

    explicit operator double() const { return Value; }
    /// Rounded to single precision.
    explicit operator float() const { return static_cast<float>(Value); }
    /// Truncated towards zero.
    explicit operator int() const;
    explicit operator std::int64_t() const;
    bool operator==(const SaveNumber&) const = default;

    double Value = 0;
};

/// A boolean node.
class SaveBool {
public:
    SaveBool() = default;
    SaveBool(bool value) : Value(value) {}

    explicit operator bool() const { return Value; }
    bool operator==(const SaveBool&) const = default;

    bool Value = false;
};

/// One node of a save document, or none: a SaveObject, SaveArray, SaveString, SaveNumber or SaveBool. Reading a node
/// as what it is not never fails: it gives 0, false, or an empty text, object or array. Copies are cheap, and nodes
/// never change once they are made. Writing and reading are SaveWriter's and SaveReader's, which keep the one key table
/// of a document.
class SaveValue {
public:
    SaveValue();
    SaveValue(SaveObject object);
    SaveValue(SaveArray array);
    SaveValue(SaveString text);
    SaveValue(SaveNumber number);
    SaveValue(SaveBool flag);
    SaveValue(std::string text);
    SaveValue(std::string_view text);
    SaveValue(const char* text);
    SaveValue(int number);
    SaveValue(std::int64_t number);
    SaveValue(double number);
    template <std::same_as<bool> Bool>
    SaveValue(Bool flag) : SaveValue(SaveBool(flag)) {}
    SaveValue(const SaveValue&);
    SaveValue(SaveValue&&) noexcept;
    SaveValue& operator=(const SaveValue&);
    SaveValue& operator=(SaveValue&&) noexcept;
    ~SaveValue();

    /// A new empty node of a type: an empty object or array, the empty text, 0 or false; none for any other type.
    static SaveValue Instantiate(SaveValueType type);

    SaveValueType GetSaveValueType() const { return static_cast<SaveValueType>(_content.index()); }
    /// "Object", "Array", "String", "Number" or "Bool"; "Invalid" for none.
    std::string GetSaveValueTypeString() const;
    bool IsNone() const { return GetSaveValueType() == SaveValueType::Invalid; }
    bool IsObject() const { return GetSaveValueType() == SaveValueType::Object; }
    bool IsArray() const { return GetSaveValueType() == SaveValueType::Array; }
    bool IsString() const { return GetSaveValueType() == SaveValueType::String; }
    bool IsNumber() const { return GetSaveValueType() == SaveValueType::Number; }
    bool IsBool() const { return GetSaveValueType() == SaveValueType::Bool; }

    const SaveObject& AsObject() const;
    const SaveArray& AsArray() const;
    const std::string& AsString() const;
    double AsDouble() const;
    float AsFloat() const;
    /// Truncated towards zero.
    int AsInt() const;
    std::int64_t AsLong() const;
    bool AsBool() const;

    bool operator==(const SaveValue& other) const;

private:
    // In the order of SaveValueType.
    std::variant<std::monostate, std::shared_ptr<const SaveObject>, std::shared_ptr<const SaveArray>, SaveString,
                 SaveNumber, SaveBool>
        _content;
};

/// A key of a save object: a text, or an enum value, which stands for its name.
class SaveKey {
public:
    SaveKey(std::string text) : _text(std::move(text)) {}
    SaveKey(std::string_view text) : _text(text) {}
    SaveKey(const char* text) : _text(text) {}
    template <NamedEnum Tag>
    SaveKey(Tag tag) : _text(EnumName(tag)) {}

    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

/// Nodes by key, in the order in which the keys were first set. Keys such as "$12" are reserved by the file format.
/// The entries lie side by side, so that writing a document walks memory in order; an object of more than a few
/// entries also keeps an index of its keys.
class SaveObject {
public:
    using Entry = std::pair<std::string, SaveValue>;
    using Entries = std::vector<Entry>;

    SaveObject();
    SaveObject(const SaveObject&);
    SaveObject(SaveObject&&) noexcept;
    SaveObject& operator=(const SaveObject&);
    SaveObject& operator=(SaveObject&&) noexcept;
    ~SaveObject();

    /// None when the key is missing.
    const SaveValue& operator[](const SaveKey& key) const;
    SaveValue Get(const SaveKey& key, const SaveValue& defaultValue) const;
    bool Has(const SaveKey& key) const;
    /// Adds the key, or replaces its node where it stands.
    SaveObject& Set(const SaveKey& key, SaveValue value);
    /// The same; the comment is not stored.
    SaveObject& Set(const SaveKey& key, std::string_view comment, SaveValue value);

    int Count() const { return static_cast<int>(_items.size()); }
    Entries::const_iterator begin() const { return _items.begin(); }
    Entries::const_iterator end() const { return _items.end(); }

    /// The binary form of the object alone, with a key table of its own. Reading throws FormatError.
    std::string ToBinary() const;
    static SaveObject FromBinary(std::string_view bytes);
    std::string ToBase64String() const;
    /// Empty for an empty text.
    static std::optional<SaveObject> FromBase64String(std::string_view text);

    bool operator==(const SaveObject& other) const;

private:
    const SaveValue* Find(std::string_view key) const;
    std::optional<std::size_t> PlaceOf(std::string_view key) const;
    /// The key of the entry at a place.
    auto KeyAt() const {
        return [this](std::size_t place) -> std::string_view { return _items[place].first; };
    }

    Entries _items;
    /// Empty while the object is small enough to search entry by entry.
    KeyIndex _index;
};

/// An ordered list of nodes.
class SaveArray {
public:
    SaveArray() = default;
    explicit SaveArray(std::vector<SaveValue> items) : _items(std::move(items)) {}

    /// An array of texts, numbers or booleans.
    template <class Range>
    static SaveArray Of(const Range& values) {
        SaveArray array;
        for (const auto& value : values) array.Add(value);
        return array;
    }

    void Add(SaveValue value);
    /// The same; the comment is not stored.
    void Add(SaveValue value, std::string_view comment);
    /// Throws OutOfRangeError.
    const SaveValue& operator[](int index) const;
    int Count() const { return static_cast<int>(_items.size()); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    bool operator==(const SaveArray&) const = default;

private:
    std::vector<SaveValue> _items;
};

}  // namespace karvex::core
