#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// Every property of a box: its name in code, its field, its name in CSS, its initial value, and when it is inherited.
#define KARVEX_CSS_BOX_PROPERTIES(X)                                                                    \
    X(BackgroundColor, _backgroundColor, "background-color", "transparent", OnRequest)                  \
    X(BackgroundGradient, _backgroundGradient, "background-gradient", "none", OnRequest)                \
    X(BackgroundGradientAngle, _backgroundGradientAngle, "background-gradient-angle", "90", OnRequest)  \
    X(BackgroundImage, _backgroundImage, "background-image", "none", OnRequest)                         \
    X(BackgroundImagePortrait, _backgroundImagePortrait, "background-image-portrait", "none", Never)    \
    X(BackgroundImageLandscape, _backgroundImageLandscape, "background-image-landscape", "none", Never) \
    X(BackgroundPosition, _backgroundPosition, "background-position", "0% 0%", OnRequest)               \
    X(BackgroundRepeat, _backgroundRepeat, "background-repeat", "repeat", OnRequest)                    \
    X(BorderTopWidth, _borderTopWidth, "border-top-width", "medium", OnRequest)                         \
    X(BorderRightWidth, _borderRightWidth, "border-right-width", "medium", OnRequest)                   \
    X(BorderBottomWidth, _borderBottomWidth, "border-bottom-width", "medium", OnRequest)                \
    X(BorderLeftWidth, _borderLeftWidth, "border-left-width", "medium", OnRequest)                      \
    X(BorderTopColor, _borderTopColor, "border-top-color", "black", OnRequest)                          \
    X(BorderRightColor, _borderRightColor, "border-right-color", "black", OnRequest)                    \
    X(BorderBottomColor, _borderBottomColor, "border-bottom-color", "black", OnRequest)                 \
    X(BorderLeftColor, _borderLeftColor, "border-left-color", "black", OnRequest)                       \
    X(BorderTopStyle, _borderTopStyle, "border-top-style", "none", OnRequest)                           \
    X(BorderRightStyle, _borderRightStyle, "border-right-style", "none", OnRequest)                     \
    X(BorderBottomStyle, _borderBottomStyle, "border-bottom-style", "none", OnRequest)                  \
    X(BorderLeftStyle, _borderLeftStyle, "border-left-style", "none", OnRequest)                        \
    X(BorderSpacing, _borderSpacing, "border-spacing", "0", Always)                                     \
    X(BorderCollapse, _borderCollapse, "border-collapse", "separate", Always)                           \
    X(Bottom, _bottom, "bottom", "", OnRequest)                                                         \
    X(Color, _color, "color", "black", Always)                                                          \
    X(Content, _content, "content", "normal", Never)                                                    \
    X(CornerNwRadius, _cornerNwRadius, "corner-nw-radius", "0", OnRequest)                              \
    X(CornerNeRadius, _cornerNeRadius, "corner-ne-radius", "0", OnRequest)                              \
    X(CornerSeRadius, _cornerSeRadius, "corner-se-radius", "0", OnRequest)                              \
    X(CornerSwRadius, _cornerSwRadius, "corner-sw-radius", "0", OnRequest)                              \
    X(CornerRadius, _cornerRadius, "corner-radius", "0", OnRequest)                                     \
    X(EmptyCells, _emptyCells, "empty-cells", "show", Always)                                           \
    X(Direction, _direction, "direction", "ltr", Always)                                                \
    X(Display, _display, "display", "inline", OnRequest)                                                \
    X(FontFamily, _fontFamily, "font-family", "", Always)                                               \
    X(FontSize, _fontSize, "font-size", "medium", Always)                                               \
    X(FontStyle, _fontStyle, "font-style", "normal", Always)                                            \
    X(FontVariant, _fontVariant, "font-variant", "normal", Always)                                      \
    X(FontWeight, _fontWeight, "font-weight", "normal", Always)                                         \
    X(Float, _float, "float", "none", OnRequest)                                                        \
    X(Height, _height, "height", "auto", OnRequest)                                                     \
    X(MaxHeight, _maxHeight, "max-height", "none", OnRequest)                                           \
    X(MarginBottom, _marginBottom, "margin-bottom", "0", OnRequest)                                     \
    X(MarginLeft, _marginLeft, "margin-left", "0", OnRequest)                                           \
    X(MarginRight, _marginRight, "margin-right", "0", OnRequest)                                        \
    X(MarginTop, _marginTop, "margin-top", "0", OnRequest)                                              \
    X(Left, _left, "left", "auto", OnRequest)                                                           \
    X(LineHeight, _lineHeight, "line-height", "normal", Always)                                         \
    X(ListStyleType, _listStyleType, "list-style-type", "disc", Always)                                 \
    X(ListStyleImage, _listStyleImage, "list-style-image", "", Always)                                  \
    X(ListStylePosition, _listStylePosition, "list-style-position", "outside", Always)                  \
    X(ListStyle, _listStyle, "list-style", "", Always)                                                  \
    X(Overflow, _overflow, "overflow", "visible", OnRequest)                                            \
    X(PaddingLeft, _paddingLeft, "padding-left", "0", OnRequest)                                        \
    X(PaddingBottom, _paddingBottom, "padding-bottom", "0", OnRequest)                                  \
    X(PaddingRight, _paddingRight, "padding-right", "0", OnRequest)                                     \
    X(PaddingTop, _paddingTop, "padding-top", "0", OnRequest)                                           \
    X(PageBreakInside, _pageBreakInside, "page-break-inside", "auto", Never)                            \
    X(Right, _right, "right", "", OnRequest)                                                            \
    X(TextAlign, _textAlign, "text-align", "", Always)                                                  \
    X(TextDecoration, _textDecoration, "text-decoration", "", OnRequest)                                \
    X(TextIndent, _textIndent, "text-indent", "0", Always)                                              \
    X(Top, _top, "top", "auto", OnRequest)                                                              \
    X(Position, _position, "position", "static", OnRequest)                                             \
    X(VerticalAlign, _verticalAlign, "vertical-align", "baseline", Always)                              \
    X(Width, _width, "width", "auto", OnRequest)                                                        \
    X(MaxWidth, _maxWidth, "max-width", "none", OnRequest)                                              \
    X(WordSpacing, _wordSpacing, "word-spacing", "normal", OnRequest)                                   \
    X(WordBreak, _wordBreak, "word-break", "normal", Always)                                            \
    X(WhiteSpace, _whiteSpace, "white-space", "normal", Always)                                         \
    X(Visibility, _visibility, "visibility", "visible", Always)                                         \
    X(Transform, _transform, "transform", "", Never)

