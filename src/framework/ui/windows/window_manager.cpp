#include "framework/ui/windows/window_manager.h"

#include <algorithm>
#include <utility>

#include "framework/core/utils/collection_utils.h"
#include "framework/core/utils/sequences.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowManager);

namespace {

bool IsSettled(const Ref<WindowView>& window) {
    return !window || !window->IsTransitioning();
}

}  // namespace

void WindowManager::Describe(Fields& fields) {
    fields("windowContainers", _windowContainers);
}

// Gathered into a list rather than walked lazily: callers dismiss windows while they go through it, which would change
// the children being walked. A container destroyed with its part of the scene is skipped.
std::vector<Ref<WindowView>> WindowManager::ActiveWindows() const {
    std::vector<Ref<WindowView>> windows;
    for (const Ref<Transform>& container : _windowContainers) {
        if (!container) continue;
        for (const Transform* child : container->ChildPointers()) {
            if (!child->GetSceneObject().ActiveInHierarchy() || child->CompareTag("WindowManagerIgnored")) continue;
            if (const auto window = child->GetComponent<WindowView>()) windows.push_back(window);
        }
    }
    return windows;
}

void WindowManager::ShowWindows(std::vector<Ref<WindowView>> showWindows) {
    ForgetPending();
    // A window's dismissal or showing may itself ask for another set (a screen that closes at once): the newer request
    // wins, and this one stops where it stands rather than showing its windows over it.
    const int change = _change;
    std::vector<Ref<WindowView>> leaving = ActiveWindows();
    for (const Ref<WindowView>& window : showWindows) std::erase(leaving, window);
    _windowsToShow = std::move(showWindows);

    for (const Ref<WindowView>& window : leaving) {
        if (window) window->Dismiss(false);
        if (change != _change) return;
    }
    // Every leaving window is asked to close before any is listened to, and only those still closing are kept as
    // awaited dismissals: a window that reports its end during another's dismissal is then never counted.
    for (const Ref<WindowView>& window : leaving) {
        // One that is locked goes on showing, and will never report its dismissal.
        if (IsSettled(window) || window->IsShowing()) continue;
        _windowsToDismiss.push_back(window);
        window->Dismissed.Subscribe(this, &WindowManager::HandleDismissed);
        // A closing window that something shows again will not report its dismissal: it no longer holds the new set
        // back.
        window->WillShow.Subscribe(this, &WindowManager::HandleDismissed);
    }
    ShowWhatIsDue();
}

// No completion check follows: with nothing left to show it would stop at once, and an instant dismissal leaves no
// transition to wait for.
void WindowManager::InstantHideAllWindows() {
    ForgetPending();
    for (const Ref<WindowView>& window : ActiveWindows()) {
        if (window) window->Dismiss(true);
    }
}

RoutineHandle WindowManager::WaitWindowShow(const Ref<WindowView>& window) {
    return StartRoutine(AwaitShown(window));
}

// A routine to await in place of a separate wait condition, as every wait of this engine is. A manager destroyed
// with its scene has no windows left up, so the wait ends.
Routine WindowManager::WaitForActiveWindows() {
    const Ref<WindowManager> self = this;
    co_await Until([self] { return !self || self->ActiveWindows().empty(); });
}

Routine WindowManager::AwaitShown(Ref<WindowView> window) {
    co_await NextFrame();
    co_await Until([&] {
        // A window destroyed while it was awaited will never show; the waiting caller goes on.
        if (!window) return true;
        return window->GetSceneObject().ActiveInHierarchy() && std::ranges::count(_windowsToShow, window) == 0;
    });
}

void WindowManager::OnDisable() {
    ForgetPending();
}

void WindowManager::ForgetPending() {
    ++_change;
    for (const Ref<WindowView>& window : std::exchange(_windowsToShow, {})) {
        if (window) window->Shown.UnsubscribeAll(this);
    }
    for (const Ref<WindowView>& window : std::exchange(_windowsToDismiss, {})) {
        if (!window) continue;
        window->Dismissed.UnsubscribeAll(this);
        window->WillShow.UnsubscribeAll(this);
    }
}

void WindowManager::ShowWhatIsDue() {
    const int change = _change;
    std::vector<Ref<WindowView>> immediate;
    for (const Ref<WindowView>& window : core::KarvexUtils::CompactEngineObjects(_windowsToShow)) {
        if (window->ShowImmediately()) immediate.push_back(window);
    }
    for (const Ref<WindowView>& window : immediate) std::erase(_windowsToShow, window);
    ShowEach(immediate);
    if (change != _change || !_windowsToDismiss.empty()) return;

    ShowEach(_windowsToShow);
    if (change != _change) return;
    // The end of a transition is listened for here, on the windows still waited for, rather than as each is shown: a
    // window shown at once is out of the list already, and the report of its end, coming after a newer set had been
    // asked for, would strike the same window from that set before it had shown.
    std::erase_if(_windowsToShow, IsSettled);
    for (const Ref<WindowView>& window : _windowsToShow) window->Shown.Subscribe(this, &WindowManager::HandleShown);
}

void WindowManager::ShowEach(std::vector<Ref<WindowView>> windows) {
    const int change = _change;
    for (const Ref<WindowView>& window : core::LinqExtensions::Uniq(windows)) {
        if (change != _change) return;
        if (window) window->Show();
    }
}

void WindowManager::HandleShown(WindowView& window) {
    std::erase(_windowsToShow, &window);
    window.Shown.UnsubscribeAll(this);
}

void WindowManager::HandleDismissed(WindowView& window) {
    window.Dismissed.UnsubscribeAll(this);
    window.WillShow.UnsubscribeAll(this);
    const auto isOver = [&](const Ref<WindowView>& each) { return !each || each == &window; };
    // Only a window that the change still waits for can release it. A window also reports through `WillShow`, and
    // after a newer set has been asked for, a report from a window of the old change must not show the new set early.
    if (std::erase_if(_windowsToDismiss, isOver) > 0) ShowWhatIsDue();
}

}  // namespace karvex::ui
