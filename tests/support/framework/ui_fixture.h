/*
 * Gives interface tests one presenter, spawned from ui/UiRoot at its first use, through which they
 * reach the popups, the windows and the window manager.
 */
#pragma once

#include "engine/input/input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_manager.h"
#include "support/engine/widget_fixture.h"

namespace karvex::ui {

/// A scene's interface without a shell, played by touch.
class UiTest : public WidgetTest {
public:
    ScreenViewPresenter& Presenter() {
        if (!_presenter) _presenter = &Spawn<ScreenViewPresenter>(R"({ "base": "ui/UiRoot" })");
        return *_presenter;
    }
    PopupFactory& Popups() { return Presenter().PopupFactory(); }
    WindowFactory& Windows() { return Presenter().WindowFactory(); }
    WindowManager& Manager() { return *Presenter().GetComponent<WindowManager>(); }

    /// Lets transitions end.
    void Settle() { StepSeconds(0.6F); }

    // Press and release each get a step of their own, so that one frame sees the key down and the
    // next sees it up.
    void PressBack() {
        InputFeed::KeyPress(Key::Escape);
        Step();
        InputFeed::KeyRelease(Key::Escape);
        Step();
    }

private:
    Ref<ScreenViewPresenter> _presenter;
};

}  // namespace karvex::ui
