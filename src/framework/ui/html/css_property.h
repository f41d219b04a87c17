#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// Every property of a box: its name in code and in CSS, its initial value, and when it is inherited.
#define KARVEX_CSS_PROPERTIES(X)                                             \
    X(BackgroundColor, "background-color", "transparent", OnRequest)         \
    X(BackgroundGradient, "background-gradient", "none", OnRequest)          \
    X(BackgroundGradientAngle, "background-gradient-angle", "90", OnRequest) \
    X(BackgroundImage, "background-image", "none", OnRequest)                \
    X(BackgroundImagePortrait, "background-image-portrait", "none", Never)   \
    X(BackgroundImageLandscape, "background-image-landscape", "none", Never) \
    X(BackgroundPosition, "background-position", "0% 0%", OnRequest)         \
    X(BackgroundRepeat, "background-repeat", "repeat", OnRequest)            \
    X(BorderTopWidth, "border-top-width", "medium", OnRequest)               \
    X(BorderRightWidth, "border-right-width", "medium", OnRequest)           \
    X(BorderBottomWidth, "border-bottom-width", "medium", OnRequest)         \
    X(BorderLeftWidth, "border-left-width", "medium", OnRequest)             \
    X(BorderTopColor, "border-top-color", "black", OnRequest)                \
    X(BorderRightColor, "border-right-color", "black", OnRequest)            \
    X(BorderBottomColor, "border-bottom-color", "black", OnRequest)          \
    X(BorderLeftColor, "border-left-color", "black", OnRequest)              \
    X(BorderTopStyle, "border-top-style", "none", OnRequest)                 \
    X(BorderRightStyle, "border-right-style", "none", OnRequest)             \
    X(BorderBottomStyle, "border-bottom-style", "none", OnRequest)           \
    X(BorderLeftStyle, "border-left-style", "none", OnRequest)               \
    X(BorderSpacing, "border-spacing", "0", Always)                          \
    X(BorderCollapse, "border-collapse", "separate", Always)                 \
    X(Bottom, "bottom", "", OnRequest)                                       \
    X(Color, "color", "black", Always)                                       \
    X(Content, "content", "normal", Never)                                   \
    X(CornerNwRadius, "corner-nw-radius", "0", OnRequest)                    \
    X(CornerNeRadius, "corner-ne-radius", "0", OnRequest)                    \
    X(CornerSeRadius, "corner-se-radius", "0", OnRequest)                    \
    X(CornerSwRadius, "corner-sw-radius", "0", OnRequest)                    \
    X(CornerRadius, "corner-radius", "0", OnRequest)                         \
    X(EmptyCells, "empty-cells", "show", Always)                             \
    X(Direction, "direction", "ltr", Always)                                 \
    X(Display, "display", "inline", OnRequest)                               \
    X(FontFamily, "font-family", "", Always)                                 \
    X(FontSize, "font-size", "medium", Always)                               \
    X(FontStyle, "font-style", "normal", Always)                             \
    X(FontVariant, "font-variant", "normal", Always)                         \
    X(FontWeight, "font-weight", "normal", Always)                           \
    X(Float, "float", "none", OnRequest)                                     \
    X(Height, "height", "auto", OnRequest)                                   \
    X(MaxHeight, "max-height", "none", OnRequest)                            \
    X(MarginBottom, "margin-bottom", "0", OnRequest)                         \
    X(MarginLeft, "margin-left", "0", OnRequest)                             \
    X(MarginRight, "margin-right", "0", OnRequest)                           \
    X(MarginTop, "margin-top", "0", OnRequest)                               \
    X(Left, "left", "auto", OnRequest)                                       \
    X(LineHeight, "line-height", "normal", Always)                           \
    X(ListStyleType, "list-style-type", "disc", Always)                      \
    X(ListStyleImage, "list-style-image", "", Always)                        \
    X(ListStylePosition, "list-style-position", "outside", Always)           \
    X(ListStyle, "list-style", "", Always)                                   \
    X(Overflow, "overflow", "visible", OnRequest)                            \
    X(PaddingLeft, "padding-left", "0", OnRequest)                           \
    X(PaddingBottom, "padding-bottom", "0", OnRequest)                       \
    X(PaddingRight, "padding-right", "0", OnRequest)                         \
    X(PaddingTop, "padding-top", "0", OnRequest)                             \
    X(PageBreakInside, "page-break-inside", "auto", Never)                   \
    X(Right, "right", "", OnRequest)                                         \
    X(TextAlign, "text-align", "", Always)                                   \
    X(TextDecoration, "text-decoration", "", OnRequest)                      \
    X(TextIndent, "text-indent", "0", Always)                                \
    X(Top, "top", "auto", OnRequest)                                         \
    X(Position, "position", "static", OnRequest)                             \
    X(VerticalAlign, "vertical-align", "baseline", Always)                   \
    X(Width, "width", "auto", OnRequest)                                     \
    X(MaxWidth, "max-width", "none", OnRequest)                              \
    X(WordSpacing, "word-spacing", "normal", OnRequest)                      \
    X(WordBreak, "word-break", "normal", Always)                             \
    X(WhiteSpace, "white-space", "normal", Always)                           \
    X(Visibility, "visibility", "visible", Always)                           \
    X(Transform, "transform", "", Never)                                     \
    X(TextShadowTopX, "text-shadow-top-x", "", Never)                        \
    X(TextShadowTopY, "text-shadow-top-y", "", Never)                        \
    X(TextShadowTopColor, "text-shadow-top-color", "", Never)                \
    X(TextShadowRightX, "text-shadow-right-x", "", Never)                    \
    X(TextShadowRightY, "text-shadow-right-y", "", Never)                    \
    X(TextShadowRightColor, "text-shadow-right-color", "", Never)            \
    X(TextShadowBottomX, "text-shadow-bottom-x", "", Never)                  \
    X(TextShadowBottomY, "text-shadow-bottom-y", "", Never)                  \
    X(TextShadowBottomColor, "text-shadow-bottom-color", "", Never)          \
    X(TextShadowLeftX, "text-shadow-left-x", "", Never)                      \
    X(TextShadowLeftY, "text-shadow-left-y", "", Never)                      \
    X(TextShadowLeftColor, "text-shadow-left-color", "", Never)

namespace karvex::ui::html {

enum class CssProperty {
#define KARVEX_CSS_ENUMERATOR(Name, ...) Name,
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_ENUMERATOR)
#undef KARVEX_CSS_ENUMERATOR
};

enum class CssInheritance { Never, OnRequest, Always };

struct CssPropertyInfo {
    std::string_view name;
    std::string_view initialValue;
    CssInheritance inheritance;
};

inline constexpr CssPropertyInfo CssProperties[] = {
#define KARVEX_CSS_INFO(Name, name, initialValue, inheritance) {name, initialValue, CssInheritance::inheritance},
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_INFO)
#undef KARVEX_CSS_INFO
};

/// The property of a CSS name (lower case, with hyphens); none for a name that no box keeps. A property is read and
/// written by name as `box.Get(*FindCssProperty(name))` and `box.Set(...)`, so there is no separate helper that takes
/// the name with each read or write: the cascade looks each declaration's name up once, when the rule is read.
std::optional<CssProperty> FindCssProperty(std::string_view name);

}  // namespace karvex::ui::html
