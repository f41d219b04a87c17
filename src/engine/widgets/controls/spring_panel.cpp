#include "engine/widgets/controls/spring_panel.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

/// Closer than this, in widget units, the slide ends at its target.
constexpr float RestDistance = 0.5F;

}  // namespace

KARVEX_COMPONENT(SpringPanel);

void SpringPanel::Describe(Fields& fields) {
    fields("target", _target);
    fields("strength", _strength);
}

void SpringPanel::Begin(Vector2 target) {
    _target = target;
    SetEnabled(true);
}

void SpringPanel::OnUpdate() {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    // Without a widget there is nothing to slide.
    if (!rect) return SetEnabled(false);
    const Vector2 shift = rect->Shift();
    const Vector2 next = Vector2::Lerp(shift, _target, 1 - std::exp(-_strength * Time::UnscaledDeltaTime()));
    if (Vector2::Distance(next, _target) >= RestDistance) return rect->SetShift(next);
    rect->SetShift(_target);
    SetEnabled(false);
    Finished();
}

}  // namespace karvex
