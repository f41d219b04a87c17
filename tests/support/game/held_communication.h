#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// The game server as a client sees it: every request is kept with its answer handler, so that a test answers them
/// when, in what order and as often as it likes.
class HeldCommunication final : public Tracked, public IMetagameCommunication {
public:
    struct Held {
        std::string route;
        JsonValue payload;
        /// Sent past the queue rather than through it.
        bool parallel = false;
        ResponseHandler answer;
    };

    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler handler) override {
        held.push_back({route, payload, false, std::move(handler)});
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload, ResponseHandler handler) override {
        held.push_back({route, payload, true, std::move(handler)});
    }
    Subscription RegisterPushListener(const std::string&, ResponseHandler) override {
        ++pushListeners;
        return Subscription::None;
    }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    /// Answers the request at `index` with the answer's members besides "code" and "msg".
    void Answer(std::size_t index, const std::string& code, JsonValue members = JsonValue::Object()) {
        Reply(held.at(index).answer, code, std::move(members));
    }

    /// Answers the latest request, as `Answer` does.
    void AnswerLast(const std::string& code, JsonValue members = JsonValue::Object()) {
        Reply(held.back().answer, code, std::move(members));
    }

    /// Whether a request whose route ends with `action` waits for its answer.
    bool Waits(std::string_view action) const {
        return std::ranges::any_of(held, [&](const Held& request) { return request.route.ends_with(action); });
    }

    /// Takes the oldest waiting request of `action` out of `held` and answers it with `answer` as it stands; false
    /// when none waits.
    bool AnswerOldest(std::string_view action, const JsonValue& answer) {
        const auto found =
            std::ranges::find_if(held, [&](const Held& request) { return request.route.ends_with(action); });
        if (found == held.end()) return false;
        const ResponseHandler handler = std::move(found->answer);
        held.erase(found);
        if (handler) handler(answer);
        return true;
    }

    std::vector<Held> held;
    /// How many push listeners were registered.
    int pushListeners = 0;

private:
    /// Calls a copy of the handler: it may send again, and the new request can move the held ones.
    static void Reply(const ResponseHandler& answer, const std::string& code, JsonValue members) {
        members.Set("code", code);
        members.Set("msg", "");
        const ResponseHandler handler = answer;
        handler(members);
    }
};

}  // namespace karvex::metagame
