#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/safearea/safe_area_applier.h"

namespace karvex {
class Tweener;
}

namespace karvex::ui {

/// The base of windows and popups. It shows by playing its tweeners (its own and those of its direct children) forward,
/// and is dismissed by playing them backwards. Overrides call the base.
class WindowView : public Component {
public:
    void Describe(Fields& fields) override;

    void LockDismiss() { _isDismissLocked = true; }

    bool IsShowing() const;
    bool IsTransitioning() const;
    /// Whether the window manager shows it without waiting for other windows to close.
    bool ShowImmediately() const { return _showImmediately; }

    // The overridable steps, in their slot order, hence the alternating sections. `WillDismiss` is subscribed to as
    // a plain signal: a signal's subscription is a member template over the handler's owner and kind, and C++ has no
    // virtual member templates, so it cannot be an operation that a window overrides.
protected:
    /// Runs before the object is activated, so the first time also before `OnCreate`.
    virtual void OnWillShow();
    void OnEnable() override;

public:
    virtual void Show();

protected:
    /// Runs in `Show`, once the object is active and its tweeners have started.
    virtual void OnLateEnable() {}
    virtual void OnWillDismiss();

public:
    /// Lifts the lock first.
    virtual void ForceDismiss(bool instant = false);
    virtual void Dismiss(bool instant = false);

protected:
    void OnCreate() override;
    void OnDisable() override;

    int ActiveTweeners() const;

private:
    std::vector<Ref<Tweener>> Tweeners() const;
    void Play(Tweener& tweener, bool forward);
    void OnTweenFinished();
    void DismissAnimated() { Dismiss(false); }
    void ApplySafeArea();

    SafeAreaApplier _safeAreaApplier;
    std::vector<Ref<Tweener>> _extraTweeners;

protected:
    bool _playReverseOnDismiss = true;

private:
    bool _showImmediately = false;
    bool _searchChildrenForTweens = true;

protected:
    bool _dismissing = false;

private:
    bool _isDismissLocked = false;

public:
    Signal<WindowView&> WillShow;
    Signal<WindowView&> Shown;
    Signal<WindowView&> WillDismiss;
    /// Comes twice after an animated dismissal.
    Signal<WindowView&> Dismissed;

private:
    /// Set while `WillDismiss` is being raised, so that a listener that dismisses the window again does not announce
    /// the dismissal a second time.
    bool _announcingDismissal = false;
};

}  // namespace karvex::ui
