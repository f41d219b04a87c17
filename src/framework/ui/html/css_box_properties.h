#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/ui/html/css_data.h"

namespace karvex::ui::html {

/// The CSS properties of one box, as text, and the font and text shadow that follow from them.
class CssBoxProperties {
public:
    CssBoxProperties(const CssBoxProperties&) = delete;
    CssBoxProperties& operator=(const CssBoxProperties&) = delete;
    virtual ~CssBoxProperties();

    /// Width(), BorderTopColor() and so on. A property that has no value reads as empty.
#define KARVEX_CSS_GETTER(Name, ...) \
    std::string_view Name() const { return Get(CssProperty::Name); }
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_GETTER)
#undef KARVEX_CSS_GETTER

    std::string_view Get(CssProperty property) const;
    /// Font sizes, line heights and em lengths are resolved as they are set; "corner-radius" sets the four corners.
    void Set(CssProperty property, const CssText& value);
    void Set(CssProperty property, std::string_view value);
    /// Sets the value that the parent has now.
    void SetFromParent(CssProperty property);
    /// Leaves alone what is given as empty.
    void SetAllBorders(std::string_view style, std::string_view width, std::string_view color);

    /// Copies the parent's inherited properties; with `everything`, also those that are inherited only on request.
    void InheritStyle(const CssBoxProperties* parent, bool everything);

    /// Fixed at first use.
    const RFont& ActualFont();
    /// This box's shadow, or its nearest ancestor's.
    std::optional<RTextShadow> TextShadows() const;
    /// Set only for a box whose position is "fixed".
    RPoint Location() const { return _location; }
    CssCanvas Canvas() const { return _canvas; }

protected:
    explicit CssBoxProperties(CssCanvas canvas) : _values(), _canvas(canvas) {}

    virtual CssBoxProperties* GetParent() const = 0;
    virtual RPoint GetActualLocation(std::string_view x, std::string_view y) = 0;

private:
    static constexpr size_t PropertyCount = std::size(CssProperties);
    /// One bit for each property.
    using PropertySet = std::array<uint64_t, (PropertyCount + 63) / 64>;

    /// For writing; it marks the slot as written.
    CssText& Slot(CssProperty property) { return Slot(static_cast<size_t>(property)); }
    CssText& Slot(size_t index) {
        _written[index / 64] |= uint64_t{1} << index % 64;
        return _values[index];
    }
    const CssText& Value(CssProperty property) const { return _values[static_cast<size_t>(property)]; }
    void Store(CssProperty property, std::string_view value);
    void ResolveFontSize();
    void ResolveLineHeight();
    void ResolveEms(CssProperty property);
    void SpreadCornerRadius();
    double FontSizeInPoints();

    // Empty where the initial value holds. A box sets few of its slots, so only those it wrote are copied and
    // destroyed: the rest are left to the union, which destroys nothing by itself.
    union {
        std::array<CssText, PropertyCount> _values;
    };
    PropertySet _written{};
    std::optional<RFont> _actualFont;
    CssText _actualFontFamily;
    RPoint _location;
    CssCanvas _canvas;
};

}  // namespace karvex::ui::html
