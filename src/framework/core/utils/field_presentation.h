#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

/// How authoring tools should show a field; the running game never reads any of it. Each is kept as the field's note
/// of its own name: `Present(fields("_spread", _spread), Knob{.mainTitle = "Spread"});`. Our content is edited as text,
/// with no inspector to draw these, so no field of the game carries one yet; they are here for the authoring tool
/// that will. Those with data are aggregates: each way of making one is the designated fields it names, the others
/// keeping their defaults.
namespace karvex::core::presentation {

template <class Presentation>
Field& Present(Field& field, const Presentation& presentation) {
    return field.Note(Presentation::Name, ToJson(presentation));
}

// These carry no data: `fields("_mask", _mask).Note(presentation::LayerMaskAttribute)`.
inline constexpr std::string_view CannotBeNull = "CannotBeNull";
inline constexpr std::string_view SRBreakLineAttribute = "SRBreakLine";
inline constexpr std::string_view EnumFlagAttribute = "EnumFlag";
inline constexpr std::string_view LayerMaskAttribute = "LayerMask";
inline constexpr std::string_view DoubleProperty = "DoubleProperty";
inline constexpr std::string_view UniqueId = "UniqueId";

/// The note of a text field that holds a generated id, and the generator of such ids.
struct UniqueIdAttribute {
    static constexpr std::string_view Name = UniqueId;
    /// The first `length` of the 32 lower-case hexadecimal digits of a new random GUID; throws OutOfRangeError above
    /// 32 (and below 0).
    static std::string Generate(int length);
};
// These carry one value: a label, or the line's number.
inline constexpr std::string_view EnumMaskField = "EnumMaskField";
inline constexpr std::string_view ProgressBar = "ProgressBar";
inline constexpr std::string_view LineNumberAttribute = "LineNumber";

/// A number edited with a slider between `min` and `max`.
struct Slider {
    static constexpr std::string_view Name = "Slider";
    void Describe(Fields& fields);

    std::string text;
    float max = 1;
    float min = 0;
};

/// A range edited with a slider of two ends.
struct MinMaxSlider {
    static constexpr std::string_view Name = "MinMaxSlider";
    void Describe(Fields& fields);

    std::string text;
    float max = 1;
    float min = 0;
};

/// A rotary knob.
struct Knob {
    static constexpr std::string_view Name = "Knob";
    void Describe(Fields& fields);

    std::string mainTitle;
    Vector2 size{50, 50};
    float min = -1;
    float max = 1;
    Color backGroundColor = Color::Black;
    Color foreGroundColor = Color::Blue;
    bool showValue = true;
};

/// A knob for each component of a vector.
struct Vector3Knob : Knob {
    static constexpr std::string_view Name = "Vector3Knob";
};

/// Several numbers in one row.
struct MultiFloat {
    static constexpr std::string_view Name = "MultiFloat";
    void Describe(Fields& fields);

    std::string title = "Values";
    int size = 2;
    std::string tooltip;
};

/// The style of a heading: `field.Header(SRHeaderRichAttribute(true).AddRichToHeader("Aim"))`. Each way of making
/// one sets one thing; the others can be set on its fields after.
struct SRHeaderRichAttribute {
    /// A colour code without its "#".
    explicit SRHeaderRichAttribute(std::string_view colorCode);
    SRHeaderRichAttribute(int red, int green, int blue, int alpha);
    /// Only a bool itself: a colour code given as a literal would otherwise come here.
    template <std::same_as<bool> Bold>
    explicit SRHeaderRichAttribute(Bold bold) : bold(bold) {}
    explicit SRHeaderRichAttribute(int size) : size(size) {}

    std::string AddRichToHeader(std::string header) const;

    /// With its leading "#".
    std::string color;
    bool bold = false;
    std::optional<int> size;
};

}  // namespace karvex::core::presentation
