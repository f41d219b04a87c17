#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/asset.h"
#include "engine/math/color.h"

namespace karvex {

/// A named way of setting text.
struct TextStyle {
    std::string font = "Roboto";
    float size = 20;
    std::string color = "#ffffff";
    float tracking = 0;
    int lines = 0;
    bool upperCase = false;
    bool shadow = false;
    float outline = 0;

    void Describe(Fields& fields);
};

/// What a sprite name stands for: an icon of the icon font, an `IconPath`, or a picture among the resources.
struct SpriteAlias {
    std::string icon;
    std::string path;
    float aspect = 1;  ///< Of a path's grid.
    std::string texture;
    std::string color = "#ffffff";

    void Describe(Fields& fields);
};

/// The colours, text styles and sprites that content and code refer to by name.
class Theme : public Asset {
public:
    /// The resource "ui/theme".
    static const Theme& Current();

    /// A theme colour or a plain one ("#rrggbb", "red"), optionally with an alpha: "accent/0.5".
    static std::optional<Color> FindColor(std::string_view name);
    /// The same; an unknown name is logged and gives magenta.
    static Color ColorNamed(std::string_view name);

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    const TextStyle* FindStyle(const std::string& name) const;
    const SpriteAlias* FindSprite(const std::string& name) const;

private:
    std::map<std::string, std::string> _colors;
    std::map<std::string, TextStyle> _styles;
    std::map<std::string, SpriteAlias> _sprites;
};

}  // namespace karvex
