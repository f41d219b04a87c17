/*
 * Lists the fields of each presentation so that Present can turn it into a note, generates ids,
 * and wraps heading text in rich-text tags.
 */
#include "framework/core/utils/field_presentation.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/guid.h"

namespace karvex::core::presentation {

std::string UniqueIdAttribute::Generate(int length) {
    // Tested before the cast below, which would turn -1 into a huge count and return all 32
    // digits.
    if (length < 0 || length > 32)
        throw OutOfRangeError(Format("A generated id has at most 32 digits, not {0}", length));
    return Guid::New().ToString("N").substr(0, static_cast<std::size_t>(length));
}

void Slider::Describe(Fields& fields) {
    fields("text", text);
    fields("max", max);
    fields("min", min);
}

void MinMaxSlider::Describe(Fields& fields) {
    fields("text", text);
    fields("max", max);
    fields("min", min);
}

void Knob::Describe(Fields& fields) {
    fields("mainTitle", mainTitle);
    fields("size", size);
    fields("min", min);
    fields("max", max);
    fields("backGroundColor", backGroundColor);
    fields("foreGroundColor", foreGroundColor);
    fields("showValue", showValue);
}

void MultiFloat::Describe(Fields& fields) {
    fields("title", title);
    fields("size", size);
    fields("tooltip", tooltip);
}

// Adds the "#" itself, so a code that brings its own ends up with two.
SRHeaderRichAttribute::SRHeaderRichAttribute(std::string_view colorCode) : color("#" + std::string(colorCode)) {}

// Channels run from 0 to 255: 255, 128, 0, 255 becomes "#FF8000FF".
SRHeaderRichAttribute::SRHeaderRichAttribute(int red, int green, int blue, int alpha)
    : color(Format("#{0:X2}{1:X2}{2:X2}{3:X2}", red, green, blue, alpha)) {}

// Each step wraps the last, so colour is innermost and bold outermost:
// "<b><size=20>Aim</size></b>".
std::string SRHeaderRichAttribute::AddRichToHeader(std::string header) const {
    if (!color.empty()) header = Format("<color={0}>{1}</color>", color, header);
    if (size) header = Format("<size={0}>{1}</size>", *size, header);
    return bold ? Format("<b>{0}</b>", header) : header;
}

}  // namespace karvex::core::presentation
