/*
 * Picks a widget's placement by the shape of the view, and keeps a rectangle at a given shape. The
 * two ratios are opposites: the selector's entries go by height over width, the fitter by width
 * over height. Each change to the fitter, and its enabling, runs `Apply`, which hands mode and
 * ratio to the rectangle.
 */
#include "game/store/packstore/views/aspect_ratio_placement.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::store::view {

KARVEX_COMPONENT(AspectRatioFitter);

void ComponentsBasedAspectRatio::Describe(Fields& fields) {
    fields("rectTransformAnchor", rectTransformAnchor);
    fields("textAnchor", textAnchor);
    fields("aspectRatioMinMax", aspectRatioMinMax);
    fields("aspectMode", aspectMode);
}

const ComponentsBasedAspectRatio* ComponentsBasedAspectRatioSelector::Select(
    const std::vector<ComponentsBasedAspectRatio>& list, float aspectRatio) {
    // With the ranges 0.5 to 1 and 1 to 2, a ratio of 1 picks the first entry and 0.5 picks none.
    // The pointer is good only while the list is unchanged.
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry.Holds(aspectRatio); });
    return found == list.end() ? nullptr : &*found;
}

// The fitter

void AspectRatioFitter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("aspectMode", _aspectMode);
    fields("aspectRatio", _aspectRatio);
}

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    _aspectMode = mode;
    Apply();
}

void AspectRatioFitter::SetAspectRatio(float aspectRatio) {
    _aspectRatio = aspectRatio;
    Apply();
}

void AspectRatioFitter::Apply() {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) return;
    // The room is the one the rectangle's anchors give: its parent, unless it is anchored otherwise.
    switch (_aspectMode) {
        case AspectMode::None: break;
        case AspectMode::WidthControlsHeight: rect->SetAspectFit(AspectFit::WidthControlsHeight); break;
        case AspectMode::HeightControlsWidth: rect->SetAspectFit(AspectFit::HeightControlsWidth); break;
        case AspectMode::FitInParent: rect->SetAspectFit(AspectFit::Inside); break;
        case AspectMode::EnvelopeParent: rect->SetAspectFit(AspectFit::Cover); break;
    }
    // In `FitInParent`, a ratio of 1.5 is handed on as it is and -2 becomes 0; in `None`, 1.5
    // becomes 0 as well.
    rect->SetAspectRatio(_aspectMode == AspectMode::None || _aspectRatio <= 0 ? 0 : _aspectRatio);
}

}  // namespace karvex::store::view
