#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/field_type.h"

namespace karvex {

/// A colour as the screen shows it, with channels in 0..1 and straight alpha.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    /// From 0xRRGGBB.
    static constexpr Color Rgb(std::uint32_t rgb) { return FromBytes(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
                static_cast<float>(a) / 255};
    }
    /// Hue, saturation and value are in 0..1.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads RGB, RGBA, RRGGBB or RRGGBBAA, with or without a leading '#', or the lower-case name of a plain colour.
    static std::optional<Color> Parse(std::string_view text);
    static Color Lerp(Color from, Color to, float t);
    static Color LerpUnclamped(Color from, Color to, float t);

    /// "RRGGBB" or "RRGGBBAA".
    std::string ToHex(bool withAlpha = false) const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299F * r + 0.587F * g + 0.114F * b; }

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5F, 0.5F, 0.5F};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

/// A colour in four bytes, as pixels and vertices store it.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static Color32 From(Color color);
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    constexpr bool operator==(const Color32&) const = default;
};

/// In content: "#rrggbb", "#rrggbbaa", a name, or [r, g, b, a] in 0..1 with alpha optional.
KARVEX_FIELD_TYPE(Color);

}  // namespace karvex
