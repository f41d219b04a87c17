#include "framework/ui/windows/window_view.h"

#include <algorithm>
#include <string>

#include "engine/scene/application.h"
#include "engine/tween/tweener.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/ui/safearea/screen_orientation_listener.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowView);

namespace {

void AddChildTweeners(const Transform& parent, std::vector<Ref<Tweener>>& tweeners) {
    for (const Transform* child : parent.ChildPointers()) {
        if (!child->GetSceneObject().ActiveInHierarchy()) continue;
        tweeners.push_back(child->GetComponent<Tweener>());
        // The safe area's rectangle takes over the window's children, which stay the window's own.
        if (child->Name() == SafeAreaApplier::RectName) AddChildTweeners(*child, tweeners);
    }
}

}  // namespace

void WindowView::Describe(Fields& fields) {
    fields("safeAreaApplier", _safeAreaApplier);
    fields("_extraTweeners", _extraTweeners);
    fields("_playReverseOnDismiss", _playReverseOnDismiss);
    fields("_showImmediately", _showImmediately);
    fields("searchChildrenForTweens", _searchChildrenForTweens);
    fields.Method("Show", &WindowView::Show);
    fields.Method("Dismiss", &WindowView::DismissAnimated);
}

bool WindowView::IsShowing() const {
    return !_dismissing && GetSceneObject().ActiveInHierarchy();
}

bool WindowView::IsTransitioning() const {
    return GetSceneObject().ActiveInHierarchy() && ActiveTweeners() > 0;
}

void WindowView::Show() {
    if (IsShowing()) return;
    const Ref<WindowView> self = this;
    std::string step = "initial";
    try {
        OnWillShow();
        if (!self) {
            // It was destroyed while still hidden, so nothing else tells those who now count it as showing.
            Dismissed(*this);
            return;
        }
        step = "gameObject not null";
        // Cleared before the object is switched on rather than after, so that a dismissal that an enable handler
        // begins is not wiped out; the object is off, or already on and dismissing, so nothing else sees the order.
        _dismissing = false;
        GetSceneObject().SetActive(true);
        // An enable handler has destroyed, dismissed or switched off the window again: its tweeners are not started.
        if (!self || _dismissing || !GetSceneObject().ActiveSelf()) return;
        step = "tweeners not null";
        for (const Ref<Tweener>& tweener : Tweeners()) {
            step = "tweener gameObject: " + tweener->Name();
            Play(*tweener, true);
        }
        step = "played all tweeners";
        OnLateEnable();
        // Nor is it reported shown when its late-enable work has destroyed or switched it off again.
        if (self && !_dismissing && GetSceneObject().ActiveSelf() && ActiveTweeners() == 0) Shown(*this);
    } catch (const std::exception& error) {
        core::Debuglytics::LogMessage("WindowView.Show", (self ? Name() : "") + "/ " + error.what() + "/ " + step);
        throw;
    }
}

void WindowView::Dismiss(bool instant) {
    // A listener of `WillDismiss` that dismisses the window again does not announce the dismissal twice.
    if (_isDismissLocked || _announcingDismissal || !IsShowing()) return;
    const Ref<WindowView> self = this;
    _announcingDismissal = true;
    try {
        OnWillDismiss();
    } catch (...) {
        _announcingDismissal = false;
        throw;
    }
    _announcingDismissal = false;
    // A listener of `WillDismiss` may have destroyed the window.
    if (!self) return;

    _dismissing = !instant && _playReverseOnDismiss;
    for (const Ref<Tweener>& tweener : Tweeners()) {
        if (_dismissing) {
            Play(*tweener, false);
        } else {
            // The start whichever way it last played: the toolkit's "beginning" of one last played backwards is its
            // end, and the next showing would then have nothing to play.
            tweener->ResetToStart();
        }
    }
    if (_dismissing && ActiveTweeners() > 0) return;
    _dismissing = false;
    GetSceneObject().SetActive(false);
}

void WindowView::ForceDismiss(bool instant) {
    _isDismissLocked = false;
    Dismiss(instant);
}

void WindowView::OnCreate() {
    for (const Ref<Tweener>& tweener : Tweeners()) {
        if (tweener->Enabled()) tweener->ResetToBeginning();
        tweener->Finished.Subscribe(this, &WindowView::OnTweenFinished);
    }
}

void WindowView::OnEnable() {
    ApplySafeArea();
    ScreenOrientationListener::OnScreenOrientationChanged().Subscribe(this, &WindowView::ApplySafeArea);
}

void WindowView::OnDisable() {
    // A window that is switched off halfway out must not finish leaving when it next appears.
    _dismissing = false;
    // Only the engine's quitting is asked, not whether the application root still exists. That test keeps a window
    // from telling listeners that went with the root, and a signal here drops the handlers of a destroyed subscriber
    // by itself; the window base also lies beneath the root, which it cannot include. So a window switched off before
    // the root is made (in the boot scene) still says it was dismissed, to whoever listens.
    if (Application::IsQuitting()) return;
    ScreenOrientationListener::OnScreenOrientationChanged().Unsubscribe(this, &WindowView::ApplySafeArea);
    Dismissed(*this);
}

void WindowView::OnWillShow() {
    WillShow(*this);
}

void WindowView::OnWillDismiss() {
    WillDismiss(*this);
}

int WindowView::ActiveTweeners() const {
    const auto isPlaying = [](const Ref<Tweener>& tweener) { return tweener->Enabled(); };
    return static_cast<int>(std::ranges::count_if(Tweeners(), isPlaying));
}

std::vector<Ref<Tweener>> WindowView::Tweeners() const {
    std::vector<Ref<Tweener>> tweeners{GetComponent<Tweener>()};
    if (_searchChildrenForTweens) AddChildTweeners(GetTransform(), tweeners);
    for (const Ref<Tweener>& extra : _extraTweeners) {
        if (extra && extra->GetSceneObject().ActiveInHierarchy()) tweeners.push_back(extra);
    }
    // One that loops is decoration, and a transition that waited for it would never end.
    std::erase_if(tweeners, [](const Ref<Tweener>& each) { return !each || each->Style() != PlayStyle::Once; });
    return tweeners;
}

void WindowView::Play(Tweener& tweener, bool forward) {
    // Hooked again at each play, so that a tweener that joined the set after creation (a child switched on later)
    // also completes the transition.
    tweener.Finished.Unsubscribe(this, &WindowView::OnTweenFinished);
    tweener.Finished.Subscribe(this, &WindowView::OnTweenFinished);
    tweener.Play(forward);
}

void WindowView::OnTweenFinished() {
    if (ActiveTweeners() > 0) return;
    if (!_dismissing) {
        Shown(*this);
        return;
    }
    const Ref<WindowView> self = this;
    _dismissing = false;
    GetSceneObject().SetActive(false);
    // A listener of the first report, raised while the object was switched off, may have shown it again.
    if (self && !IsShowing()) Dismissed(*this);
}

void WindowView::ApplySafeArea() {
    _safeAreaApplier.Apply(GetSceneObject());
}

}  // namespace karvex::ui
