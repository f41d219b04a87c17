#include "framework/ui/html/css_box_properties.h"

#include <algorithm>
#include <memory>

#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_value_parser.h"

namespace karvex::ui::html {
namespace {

constexpr double MediumFontSize = 11;

float ShadowOffset(std::string_view length) {
    return static_cast<float>(CssValueParser::ParseLength(length, 1, 1, "", true, true, true));
}

std::optional<RTextShadowImpl> OwnTextShadow(const CssBoxProperties& box) {
    if (IsBlank(box.TextShadowTopColor())) return std::nullopt;
    const std::string color(box.TextShadowTopColor());
    if (std::ranges::any_of(
            std::array{box.TextShadowRightColor(), box.TextShadowBottomColor(), box.TextShadowLeftColor()}, IsBlank)) {
        return RTextShadowImpl(false, color, {ShadowOffset(box.TextShadowTopX()), ShadowOffset(box.TextShadowTopY())});
    }
    float thickness = 0;
    for (const auto offset :
         {box.TextShadowTopX(), box.TextShadowTopY(), box.TextShadowRightX(), box.TextShadowRightY(),
          box.TextShadowBottomX(), box.TextShadowBottomY(), box.TextShadowLeftX(), box.TextShadowLeftY()}) {
        thickness = std::max(thickness, ShadowOffset(offset));
    }
    return RTextShadowImpl(true, color, {thickness, thickness});
}

}  // namespace

CssText CssBoxProperties::* const CssBoxProperties::FieldOf[] = {
#define KARVEX_CSS_FIELD_OF(Name, field, ...) &CssBoxProperties::field,
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_FIELD_OF)
#undef KARVEX_CSS_FIELD_OF
};

std::string_view CssBoxProperties::Get(CssProperty property) const {
    const CssText& text = Value(property);
    return text ? std::string_view(*text) : CssProperties[static_cast<size_t>(property)].initialValue;
}

void CssBoxProperties::Set(CssProperty property, const CssText& value) {
    Slot(property) = value;
    switch (property) {
        case CssProperty::FontSize: ResolveFontSize(); break;
        case CssProperty::LineHeight: ResolveLineHeight(); break;
        case CssProperty::TextIndent:
        case CssProperty::WordSpacing: ResolveEms(property); break;
        case CssProperty::CornerRadius: SpreadCornerRadius(); break;
        case CssProperty::Left:
        case CssProperty::Top:
            if (Position() == "fixed") _location = GetActualLocation(Left(), Top());
            break;
        default: break;
    }
}

void CssBoxProperties::Set(CssProperty property, std::string_view value) {
    Set(property, CssText(std::string(value)));
}

void CssBoxProperties::SetFromParent(CssProperty property) {
    Set(property, GetParent()->Value(property));
}

void CssBoxProperties::Store(CssProperty property, std::string_view value) {
    Slot(property) = CssText(std::string(value));
}

void CssBoxProperties::SetAllBorders(std::string_view style, std::string_view width, std::string_view color) {
    using enum CssProperty;
    const auto setSides = [this](std::string_view value, std::array<CssProperty, 4> sides) {
        if (value.empty()) return;
        const CssText text(std::string{value});
        for (const CssProperty side : sides) Slot(side) = text;
    };
    setSides(style, {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle});
    setSides(width, {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth});
    setSides(color, {BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor});
}

template <CssInheritance Least>
void CssBoxProperties::CopyInherited(const CssBoxProperties& parent) {
    // Field to field, with no setter run. Most texts are shared with the parent already, or absent on both sides;
    // skipping those saves the reference counting.
#define KARVEX_CSS_INHERIT(Name, field, name, initialValue, inheritance) \
    if constexpr (CssInheritance::inheritance >= Least) {                \
        if (field != parent.field) field = parent.field;                 \
    }
    KARVEX_CSS_PROPERTIES(KARVEX_CSS_INHERIT)
#undef KARVEX_CSS_INHERIT
}

void CssBoxProperties::InheritStyle(const CssBoxProperties* parent, bool everything) {
    if (!parent) return;
    if (everything) {
        CopyInherited<CssInheritance::OnRequest>(*parent);
    } else {
        CopyInherited<CssInheritance::Always>(*parent);
    }
}

void CssBoxProperties::ResolveFontSize() {
    size_t position = 0;
    const std::string_view written = CssValueParser::FindLength(FontSize(), position);
    if (written.empty()) return;
    CssLength length(written);
    if (!length.HasError() && length.Unit() == CssUnit::Ems && GetParent()) {
        length = length.ConvertEmToPoints(GetParent()->ActualFont().Size());
    }
    Store(CssProperty::FontSize, length.HasError() ? "medium" : length.ToString());
}

