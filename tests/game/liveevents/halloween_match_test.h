#pragma once

#include "game/app/services/service_provider.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/service/live_events_service.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents::halloween {

/// A veteran in the menus once the live events are known, who can start the Halloween night's match.
class HalloweenMatchTest : public menus::MenusTest {
protected:
    /// Starts the Halloween night's match through its screen and briefing, and waits for its level.
    void StartHalloweenMatch() {
        BootVeteranToLiveEvents();
        PlayHalloweenMatch();
    }

    /// Once booted: opens the event and starts its match from the briefing.
    void PlayHalloweenMatch() {
        StartEventsSooner(61);
        LiveEventScreenViewController::Setup("halloween-night");
        Open(menus::MenusScreen::LiveEvent);
        Game().Wait("Go", 30);
        Game().Tap("Go");
        Game().Wait("Briefing/Start", 60);
        Game().Tap("Briefing/Start");
        ASSERT_TRUE(Game().RunUntil([] { return bool(HalloweenLiveEventLevelController::HalloweenInstance()); }, 30));
    }
};

}  // namespace karvex::liveevents::halloween
