#pragma once

#include "base/tracked.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// Gives every handler one fixed answer at once, so that a feature can run without a server. The running game always
/// has its client; the handlers' tests run on this.
class MockMetagameCommunication : public Tracked, public IMetagameCommunication {
public:
    explicit MockMetagameCommunication(JsonValue mockPayload) : _mockPayload(std::move(mockPayload)) {}

    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string&, const JsonValue&, ResponseHandler handler) override { Answer(handler); }
    void SendRequestParallel(const std::string&, const JsonValue&, ResponseHandler handler) override {
        Answer(handler);
    }
    Subscription RegisterPushListener(const std::string&, ResponseHandler handler) override {
        Answer(handler);
        return Subscription::None;
    }
    /// A listener is taken off by its subscription, so there is no handler here to give the answer to.
    void DeregisterPushListener(const std::string&, Subscription) override {}

private:
    void Answer(const ResponseHandler& handler) const {
        if (handler) handler(_mockPayload);
    }

    JsonValue _mockPayload;
};

}  // namespace karvex::metagame
