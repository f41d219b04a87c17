/*
 * Records metagame requests in the order they are made instead of sending them, so a test can
 * inspect them and call a stored handler when it chooses.
 */
#pragma once

#include <string>
#include <vector>

#include "base/tracked.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::leaderboards {

/// The game server as the leaderboard clients see it: it keeps each request and the test answers.
class FakeServer : public Tracked, public metagame::IMetagameCommunication {
public:
    // The parallel flag tells which of the two send methods was used; the handler runs only if the
    // test calls it.
    struct Asked {
        std::string route;
        JsonValue payload;
        bool parallel = false;
        metagame::ResponseHandler answer;
    };

    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) override {
        asked.push_back({route, payload, false, std::move(handler)});
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             metagame::ResponseHandler handler) override {
        asked.push_back({route, payload, true, std::move(handler)});
    }
    // Nothing is registered, so no push ever reaches the listener.
    Subscription RegisterPushListener(const std::string&, metagame::ResponseHandler) override {
        return Subscription::None;
    }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    // A further request may move the elements, so do not keep references across one.
    std::vector<Asked> asked;
};

}  // namespace karvex::leaderboards
