#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/ui/html/css_data.h"
#include "framework/ui/html/css_value_parser.h"

namespace karvex::ui::html {

/// The rules that every page starts from.
const std::string& DefaultStyleSheet();

/// Reads a small, forgiving subset of CSS: what it does not understand it skips.
class CssParser {
public:
    /// Its value parser reads colour names through the adapter; the popups supply none.
    CssParser(RAdapter* adapter, CssCanvas canvas)
        : _adapter(adapter), _valueParser(adapter, canvas), _canvas(canvas) {}

    CssCanvas Canvas() const { return _canvas; }

    /// New style data of the sheet's rules, read under "all". With `combineWithDefault` it starts as a copy of the
    /// adapter's default style data, which needs an adapter; the popups combine with none.
    CssData ParseStyleSheet(std::string_view stylesheet, bool combineWithDefault) const;
    /// Adds the sheet's rules. Of its "@media" blocks only those for `media` are read, unless that is "all".
    void ParseStyleSheet(CssData& cssData, std::string_view stylesheet, std::string_view media) const;

    /// One rule; none for a pseudo-class other than "link" and "hover".
    std::optional<CssBlock> ParseCssBlock(std::string_view className, std::string_view blockSource) const;
    /// The first name of a list of families, as the "face" of a "font" element gives it: ParseFontFamilyProperty.
    static std::string_view ParseFontFamily(std::string_view value);
    /// The first name of a list of families, unquoted; "inherit" for an empty list.
    static std::string_view ParseFontFamilyProperty(std::string_view propValue);
    /// Stores one declaration, with shorthands expanded.
    void AddProperty(std::string_view name, std::string_view value, CssDeclarations& properties) const;

private:
    RAdapter* _adapter;
    CssValueParser _valueParser;
    CssCanvas _canvas;
};

}  // namespace karvex::ui::html
