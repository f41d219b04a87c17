#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/tween/tween.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class CanvasGroup;
class Label;
}  // namespace karvex

namespace karvex::ui {

/// A short text that slides in, stays according to its length, and fades.
class ToastView : public WindowView {
public:
    /// In seconds; lengths are in UTF-16 units.
    static float CalculateTimeInScreen(int messageLength);
    static float CalculateFullTimeToast(int messageLength);

    void Describe(Fields& fields) override;

    /// A time of 0 follows the message's length.
    void Set(const std::string& message, float timeInScreen = 0);
    void Set(const std::string& message, Vector2 position, float timeInScreen = 0);
    void Show() override;
    void Dismiss(bool instant = false) override;

protected:
    void OnCreate() override;

private:
    /// Seconds of the slide in and of the fade out.
    static constexpr float DurationFadeIn = 0.35F;
    static constexpr float DurationFadeOut = 0.7F;
    /// World units below its place that a positioned toast slides up from.
    static constexpr float AnimationDistance = 3;

    Ref<Label> _toastMessage;
    Ref<RectTransform> _rectTransform;
    Ref<CanvasGroup> _canvasGroup;
    float _timeInScreen = 0;
    Sequence _tweenSequence;
    Vector2 _defaultAnchoredPosition;
    bool _isPositionSet = false;
};

/// Shows a service's toasts in one scene, ten at most at a time. The views it made stay with their scene.
class ToastViewController : public Tracked {
public:
    ToastViewController(Transform& toastsRoot, IToastService& toastService);

    /// Stops following the service; toasts raised afterwards reach no view. Destroying the controller does as much.
    void Dispose();

    void ShowToast(const std::string& message);
    void ShowPositionedToast(const std::string& message, Vector2 position);
    /// A new view from the toast template, under the toasts' root.
    Ref<ToastView> CreateToast();

private:
    static constexpr const char* ToastViewPath = "ToastView";
    static constexpr std::size_t MaximumToasts = 10;

    Ref<ToastView> GetPooledObject();

    Ref<Transform> _toastsRoot;
    IToastService& _toastService;
    /// The least recently used first.
    std::deque<Ref<ToastView>> _pooledToastsQueue;
};

}  // namespace karvex::ui
