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

Color TweenColor::Value() const {
    return GetComponent<Widget>()->GetColor();
}

void TweenColor::SetValue(const Color& color) {
    GetComponent<Widget>()->SetColor(color);
}

float TweenFill::Value() const {
    return GetComponent<Image>()->FillAmount();
}

void TweenFill::SetValue(const float& amount) {
    GetComponent<Image>()->SetFillAmount(amount);
}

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
