/*
 * Polls the screen's orientation and raises one process-wide signal when it differs from the
 * stored value, which is first read at start, so starting raises nothing.
 */
#include "framework/ui/safearea/screen_orientation_listener.h"

#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::ui {

KARVEX_COMPONENT(ScreenOrientationListener);

Signal<>& ScreenOrientationListener::OnScreenOrientationChanged() {
    static Global<Signal<>> changed;
    return *changed;
}

void ScreenOrientationListener::OnStart() {
    _currentDeviceOrientation = Screen::Orientation();
}

void ScreenOrientationListener::OnUpdate() {
    if (Time::FrameCount() % 30 != 0 || Screen::Orientation() == _currentDeviceOrientation) return;
    // Stored before the signal goes out, so a subscriber that throws does not cause the same turn
    // to be reported again.
    _currentDeviceOrientation = Screen::Orientation();
    OnScreenOrientationChanged()();
}

}  // namespace karvex::ui
