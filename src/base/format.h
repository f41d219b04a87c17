#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/culture.h"
#include "base/date_time.h"
#include "base/enum.h"
#include "base/guid.h"
#include "base/time_span.h"

namespace karvex {

/// One argument of a composite format: a number, boolean, text, enum, date, span or GUID. It owns its value.
class FormatArgument {
public:
    struct Integer {
        std::uint64_t bits;
        bool isSigned;
        int byteCount;
    };
    struct Enumerator {
        const EnumTable* table;
        int value;
    };

    FormatArgument();
    template <std::integral T>
    FormatArgument(T value) : FormatArgument(Integer{static_cast<std::uint64_t>(value), T(-1) < T(0), sizeof(T)}) {}
    template <NamedEnum E>
    FormatArgument(E value) : FormatArgument(Enumerator{&EnumTableOf<E>(), static_cast<int>(value)}) {}
    FormatArgument(Integer value);
    FormatArgument(Enumerator value);
    FormatArgument(bool value);
    FormatArgument(char value);
    FormatArgument(float value);
    FormatArgument(double value);
    FormatArgument(const char* text);
    FormatArgument(std::string_view text);
    FormatArgument(const std::string& text);
    FormatArgument(DateTime value);
    FormatArgument(TimeSpan value);
    FormatArgument(Guid value);
    FormatArgument(const void*) = delete;
    FormatArgument(const FormatArgument&);
    FormatArgument& operator=(const FormatArgument&);
    ~FormatArgument();

    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    std::variant<std::string, Integer, Enumerator, float, double, DateTime, TimeSpan, Guid> _value;
};

/// One value as text. Numbers take the standard formats (N0, D3, X2, F1, P1, E2, G, R) and patterns ("0.00", "#,##0",
/// "00.00%", "+#;-#;0"), rounding half away from zero; without one, a float has at most 7 significant digits and a
/// double 15. Booleans are "True" and "False".
std::string ToText(const FormatArgument& value, std::string_view format = {},
                   const Culture& culture = Culture::Invariant());

/// Fills "{index[,width][:format]}" places; "{{" and "}}" are braces. Throws FormatError.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArgument> arguments);

/// `Format(Culture::Current(), "{0:N0} / {1:N0}", score, target)`.
template <class... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    const FormatArgument arguments[] = {FormatArgument(args)..., FormatArgument()};
    return FormatList(culture, format, {arguments, sizeof...(Args)});
}

/// The same in the invariant culture.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(Culture::Invariant(), format, args...);
}

}  // namespace karvex
