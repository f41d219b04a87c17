#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/enum.h"
#include "base/ordered_map.h"

namespace karvex::analytics {

/// The value of a parameter or user property: absent, or the text of a number, flag, enum or string.
/// Floating-point numbers are written with the current culture's decimal separator.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    Value(const char* text);
    Value(std::string_view text) : _text(text) {}
    Value(std::string text) : _text(std::move(text)) {}
    Value(float number);
    Value(double number);

    template <std::same_as<bool> Bool>
    Value(Bool flag) : _text(flag ? "True" : "False") {}
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool>)
    Value(Integer number) : _text(std::to_string(number)) {}
    template <NamedEnum Enum>
    Value(Enum value) : _text(EnumName(value)) {}
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

    const std::optional<std::string>& Text() const { return _text; }

    bool operator==(const Value&) const = default;

private:
    std::optional<std::string> _text;
};

/// What a sender hands over: `{{"Weapon", name}, {"Price", 400}}`.
using Parameters = OrderedMap<std::string, Value>;

/// What a logger receives.
using TextParameters = OrderedMap<std::string, std::string>;

}  // namespace karvex::analytics
