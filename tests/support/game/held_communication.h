#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::liveevents {

/// Keeps every request with its answer handler, so that a test answers them when and as often as it likes.
class HeldCommunication final : public Tracked, public metagame::IMetagameCommunication {
public:
    struct Held {
        std::string route;
        JsonValue payload;
        metagame::ResponseHandler answer;
    };

    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) override {
        held.push_back({route, payload, std::move(handler)});
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             metagame::ResponseHandler handler) override {
        SendRequest(route, payload, std::move(handler));
    }
    Subscription RegisterPushListener(const std::string&, metagame::ResponseHandler) override {
        return Subscription::None;
    }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    /// Answers the request at `index` with the answer's members besides "code" and "msg".
    void Answer(std::size_t index, const std::string& code, JsonValue members = JsonValue::Object()) {
        members.Set("code", code);
        members.Set("msg", "");
        held.at(index).answer(members);
    }

    std::vector<Held> held;
};

}  // namespace karvex::liveevents
