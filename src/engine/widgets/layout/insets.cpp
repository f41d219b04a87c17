/*
 * Reads insets, alignments and anchor areas from the JSON of content and writes them back, with a
 * reader and a writer for each type that its static field type holds. A reader that returns false
 * has left its target as it was. The writers give plain arrays, so an area read from "fill" is
 * written as [0, 0, 1, 1].
 */
#include "engine/widgets/layout/insets.h"

#include <algorithm>
#include <string_view>

#include "base/fields.h"

namespace karvex {
namespace {

// Each area is its lower left, then its upper right corner, with y growing upwards. Where both are
// equal the word names a point, which ReadAlignment needs.
constexpr std::pair<std::string_view, AnchorArea> AnchorWords[] = {
    {"center", {{0.5F, 0.5F}, {0.5F, 0.5F}}}, {"left", {{0, 0.5F}, {0, 0.5F}}},
    {"right", {{1, 0.5F}, {1, 0.5F}}},        {"top", {{0.5F, 1}, {0.5F, 1}}},
    {"bottom", {{0.5F, 0}, {0.5F, 0}}},       {"top-left", {{0, 1}, {0, 1}}},
    {"top-right", {{1, 1}, {1, 1}}},          {"bottom-left", {{0, 0}, {0, 0}}},
    {"bottom-right", {{1, 0}, {1, 0}}},       {"fill", {{0, 0}, {1, 1}}},
    {"fill-x", {{0, 0.5F}, {1, 0.5F}}},       {"fill-y", {{0.5F, 0}, {0.5F, 1}}},
    {"fill-left", {{0, 0}, {0, 1}}},          {"fill-right", {{1, 0}, {1, 1}}},
    {"fill-top", {{0, 1}, {1, 1}}},           {"fill-bottom", {{0, 0}, {1, 0}}},
};

// A single number becomes a list of one; a value that is neither a number nor readable as a list
// gives an empty list, which the callers' counts refuse.
std::vector<float> Numbers(const JsonValue& json) {
    std::vector<float> numbers;
    return json.IsNumber() ? std::vector{json.AsFloat()} : ReadJson(json, numbers) ? numbers : std::vector<float>();
}

bool ReadInsets(Insets& value, const JsonValue& json) {
    const std::vector<float> sides = Numbers(json);
    const std::size_t count = sides.size();
    if (count != 1 && count != 2 && count != 4) return false;
    // The remainder repeats a short list: [8, 4] gives left 8, top 4, right 8, bottom 4.
    value = {sides[0], sides[1 % count], sides[2 % count], sides[3 % count]};
    return true;
}

JsonValue WriteInsets(const Insets& value) {
    return JsonValue::Array({value.left, value.top, value.right, value.bottom});
}

bool ReadAnchorArea(AnchorArea& value, const JsonValue& json) {
    for (const auto& [word, area] : AnchorWords) {
        if (json.AsString() == word) {
            value = area;
            return true;
        }
    }
    const std::vector<float> sides = Numbers(json);
    const std::size_t count = sides.size();
    if (count != 2 && count != 4) return false;
    // Two numbers make a point, as min and max both take them.
    value = {{sides[0], sides[1]}, {sides[2 % count], sides[3 % count]}};
    return true;
}

JsonValue WriteAnchorArea(const AnchorArea& value) {
    return JsonValue::Array({value.min.x, value.min.y, value.max.x, value.max.y});
}

bool ReadAlignment(Alignment& value, const JsonValue& json) {
    AnchorArea area;
    // "fill-x" is refused, since its x runs from 0 to 1.
    if (!ReadAnchorArea(area, json) || area.min != area.max) return false;
    value = {area.min.x, area.min.y};
    return true;
}

JsonValue WriteAlignment(const Alignment& value) {
    return JsonValue::Array({value.x, value.y});
}

}  // namespace

// The origin moves up by `bottom`, not `top`. Insets larger than the area leave a size of 0, never
// a negative one.
Rect Insets::Shrink(const Rect& area) const {
    return {area.x + left, area.y + bottom, std::max(area.width - left - right, 0.0F),
            std::max(area.height - top - bottom, 0.0F)};
}

const FieldType& FieldTraits<Insets>::Type() {
    static constexpr ValueFieldType<Insets> type(&ReadInsets, &WriteInsets);
    return type;
}

const FieldType& FieldTraits<Alignment>::Type() {
    static constexpr ValueFieldType<Alignment> type(&ReadAlignment, &WriteAlignment);
    return type;
}

const FieldType& FieldTraits<AnchorArea>::Type() {
    static constexpr ValueFieldType<AnchorArea> type(&ReadAnchorArea, &WriteAnchorArea);
    return type;
}

}  // namespace karvex
