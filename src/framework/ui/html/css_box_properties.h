#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/html/css_data.h"

namespace karvex::ui::html {

/// The CSS properties of one box, as text, and the font and text shadow that follow from them.
class CssBoxProperties {
public:
    CssBoxProperties(const CssBoxProperties&) = delete;
    CssBoxProperties& operator=(const CssBoxProperties&) = delete;
    virtual ~CssBoxProperties() = default;

    /// Width() and SetWidth(), BorderTopColor() and SetBorderTopColor(), and so on, over the fields _width,
    /// _borderTopColor and the rest. A property that the box has not set reads as its initial value. Each setter is
    /// Set(property, value) for its property: the cascade and the attribute translation, which find the property from
    /// its CSS name once, call that directly.
#define KARVEX_CSS_ACCESSORS(Name, field, name, initialValue, ...)                            \
    std::string_view Name() const { return field ? std::string_view(*field) : initialValue; } \
    void Set##Name(std::string_view value) { Set(CssProperty::Name, value); }
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_ACCESSORS)
#undef KARVEX_CSS_ACCESSORS

    std::string_view Get(CssProperty property) const;
    /// Font sizes, line heights and em lengths are resolved as they are set; "corner-radius" sets the four corners.
    void Set(CssProperty property, const CssText& value);
    void Set(CssProperty property, std::string_view value);
    /// Sets the value that the parent has now.
    void SetFromParent(CssProperty property);
    /// Leaves alone what is given as empty. The sides are written directly: a width's or colour's own setting would
    /// only reset a computed value, and boxes keep none.
    void SetAllBorders(std::string_view style, std::string_view width, std::string_view color);

    /// Copies the parent's inherited properties; with `everything`, also those that are inherited only on request.
    void InheritStyle(const CssBoxProperties* parent, bool everything);

    /// Fixed at first use.
    const RFontImpl& ActualFont();
    /// The height of the box's font, in pixels: what one em is in this box. Nothing in the tree asks for it; it is for
    /// a reader that measures in ems.
    double GetEmHeight() { return ActualFont().Height(); }
    /// An em length in pixels of this box's font; any other text as it is. Like a line height, it measures against the
    /// font as it stands without fixing it: the box's font size may yet follow.
    std::string NoEms(std::string_view length);
    /// This box's shadow, or its nearest ancestor's.
    std::optional<RTextShadowImpl> TextShadows() const;
    /// Set only for a box whose position is "fixed".
    RPoint Location() const { return _location; }
    /// Nothing lays the boxes out, so this stays zero: a line height in percent comes to nothing.
    RSize Size() const { return _size; }
    CssCanvas Canvas() const { return _canvas; }

protected:
    explicit CssBoxProperties(CssCanvas canvas) : _canvas(canvas) {}

    virtual RPoint GetActualLocation(std::string_view x, std::string_view y) = 0;
    /// A font of that family, size in points and style. The family's text must live as long as the box.
    virtual RFontImpl GetCachedFont(std::string_view fontFamily, double fsize, RFontStyle st) const = 0;
    virtual CssBoxProperties* GetParent() const = 0;

private:
    /// The field of each property, in the order of the properties.
    static CssText CssBoxProperties::* const FieldOf[];

    CssText& Slot(CssProperty property) { return this->*FieldOf[static_cast<size_t>(property)]; }
    const CssText& Value(CssProperty property) const { return this->*FieldOf[static_cast<size_t>(property)]; }
    /// Copies the parent's texts of the properties inherited at least that way.
    template <CssInheritance Least>
    void CopyInherited(const CssBoxProperties& parent);
    void Store(CssProperty property, std::string_view value);
    void ResolveFontSize();
    void ResolveLineHeight();
    void ResolveEms(CssProperty property);
    void SpreadCornerRadius();
    double FontSizeInPoints();

    // One text per property; none means that the initial value holds. A text is shared with the rule, or the parent,
    // that it comes from.
#define KARVEX_CSS_FIELD(Name, field, ...) CssText field;
    KARVEX_CSS_BOX_PROPERTIES(KARVEX_CSS_FIELD)
    RPoint _location;
    RSize _size;
    std::optional<RFontImpl> _actualFont;
    /// The family text that the font was made with, which the font refers to.
    CssText _actualFontFamily;
    CssCanvas _canvas;
    KARVEX_CSS_SHADOW_SLOTS(KARVEX_CSS_FIELD)
#undef KARVEX_CSS_FIELD
};

/// Reads and writes a box's properties by their CSS names (lower case, with hyphens).
class CssUtils {
public:
    /// The property's text; none for a name that it does not know, the shadow slots included.
    static std::optional<std::string_view> GetPropertyValue(const CssBoxProperties& cssBox, std::string_view propName);
    /// Through the property's setter, so that font sizes, line heights, em lengths, corner radii and fixed positions
    /// are resolved; a name that it does not know is ignored.
    static void SetPropertyValue(CssBoxProperties& cssBox, std::string_view propName, std::string_view value);

private:
    /// The colour of selected text. These pages select none, so nothing reads it.
    static const RColor _defaultSelectionBackcolor;
};

}  // namespace karvex::ui::html