/// The text shadow of each side, as an x offset, a y offset and a colour.
#define KARVEX_CSS_SHADOW_SLOTS(X)                                                          \
    X(TextShadowTopX, _textShadowTopX, "text-shadow-top-x", "", Never)                      \
    X(TextShadowTopY, _textShadowTopY, "text-shadow-top-y", "", Never)                      \
    X(TextShadowTopColor, _textShadowTopColor, "text-shadow-top-color", "", Never)          \
    X(TextShadowRightX, _textShadowRightX, "text-shadow-right-x", "", Never)                \
    X(TextShadowRightY, _textShadowRightY, "text-shadow-right-y", "", Never)                \
    X(TextShadowRightColor, _textShadowRightColor, "text-shadow-right-color", "", Never)    \
    X(TextShadowBottomX, _textShadowBottomX, "text-shadow-bottom-x", "", Never)             \
    X(TextShadowBottomY, _textShadowBottomY, "text-shadow-bottom-y", "", Never)             \
    X(TextShadowBottomColor, _textShadowBottomColor, "text-shadow-bottom-color", "", Never) \
    X(TextShadowLeftX, _textShadowLeftX, "text-shadow-left-x", "", Never)                   \
    X(TextShadowLeftY, _textShadowLeftY, "text-shadow-left-y", "", Never)                   \
    X(TextShadowLeftColor, _textShadowLeftColor, "text-shadow-left-color", "", Never)

#define KARVEX_CSS_PROPERTIES(X) KARVEX_CSS_BOX_PROPERTIES(X) KARVEX_CSS_SHADOW_SLOTS(X)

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
#define KARVEX_CSS_INFO(Name, field, name, initialValue, inheritance) {name, initialValue, CssInheritance::inheritance},
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_INFO)
#undef KARVEX_CSS_INFO
};

/// The property of a CSS name (lower case, with hyphens); none for a name that no box keeps. A property is read and
/// written by name as `box.Get(*FindCssProperty(name))` and `box.Set(...)`, so there is no separate helper that takes
/// the name with each read or write: the cascade looks each declaration's name up once, when the rule is read.
std::optional<CssProperty> FindCssProperty(std::string_view name);

}  // namespace karvex::ui::html
