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

void AspectRatioFitter::OnRectChanged() {
    if (_aspectMode == AspectMode::EnvelopeParent && !_applying) Apply();
}

void AspectRatioFitter::Apply() {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect || _applying) return;
    _applying = true;
    if (_aspectMode == AspectMode::EnvelopeParent && _aspectRatio > 0) {
        // Centred on the parent and at least as large on both sides.
        const Ref<RectTransform> parent =
            GetTransform().Parent() ? GetTransform().Parent()->GetComponent<RectTransform>() : nullptr;
        const Vector2 area = parent ? parent->Size() : rect->Size();
        const float width = std::max(area.x, area.y * _aspectRatio);
        rect->SetAspectRatio(0);
        rect->SetAnchors(Vector2(0.5F, 0.5F), Vector2(0.5F, 0.5F));
        rect->SetAnchoredPosition(Vector2::Zero);
        rect->SetSizeDelta(Vector2(width, width / _aspectRatio));
    } else {
        rect->SetAspectRatio(_aspectMode == AspectMode::None ? 0 : _aspectRatio);
    }
    _applying = false;
}

}  // namespace karvex::store::view