void CssBoxProperties::ResolveLineHeight() {
    // A percentage is of the box's height, which is none. The font is measured as it stands but not fixed: fixed here,
    // a rule that sets the line height before the font size would leave the box at the default size for good.
    const RFontImpl font =
        _actualFont.value_or(RFontImpl({}, static_cast<float>(FontSizeInPoints()), RFontStyle::Regular));
    const double pixels =
        CssValueParser::ParseLength(LineHeight(), Size().height, font.Height(), "em", false, false, false);
    Store(CssProperty::LineHeight, CssValueParser::FormatNumber(pixels) + "px");
}

void CssBoxProperties::ResolveEms(CssProperty property) {
    const std::string_view value = Get(property);
    if (std::string pixels = NoEms(value); pixels != value) Store(property, pixels);
}

std::string CssBoxProperties::NoEms(std::string_view length) {
    const CssLength ems(length);
    if (ems.HasError() || ems.Unit() != CssUnit::Ems) return std::string(length);
    const RFontImpl font =
        _actualFont.value_or(RFontImpl({}, static_cast<float>(FontSizeInPoints()), RFontStyle::Regular));
    return ems.ConvertEmToPixels(font.Height()).ToString();
}

void CssBoxProperties::SpreadCornerRadius() {
    std::vector<std::string_view> radii;
    size_t position = 0;
    for (std::string_view radius; !(radius = CssValueParser::FindLength(CornerRadius(), position)).empty();)
        radii.push_back(radius);
    if (radii.size() == 1) radii = {radii[0], radii[0], radii[0], radii[0]};
    if (radii.size() == 2) radii = {radii[0], radii[0], radii[1], radii[1]};
    constexpr std::array corners = {CssProperty::CornerNeRadius, CssProperty::CornerNwRadius,
                                    CssProperty::CornerSeRadius, CssProperty::CornerSwRadius};
    if (radii.size() > corners.size()) return;
    for (size_t index = 0; index < radii.size(); ++index) Store(corners[index], radii[index]);
}

double CssBoxProperties::FontSizeInPoints() {
    const double reference = GetParent() ? GetParent()->ActualFont().Size() : MediumFontSize;
    const std::pair<std::string_view, double> keywords[] = {{"medium", MediumFontSize},
                                                            {"xx-small", 7},
                                                            {"x-small", 8},
                                                            {"small", 9},
                                                            {"large", 13},
                                                            {"x-large", 14},
                                                            {"xx-large", 15},
                                                            {"smaller", reference - 2},
                                                            {"larger", reference + 2}};
    const auto* keyword = std::ranges::find(keywords, FontSize(), [](const auto& entry) { return entry.first; });
    const double size = keyword != std::end(keywords)
                            ? keyword->second
                            : CssValueParser::ParseLength(FontSize(), reference, reference, "", true, true, false);
    // The font keeps its size in single precision, where a size past that range would become infinite.
    return size > 1 && std::isfinite(static_cast<float>(size)) ? size : MediumFontSize;
}

const RFontImpl& CssBoxProperties::ActualFont() {
    if (_actualFont) return *_actualFont;
    if (FontFamily().empty()) Store(CssProperty::FontFamily, "default");
    if (FontSize().empty()) Set(CssProperty::FontSize, "11pt");

    RFontStyle style = FontStyle() == "italic" || FontStyle() == "oblique" ? RFontStyle::Italic : RFontStyle::Regular;
    const std::string_view weight = FontWeight();
    if (weight != "normal" && weight != "lighter" && weight != "inherit" && !weight.empty()) {
        style = style | RFontStyle::Bold;
    }
    _actualFontFamily = Value(CssProperty::FontFamily);
    return _actualFont.emplace(GetCachedFont(*_actualFontFamily, FontSizeInPoints(), style));
}

std::optional<RTextShadowImpl> CssBoxProperties::TextShadows() const {
    for (const CssBoxProperties* box = this; box; box = box->GetParent()) {
        if (auto shadow = OwnTextShadow(*box)) return shadow;
    }
    return std::nullopt;
}

const RColor CssUtils::_defaultSelectionBackcolor = RColor::FromArgb(169, 51, 153, 255);

std::optional<std::string_view> CssUtils::GetPropertyValue(const CssBoxProperties& cssBox, std::string_view propName) {
    const std::optional<CssProperty> property = FindCssProperty(propName);
    // The shadow slots are written by name but not read by it: their box reads them as a whole, through TextShadows.
    if (!property || (*property >= CssProperty::TextShadowTopX && *property <= CssProperty::TextShadowLeftColor))
        return std::nullopt;
    return cssBox.Get(*property);
}

void CssUtils::SetPropertyValue(CssBoxProperties& cssBox, std::string_view propName, std::string_view value) {
    if (const std::optional<CssProperty> property = FindCssProperty(propName)) cssBox.Set(*property, value);
}

}  // namespace karvex::ui::html
