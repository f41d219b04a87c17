#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvex {

/// A 128-bit identifier; all zero by default.
class Guid {
public:
    /// A random (version 4) identifier.
    static Guid New();
    /// Reads 32 hexadecimal digits, with or without hyphens, also in braces or in parentheses.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);

    bool IsEmpty() const { return *this == Guid(); }
    /// Lower case with hyphens; the format "N" leaves them out.
    std::string ToString(std::string_view format = {}) const;

    auto operator<=>(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> _bytes{};
};

}  // namespace karvex
