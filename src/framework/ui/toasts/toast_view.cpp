#include "framework/ui/toasts/toast_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/errors.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(ToastView);

float ToastView::CalculateTimeInScreen(int messageLength) {
    return std::clamp(0.05F * static_cast<float>(messageLength), 2.0F, 7.0F);
}

float ToastView::CalculateFullTimeToast(int messageLength) {
    return CalculateTimeInScreen(messageLength) + DurationFadeIn + DurationFadeOut;
}

void ToastView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("toastMessage", _toastMessage);
    fields.Required("rectTransform", _rectTransform);
    fields.Required("canvasGroup", _canvasGroup);
}

// Only the anchored position is kept: the positioned form below moves the toast without touching its anchors or
// pivot, so those stay as the template made them.
void ToastView::OnCreate() {
    _defaultAnchoredPosition = _rectTransform->AnchoredPosition();
    WindowView::OnCreate();
}

void ToastView::Set(const std::string& message, float timeInScreen) {
    _rectTransform->SetAnchoredPosition(_defaultAnchoredPosition);
    _isPositionSet = false;
    _toastMessage->SetText(message);
    _timeInScreen = timeInScreen > 0 ? timeInScreen : CalculateTimeInScreen(static_cast<int>(ToUtf16(message).size()));
}

void ToastView::Set(const std::string& message, Vector2 position, float timeInScreen) {
    // The template sizes the toast to its text, so it keeps its anchors and pivot, which stretched over the parent
    // would make it as wide as the screen: the pivot goes to the position instead.
    Set(message, timeInScreen);
    const Vector2 inParent = GetTransform().Parent()->InverseTransformPoint(Vector3::From(position)).XY();
    const Vector2 move = inParent - _rectTransform->RectInParent().PointAt(_rectTransform->Pivot());
    _rectTransform->SetAnchoredPosition(_rectTransform->AnchoredPosition() + move);
    _isPositionSet = true;
}

void ToastView::Show() {
    const Vector2 start = _isPositionSet ? Vector2{0, -AnimationDistance} : -_rectTransform->AnchoredPosition();
    const auto slide = [this](Vector2 shift) { _rectTransform->SetShift(shift); };
    const auto fade = [this](float alpha) { _canvasGroup->SetAlpha(alpha); };
    // The slide is the rect's shift, from the start point back to none, so the placement that `Set` gave the view is
    // never changed mid-slide; on screen it is the anchored position's tween.
    slide(start);
    fade(1);
    _tweenSequence.Kill();
    // In real time, so that a toast raised while the game is paused still goes.
    _tweenSequence = Sequence(this);
    _tweenSequence.Append(tween::FromTo(this, start, Vector2{}, DurationFadeIn, slide).SetEase(Ease::InQuad))
        .AppendInterval(_timeInScreen)
        .Append(tween::FromTo(this, 1.0F, 0.0F, DurationFadeOut, fade).SetEase(Ease::OutQuad))
        .AppendCallback([this] { Dismiss(false); })
        .SetRealTime();
    // Toasts have no canvas of their own to give sort order 1: they share their root's layer, which is above the
    // windows, and the newest is drawn over the others.
    GetTransform().SetAsLastSibling();
    WindowView::Show();
}

void ToastView::Dismiss(bool instant) {
    _tweenSequence.Kill();
    WindowView::Dismiss(instant);
}

ToastViewController::ToastViewController(Transform& toastsRoot, IToastService& toastService)
    : _toastsRoot(&toastsRoot), _toastService(toastService) {
    _toastService.Toasted().Subscribe(this, &ToastViewController::ShowToast);
    _toastService.PositionedToasted().Subscribe(this, &ToastViewController::ShowPositionedToast);
}

void ToastViewController::Dispose() {
    _toastService.Toasted().Unsubscribe(this, &ToastViewController::ShowToast);
    _toastService.PositionedToasted().Unsubscribe(this, &ToastViewController::ShowPositionedToast);
}

// A toast raised while the scene is being torn down, after its toasts' root has gone, is lost like one raised with no
// scene at all.
void ToastViewController::ShowToast(const std::string& message) {
    if (!_toastsRoot) return;
    const Ref<ToastView> toast = GetPooledObject();
    toast->Set(message);
    toast->Show();
}

void ToastViewController::ShowPositionedToast(const std::string& message, Vector2 position) {
    if (!_toastsRoot) return;
    const Ref<ToastView> toast = GetPooledObject();
    toast->Set(message, position);
    toast->Show();
}

Ref<ToastView> ToastViewController::GetPooledObject() {
    // The controller destroys none, but a view that went with something else is not handed out again.
    std::erase(_pooledToastsQueue, nullptr);
    const bool oldestIsFree = !_pooledToastsQueue.empty() && !_pooledToastsQueue.front()->IsShowing();
    if (oldestIsFree || _pooledToastsQueue.size() >= MaximumToasts) {
        _pooledToastsQueue.push_back(_pooledToastsQueue.front());
        _pooledToastsQueue.pop_front();
        // Only the oldest toast still showing is cut short; a free view has nothing to close.
        if (!oldestIsFree) _pooledToastsQueue.back()->Dismiss(false);
    } else {
        _pooledToastsQueue.push_back(CreateToast());
    }
    return _pooledToastsQueue.back();
}

Ref<ToastView> ToastViewController::CreateToast() {
    const auto original = Resources::Load<ToastView>(ToastViewPath);
    if (!original) throw MissingReferenceError(fmt::format("There is no view template named \"{}\"", ToastViewPath));
    return Instantiate(original, _toastsRoot);
}

}  // namespace karvex::ui
