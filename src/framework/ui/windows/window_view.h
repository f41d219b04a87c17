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
    Signal<WindowView&> WillShow;
    Signal<WindowView&> Shown;
    /// A plain signal like the others: no window of ours needs to change how its dismissal is listened to.
    Signal<WindowView&> WillDismiss;
    /// Comes twice after an animated dismissal.
    Signal<WindowView&> Dismissed;

    void Describe(Fields& fields) override;

    // The overridable steps are declared in the order in which a window's life calls them, hence the alternating
    // sections.
protected:
    /// Runs before the object is activated, so the first time also before `OnCreate`.
    virtual void OnWillShow();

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

    void LockDismiss() { _isDismissLocked = true; }

    bool IsShowing() const;
    bool IsTransitioning() const;
    /// Whether the window manager shows it without waiting for other windows to close.
    bool ShowImmediately() const { return _showImmediately; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    int ActiveTweeners() const;

    bool _dismissing = false;
    bool _playReverseOnDismiss = true;

private:
    std::vector<Ref<Tweener>> Tweeners() const;
    void Play(Tweener& tweener, bool forward);
    void OnTweenFinished();
    void DismissAnimated() { Dismiss(false); }
    void ApplySafeArea();

    SafeAreaApplier _safeAreaApplier;
    std::vector<Ref<Tweener>> _extraTweeners;
    bool _showImmediately = false;
    bool _searchChildrenForTweens = true;
    bool _isDismissLocked = false;
    bool _announcingDismissal = false;
};

}  // namespace karvex::ui
