/*
 * Reads the theme on first use and answers lookups of colours, styles and sprites by name. Colours
 * go through FindColor, which tries the theme's own entries before plain colours and applies an
 * optional alpha; ColorNamed adds the logging and the magenta fallback. The content check uses the
 * same lookups as the running program.
 */
#include "engine/widgets/theme.h"

#include <charconv>

#include "base/log.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/math/color_names.h"
#include "engine/scene/global.h"
#include "engine/widgets/sprite.h"

namespace karvex {
namespace {

constexpr std::string_view ThemeFile = "ui/theme.json";

Global<Theme> current;

// The pointer leads into the map itself, so it holds only as long as the entry stays there. Null
// means that there is no such entry.
template <class T>
const T* Find(const std::map<std::string, T>& entries, const std::string& name) {
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

KARVEX_ASSET(Theme);
KARVEX_REGISTER(RegisterColorNames(&Theme::FindColor));

void TextStyle::Describe(Fields& fields) {
    fields("font", font);
    fields("size", size);
    fields("color", color);
    fields("tracking", tracking);
    fields("lines", lines);
    fields("upper", upperCase);
    fields("shadow", shadow);
    fields("outline", outline);
}

void SpriteAlias::Describe(Fields& fields) {
    fields("icon", icon);
    fields("path", path);
    fields("aspect", aspect);
    fields("texture", texture);
    fields("color", color);
}

void Theme::Describe(Fields& fields) {
    fields("colors", _colors);
    fields("styles", _styles);
    fields("sprites", _sprites);
}

void Theme::CheckContent(ContentReport& report) {
    const auto checkColor = [&](const std::string& color) {
        if (!FindColor(color)) report.Error("unknown colour \"" + color + "\"");
    };
    // Looking up an entry's name has its value parsed, so a value that is no colour is reported
    // under its name.
    for (const auto& [name, color] : _colors) checkColor(name);
    for (const auto& [name, style] : _styles) checkColor(style.color);
    for (const auto& [name, alias] : _sprites) {
        checkColor(alias.color);
        if (!Sprite::Exists(name)) report.Error("the sprite \"" + name + "\" stands for nothing");
    }
}

const Theme& Theme::Current() {
    // Colours are asked for in the middle of loading other content, so the theme is read past the content cache.
    const bool isNew = !current.Exists();
    // The file is read only while the theme does not exist yet, so a failure is logged once and
    // later calls go on with the theme as it stands.
    if (isNew && !ReadJsonText(Resources::ReadText(ThemeFile).value_or(""), *current)) {
        Log::Error("The theme \"{}\" is missing or damaged", ThemeFile);
    }
    return *current;
}

// For "accent/0.5" the alpha 0.5 is read from behind the slash and "accent" is looked up. If that
// colour has an alpha of 0.8 itself, the result has 0.4.
std::optional<Color> Theme::FindColor(std::string_view name) {
    float alpha = 1;
    if (const std::size_t slash = name.find('/'); slash != std::string_view::npos) {
        const char* end = name.data() + name.size();
        // The number has to reach to the end of the name: "accent/0.5x" is no colour.
        if (std::from_chars(name.data() + slash + 1, end, alpha).ptr != end) return std::nullopt;
        name = name.substr(0, slash);
    }
    // A name with a leading # skips the theme, which therefore need not be loaded for it.
    const std::string* themed =
        name.empty() || name.starts_with('#') ? nullptr : Find(Current()._colors, std::string(name));
    const std::optional<Color> color = Color::Parse(themed ? *themed : name);
    return color ? std::optional(color->WithAlpha(color->a * alpha)) : std::nullopt;
}

Color Theme::ColorNamed(std::string_view name) {
    if (const std::optional<Color> color = FindColor(name)) return *color;
    Log::Error("The theme has no colour \"{}\"", name);
    return Color::Magenta;
}

const TextStyle* Theme::FindStyle(const std::string& name) const {
    return Find(_styles, name);
}

const SpriteAlias* Theme::FindSprite(const std::string& name) const {
    return Find(_sprites, name);
}

}  // namespace karvex
