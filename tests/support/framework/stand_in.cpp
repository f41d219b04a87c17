/*
 * Connects a backend to a test's engine: it shares the engine's clock, overrides the game's
 * settings and takes turns with its frames.
 */
#include "support/framework/stand_in.h"

#include <cmath>

#include "engine/device/settings.h"
#include "engine/http/network_io.h"

namespace karvex {
namespace {

/// Follows the time that passes, and not the device's date, which a test may set.
std::function<DateTime()> TrueTime(const ManualClock& clock) {
    const DateTime start(clock.UtcTicks(), DateTimeKind::Utc);
    const double secondsAtStart = clock.SecondsSinceBoot();
    // The clock is held by reference and must outlive this function. With a start at 12:00:00, 90
    // s of stepping gives 12:01:30.
    return [&clock, start, secondsAtStart] { return start.AddSeconds(clock.SecondsSinceBoot() - secondsAtStart); };
}

}  // namespace

StandIn::StandIn(TestEngine& engine, const std::string& chatBroker, int arenaPlayers)
    : Backend({.clock = TrueTime(engine.Clock()), .chatBroker = chatBroker, .arenaPlayers = arenaPlayers}),
      _engine(engine) {
    PointGameAtIt();
}

void StandIn::PointGameAtIt() const {
    for (const auto& [topic, members] : SettingsOverrides().Members()) Settings::OverrideWith(topic, members);
}

void StandIn::Run(float seconds, float secondsEach) {
    // Rounds to the nearest frame count, so less than half a frame runs none.
    for (long frames = std::lround(seconds / secondsEach); frames > 0; --frames) {
        // The backend acts and the network settles before the frame that may see the result.
        Update();
        network_io::Settle();
        _engine.Step(secondsEach);
    }
}

}  // namespace karvex
