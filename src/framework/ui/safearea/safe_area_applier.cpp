#include "framework/ui/safearea/safe_area_applier.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/safearea/safe_area.h"

namespace karvex::ui {

namespace {

RectTransform& CreateSafeAreaRect(Transform& parent) {
    const std::vector<Ref<Transform>> children = parent.Children();
    auto& rect = SceneObject::Create(SafeAreaApplier::RectName, parent).AddComponent<RectTransform>();
    rect.Fill();
    // The new rectangle fills its parent exactly, so each child keeps its world place with its local one.
    for (const Ref<Transform>& child : children) child->SetParent(rect.GetTransform(), false);
    return rect;
}

}  // namespace

void SafeAreaApplier::Describe(Fields& fields) {
    fields("rectTransformToResize", _rectTransformToResize);
    fields("options", _options);
}

void SafeAreaApplier::Apply(SceneObject& screenParent) {
    using enum SafeAreaResizeOption;
    if (!SafeAreaProvider::ShouldResize()) return;
    if (!_rectTransformToResize) {
        // A window that places or lays out itself has no edges at the screen's.
        const auto own = screenParent.GetComponent<RectTransform>();
        if (!own || !own->IsStretched(Axis::Horizontal) || screenParent.GetComponent<LayoutElement>()) return;
        _rectTransformToResize = &CreateSafeAreaRect(screenParent.GetTransform());
        _options = Left | Right;
    }
    const Rect safe = SafeAreaProvider::Normalized();
    const auto edge = [&](SafeAreaResizeOption option, float safeEdge, float screenEdge) {
        return HasFlag(_options, option) ? safeEdge : screenEdge;
    };
    _rectTransformToResize->SetAnchors({edge(Left, safe.Left(), 0), edge(Top, safe.Bottom(), 0)},
                                       {edge(Right, safe.Right(), 1), edge(Bottom, safe.Top(), 1)});
}

}  // namespace karvex::ui
