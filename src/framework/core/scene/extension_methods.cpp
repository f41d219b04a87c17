#include "framework/core/scene/extension_methods.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/animation/animator.h"
#include "engine/math/gradient.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::core::ExtensionMethods {

void SetBool(const std::vector<Ref<Animator>>& animators, std::string_view name, bool value) {
    for (const Ref<Animator>& animator : animators) animator->SetBool(name, value);
}

void SetTrigger(const std::vector<Ref<Animator>>& animators, std::string_view name) {
    for (const Ref<Animator>& animator : animators) animator->SetTrigger(name);
}

void SetFloat(const std::vector<Ref<Animator>>& animators, std::string_view name, float value) {
    for (const Ref<Animator>& animator : animators) animator->SetFloat(name, value);
}

void Play(const std::vector<Ref<Animator>>& animators, std::string_view stateName) {
    for (const Ref<Animator>& animator : animators) {
        if (animator->HasState(stateName)) animator->Play(stateName);
    }
}

// The engine's gradient keeps colour and alpha in one key, so key i carries both colour i's channels and its alpha,
// each divided by 255, where a gradient of separate colour and alpha keys would get one of each at the same time.
Gradient& SetColors(Gradient& gradient, const std::vector<Color32>& colors) {
    // A list here is never missing, so the empty one is the only one refused.
    if (colors.empty()) throw ArgumentError("The colors array lenght is 0");
    const float step = 1 / static_cast<float>(std::max<std::size_t>(colors.size() - 1, 1));
    gradient.keys.clear();
    for (const Color32& color : colors) {
        gradient.keys.push_back({static_cast<float>(gradient.keys.size()) * step, color.ToColor()});
    }
    return gradient;
}

Rect GetWorldRect(const RectTransform& rectTransform) {
    const auto corners = rectTransform.WorldCorners();
    return Rect::FromMinMax(corners[0].XY(), corners[2].XY());
}

Vector2 GetWorldPos(const RectTransform& rectTransform) {
    return GetWorldRect(rectTransform).Center();
}

Vector2 GetWorldSize(const RectTransform& rectTransform) {
    return GetWorldRect(rectTransform).Size();
}

// Size first, then the centre of the rectangle: placing the centre at the rectangle's corner, with the size it had
// before, would move it off by half a size and break the round trip with GetWorldRect.
void SetWorldRect(RectTransform& rectTransform, const Rect& rect) {
    SetWorldSize(rectTransform, rect.Size());
    SetWorldPos(rectTransform, rect.Center());
}

void SetWorldPos(RectTransform& rectTransform, Vector2 pos) {
    // A pivot this close to the centre counts as the centre, and the position is taken as it is.
    constexpr float CentredPivot = 9.99999944e-11F;
    const Vector2 offCentre = rectTransform.Pivot() - Vector2{0.5F, 0.5F};
    if (offCentre.LengthSquared() >= CentredPivot) {
        const Vector2 size = GetWorldSize(rectTransform);
        pos = {pos.x + offCentre.x * size.x, pos.y + offCentre.y * size.y};
    }
    rectTransform.GetTransform().SetPosition({pos.x, pos.y, 0});
}

void SetWorldSize(RectTransform& rectTransform, Vector2 size) {
    rectTransform.SetSize(rectTransform.GetTransform().InverseTransformVector(Vector3::From(size)).XY());
}

}  // namespace karvex::core::ExtensionMethods

namespace karvex::core::PrimitiveExtensions {

namespace {
constexpr int ForInfinity = std::numeric_limits<int>::min();
}

int RoundToInt(float value) {
    return std::isinf(value) ? ForInfinity : karvex::RoundToInt(value);
}
int FloorToInt(float value) {
    return std::isinf(value) ? ForInfinity : karvex::FloorToInt(value);
}
int CeilToInt(float value) {
    return std::isinf(value) ? ForInfinity : karvex::CeilToInt(value);
}

}  // namespace karvex::core::PrimitiveExtensions
