/*
 * Switches the screen's sleep off on request, and back on when asked, at destruction, or when a
 * configuration change finds the switch off.
 */
#include "game/app/sleep_timeout_controller.h"

#include "engine/device/screen.h"
#include "game/app/app_config.h"

namespace karvex::app {

SleepTimeoutController::SleepTimeoutController() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, [this] {
        if (!IsSleepTimeConfigEnabled()) RestoreSleepTimeout();
    });
}

SleepTimeoutController::~SleepTimeoutController() {
    RestoreSleepTimeout();
}

bool SleepTimeoutController::IsSleepTimeConfigEnabled() const {
    return SleepTimeoutConfig::Get().enabled;
}

// Does not consult the switch itself, and turning the switch on does not call it.
void SleepTimeoutController::ApplySleepTimeoutNever() {
    Screen::SetMaySleep(false);
}

void SleepTimeoutController::RestoreSleepTimeout() {
    Screen::SetMaySleep(true);
}

}  // namespace karvex::app
