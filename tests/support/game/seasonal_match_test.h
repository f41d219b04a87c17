#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "backend/backend.h"
#include "game/app/services/service_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents::seasonal {

/// A veteran on a seasonal event's screen once the event has begun. The stand-in keeps the mode's play data under
/// its feature name, which is also the name of the event's energy.
class SeasonalMatchTest : public menus::MenusTest {
protected:
    SeasonalMatchTest(std::string feature, std::string eventId)
        : _feature(std::move(feature)), _eventId(std::move(eventId)) {}

    /// With that win streak kept by the stand-in before the player's play data is first asked for.
    void OpenEvent(int winStreak = 0) {
        BootVeteranToLiveEvents();
        // The stand-in begins the event a minute after the player first asked for the events.
        Game().Seconds(61);
        if (winStreak > 0) {
            Game().Server().WithWorld([&](backend::World& world) {
                world.players.begin()->second.features[_feature] =
                    JsonValue::Object({{_eventId, JsonValue::Object({{"winStreak", winStreak}})}});
            });
        }
        LiveEventScreenViewController::Setup(_eventId);
        Open(menus::MenusScreen::LiveEvent);
        Game().Wait("Go", 30);
    }

    int Energy() const {
        economy::IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy(_feature);
        return energy ? energy->Status().Energy() : -1;
    }

    /// The stand-in's own count of the event's energy, which the game takes again at its next launch.
    int ServerEnergy() {
        int energy = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            const auto& energies = world.players.begin()->second.energies;
            if (const auto found = energies.find(_feature); found != energies.end()) energy = found->second.energy;
        });
        return energy;
    }

    /// The stand-in's play data of the player in the event.
    JsonValue ServerState() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features[_feature][_eventId]; });
        return state;
    }

    std::int64_t ServerProgress() {
        std::int64_t progress = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            progress = world.players.begin()->second.features["liveEvents"]["events"][_eventId]["progress"].AsInt64();
        });
        return progress;
    }

    /// Into the folder that KARVEX_SHOTS names, when it is set.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

private:
    std::string _feature;
    std::string _eventId;
};

}  // namespace karvex::liveevents::seasonal
