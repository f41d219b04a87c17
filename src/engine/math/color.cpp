#include "engine/math/color.h"

#include "engine/math/scalar.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <utility>

namespace karvex {
namespace {

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"white", Color::White},   {"black", Color::Black}, {"clear", Color::Clear},     {"gray", Color::Gray},
    {"grey", Color::Gray},     {"red", Color::Red},     {"green", Color::Green},     {"blue", Color::Blue},
    {"yellow", Color::Yellow}, {"cyan", Color::Cyan},   {"magenta", Color::Magenta}, {"orange", Color::Rgb(0xFFA500)},
};

std::uint8_t ToByte(float channel) {
    return channel > 0 ? static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5F) : 0;
}

}  // namespace

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float shift) {
        const float pure = Clamp01(std::abs(Repeat(hue * 6 + shift, 6) - 3) - 1);
        return value * karvex::Lerp(1, pure, saturation);
    };
    return {channel(0), channel(4), channel(2)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    for (const auto& [name, color] : NamedColors) {
        if (name == text) {
            return color;
        }
    }
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    const std::size_t digits = text.size() <= 4 ? 1 : 2;
    int channels[4] = {255, 255, 255, 255};
    for (std::size_t index = 0; index * digits < text.size(); ++index) {
        const char* start = text.data() + index * digits;
        std::uint8_t value = 0;
        if (std::from_chars(start, start + digits, value, 16).ptr != start + digits) {
            return std::nullopt;
        }
        channels[index] = digits == 1 ? value * 17 : value;
    }
    return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
Color Color::LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}

std::string Color::ToHex(bool withAlpha) const {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a))
        .substr(0, withAlpha ? 8 : 6);
}

Color32 Color32::From(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace karvex
