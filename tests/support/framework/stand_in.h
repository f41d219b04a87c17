#pragma once

#include "backend/backend.h"
#include "support/engine/engine_test.h"

namespace karvex {

/// The stand-in for the online services, on a test's clock and with the test's engine pointed at it.
class StandIn : public backend::Backend {
public:
    /// With the "host:port" of an MQTT broker, the chat's server side names it and listens to it. Its matchmaker
    /// makes matches of `arenaPlayers`.
    explicit StandIn(TestEngine& engine, const std::string& chatBroker = {}, int arenaPlayers = 2);

    /// Call again after a relaunch, which forgets the settings.
    void PointGameAtIt() const;
    /// Runs frames for that long, with every answer, delayed ones included, arriving in the frame after it is due.
    void Run(float seconds, float secondsEach = 0.1F);

private:
    TestEngine& _engine;
};

}  // namespace karvex
