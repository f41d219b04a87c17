#pragma once

#include <vector>

#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// Swaps sets of windows: it dismisses the other children of its containers, and then shows the set.
/// Windows are held weakly: one window's dismissal or showing may destroy another of the same set (a screen that
/// closes at once), so each is checked when its turn comes.
class WindowManager : public Component {
public:
    void Describe(Fields& fields) override;

    /// Those tagged "WindowManagerIgnored" do not count.
    std::vector<Ref<WindowView>> ActiveWindows() const;

    void ShowWindows(std::vector<Ref<WindowView>> showWindows);
    void HideAllWindows() { ShowWindows({}); }
    void InstantHideAllWindows();

    /// Ends once the window is up and has finished its transition.
    RoutineHandle WaitWindowShow(const Ref<WindowView>& window);
    /// To be awaited; ends once no window is active.
    Routine WaitForActiveWindows();

    /// Subscribed to a window's end of transition while it shows or goes.
    void HandleShown(WindowView& window);
    void HandleDismissed(WindowView& window);

private:
    void OnDisable() override;
    void ForgetPending();
    void ShowWhatIsDue();
    void ShowEach(std::vector<Ref<WindowView>> windows);
    Routine AwaitShown(Ref<WindowView> window);

    // The manager's record names these `windowContainers`, `windowsToShow` and `windowsToDismiss`; private here, they
    // carry the leading underscore of every private field, and the scenes keep the record's name.
    std::vector<Ref<Transform>> _windowContainers;
    std::vector<Ref<WindowView>> _windowsToShow;
    std::vector<Ref<WindowView>> _windowsToDismiss;
    /// Counts the changes of set, so that one begun from a window's own event supersedes the running one.
    int _change = 0;
};

}  // namespace karvex::ui
