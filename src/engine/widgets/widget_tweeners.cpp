#include "engine/widgets/widget_tweeners.h"

#include "engine/math/scalar.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

Ref<Widget> LoneWidget(const Component& component) {
    const bool isLone = component.GetTransform().ChildCount() == 0 && !component.GetComponent<CanvasGroup>();
    return isLone ? component.GetComponent<Widget>() : nullptr;
}

}  // namespace

KARVEX_COMPONENT(TweenAlpha);
KARVEX_COMPONENT(TweenColor);
KARVEX_COMPONENT(TweenFill);
KARVEX_COMPONENT(TweenWidth);
KARVEX_COMPONENT(TweenHeight);
KARVEX_COMPONENT(TweenSlide);
KARVEX_COMPONENT(TweenAppear);

float TweenAlpha::Value() const {
    const Ref<Widget> widget = LoneWidget(*this);
    return widget ? widget->Alpha() : GetOrAddComponent<CanvasGroup>().Alpha();
}

void TweenAlpha::SetValue(const float& alpha) {
    if (const Ref<Widget> widget = LoneWidget(*this)) {
        widget->SetAlpha(Clamp01(alpha));
    } else {
        GetOrAddComponent<CanvasGroup>().SetAlpha(alpha);
    }
}

// Without a widget (or an image) to act on, these read zero and write nothing.
Color TweenColor::Value() const {
    const Ref<Widget> widget = GetComponent<Widget>();
    return widget ? widget->GetColor() : Color{};
}

void TweenColor::SetValue(const Color& color) {
    if (const Ref<Widget> widget = GetComponent<Widget>()) widget->SetColor(color);
}

float TweenFill::Value() const {
    const Ref<Image> image = GetComponent<Image>();
    return image ? image->FillAmount() : 0;
}

void TweenFill::SetValue(const float& amount) {
    if (const Ref<Image> image = GetComponent<Image>()) image->SetFillAmount(amount);
}

// A rectangle here measures in fractions of a unit, so the eased size is written as it comes rather than cut to a
// whole number, which would make a slow tween step; and every interface object sizes through its rectangle, so one is
// given to an object that has none, as the slide tween does.
float TweenWidth::Value() const {
    return GetOrAddComponent<RectTransform>().Width();
}

void TweenWidth::SetValue(const float& width) {
    GetOrAddComponent<RectTransform>().SetWidth(width);
}

float TweenHeight::Value() const {
    return GetOrAddComponent<RectTransform>().Height();
}

void TweenHeight::SetValue(const float& height) {
    GetOrAddComponent<RectTransform>().SetHeight(height);
}

Vector2 TweenSlide::Value() const {
    return GetOrAddComponent<RectTransform>().Shift();
}

void TweenSlide::SetValue(const Vector2& shift) {
    GetOrAddComponent<RectTransform>().SetShift(shift);
}

TweenAppear::TweenAppear() {
    SetDuration(0.2F);
    SetEase(Ease::OutCubic);
}

void TweenAppear::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("scale", _startScale);
    fields("slide", _startShift);
}

void TweenAppear::Apply(float factor, bool /*isFinished*/) {
    GetOrAddComponent<CanvasGroup>().SetAlpha(factor);
    if (_startScale != 1) GetTransform().SetLocalScale(Vector3::One * LerpUnclamped(_startScale, 1, factor));
    if (_startShift != Vector2::Zero) GetOrAddComponent<RectTransform>().SetShift(_startShift * (1 - factor));
}

}  // namespace karvex
