#pragma once

#include "base/signal.h"
#include "engine/device/screen.h"
#include "engine/scene/component.h"

namespace karvex::ui {

/// Tells when the screen has turned, looking every 30 frames. The application carries it.
class ScreenOrientationListener : public Component {
public:
    /// One for the process, raised by the listener that the application carries: the windows and safe-area
    /// components of this layer subscribe to it without reaching the application, which sits above them.
    static Signal<>& OnScreenOrientationChanged();
    /// Drops every subscriber.
    static void CleanAction() { OnScreenOrientationChanged().Clear(); }

private:
    void OnStart() override;
    void OnUpdate() override;

    /// The engine's screen tells only portrait from landscape, not which way up either is, so a turn from one
    /// landscape side to the other is not seen.
    ScreenOrientation _currentDeviceOrientation = ScreenOrientation::Landscape;
};

}  // namespace karvex::ui
