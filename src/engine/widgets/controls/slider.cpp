/*
 * Holds a value and shows it as the filled part of an image; the slider also places a handle and
 * takes its value from the pointer. Changes by pointer and by code both pass through
 * Slider::SetValue, which tells listeners only of a real change.
 */
#include "engine/widgets/controls/slider.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {

KARVEX_COMPONENT(ProgressBar);
KARVEX_COMPONENT(Slider);

void ProgressBar::Describe(Fields& fields) {
    fields("value", _value);
    fields.Method("SetValue", &ProgressBar::SetValue);
}

Ref<Image> ProgressBar::FillImage() const {
    const Ref<SceneObject> fill = FindPart("Fill");
    return fill ? fill->GetComponent<Image>() : nullptr;
}

void ProgressBar::SetValue(float value) {
    // Clamping cannot be relied on to remove a value that is not a number, so it becomes 0.
    _value = std::isnan(value) ? 0 : Clamp01(value);
    if (const Ref<Image> fill = FillImage()) fill->SetFillAmount(_value);
}

void ProgressBar::OnCreate() {
    SetValue(_value);
}

void Slider::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("value", _value);
    fields("min", _min);
    fields("max", _max);
    fields("step", _step);
    fields("vertical", _vertical);
    fields("onChange", _onChange);
    fields.Method("SetValue", &Slider::SetValue);
}

void Slider::CheckContent(ContentReport& report) {
    _onChange.Check(*this, report);
}

void Slider::SetValue(float value) {
    const float previous = _value;
    SetValueWithoutNotify(value);
    // Compared after rounding and clamping, so a small move within one step tells nobody.
    if (_value == previous) return;
    _onChange.Invoke(*this, _value);
    ValueChanged(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) return;
    // Steps count from the minimum, and clamping comes last: from 0 to 25 in steps of 10, 26
    // rounds to 30 and ends at 25. Without a positive step the value is only clamped.
    _value = Clamp(_step > 0 ? _min + std::round((value - _min) / _step) * _step : value, _min, _max);
    ShowValue();
}

float Slider::NormalizedValue() const {
    return InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Lerp(_min, _max, fraction));
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Fits the old value into the new range and redraws it even if it stays the same, since its
    // share of the range may differ.
    SetValue(_value);
}

void Slider::OnCreate() {
    Selectable::OnCreate();
    ShowValue();
}

void Slider::ShowValue() {
    const Ref<SceneObject> fill = FindPart("Fill");
    if (const Ref<Image> image = fill ? fill->GetComponent<Image>() : nullptr) {
        image->SetFillDirection(_vertical ? FillDirection::Up : FillDirection::Right);
        image->SetFillAmount(NormalizedValue());
    }
    if (const Ref<SceneObject> handle = FindPart("Handle")) {
        const Vector2 anchor = _vertical ? Vector2{0.5F, NormalizedValue()} : Vector2{NormalizedValue(), 0.5F};
        handle->GetOrAddComponent<RectTransform>().SetAnchors(anchor, anchor);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // A press moves the value to the pointer at once, without waiting for a drag.
    OnDrag(event);
}

bool Slider::AcceptsDrag(const PointerEvent&) {
    return IsUsable();
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsUsable()) return;
    const Ref<SceneObject> handle = FindPart("Handle");
    // The handle is anchored within its parent, so the pointer is measured there too; otherwise
    // the handle would not sit under it.
    const RectTransform& track =
        handle ? handle->GetTransform().Parent()->GetOrAddComponent<RectTransform>() : GetRect();
    const int axis = _vertical ? 1 : 0;
    const Rect area = track.LocalRect();
    // On a track from -100 to 100, a pointer at 50 gives 0.75, which is 7.5 in a range from 0 to
    // 10 without steps.
    SetNormalizedValue(InverseLerp(area.Min()[axis], area.Max()[axis], track.ScreenToLocal(event.position)[axis]));
}

}  // namespace karvex
