#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/tracked.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/score.h"

namespace karvex::liveevents::halloween {

/// The Halloween mode's game-server handler.
class HalloweenHandler final : public LocalSingleplayerGameplayEventHandler {
public:
    static constexpr std::string_view handlerName = "halloweenLiveEventHandler";
    static constexpr std::string_view fetchConfigsRoute = "fetchEventData";
    static constexpr std::string_view fetchGameplayConfigRoute = "fetchGameplayConfigData";
    static constexpr std::string_view reportGameplayDataRoute = "reportGameplayData";
    static constexpr std::string_view keepWinStreakRoute = "keepWinStreak";

    using FetchEventDataRequest = EventIdRequest;
    using KeepWinStreakRequest = EventIdRequest;
    struct ReportGameplayDataRequest {
        std::string eventId;
        /// A `HalloweenLiveEventReportGameplayData`, as its document: the member is declared with the base record,
        /// and a copy into a C++ value of the base type would drop the subclass's "kills".
        JsonValue reportData;
        void Describe(Fields& fields);
    };
    /// The report and keep-streak answers say only whether they succeeded.
    using ReportGameplayDataResponse = metagame::BasePayloadResponse;

    struct FetchEventDataResponse : metagame::BasePayloadResponse {
        std::optional<HalloweenLiveEventData> data;
        void Describe(Fields& fields);
    };
    struct FetchGameplayDataResponse : metagame::BasePayloadResponse {
        /// The match configuration document, read into its record (`HalloweenLiveEventGameplayConfigPayload`) by the
        /// proxy: read here, as part of the answer, a document that lacks a required object would make the whole
        /// answer unreadable, and what it lacks would not be told.
        JsonValue data;
        void Describe(Fields& fields);
    };

    explicit HalloweenHandler(metagame::IMetagameCommunication& communication);

    void FetchEventData(const std::string& eventId,
                        std::function<void(bool, const FetchEventDataResponse&)> callback = {}) const;
    void ReportGameplayData(const std::string& eventId, const JsonValue& reportData, Callback callback = {}) override;
    void KeepWinStreak(const std::string& eventId, Callback callback = {}) override;

protected:
    std::string_view FetchGameplayDataAction() const override { return fetchGameplayConfigRoute; }
};

/// The report of one Halloween match.
struct HalloweenLiveEventReportGameplayData : LiveEventReportGameplayData {
    std::vector<KilledZombieDataPayload> kills;

    void Describe(Fields& fields);
};

namespace detail {
/// Made before the proxy's base, which takes it.
struct HalloweenHandlerHolder {
    explicit HalloweenHandlerHolder(metagame::IMetagameCommunication& communication)
        : halloweenHandler(communication) {}
    HalloweenHandler halloweenHandler;
};
}  // namespace detail

/// The Halloween handler bound to one event: its answers become one-shot callbacks with an error code, empty on
/// success; keeps the player's high score of the event.
class HalloweenEventProxyHandler final : private detail::HalloweenHandlerHolder,
                                         public LocalSingleplayerGameplayEventProxyHandler {
public:
    static constexpr std::string_view halloweenHighScoreKey = "HalloweenLiveEventProxyHandler::{0}::HighScore";

    using GameplayDataCallback = std::function<void(
        const std::string& errorCode, const std::shared_ptr<HalloweenLiveEventGameplayConfigPayload>& payload)>;

    HalloweenEventProxyHandler(metagame::IMetagameCommunication& communication, std::string eventId);
    ~HalloweenEventProxyHandler() override { HalloweenEventProxyHandler::Dispose(); }

    void FetchGameplayData(GameplayDataCallback callback);
    const std::string& EventId() const { return eventId; }
    void Dispose() override;

    /// A listener of the next configuration answer, asking for none itself: it hears the answer to the next
    /// `FetchGameplayData`, once, with its callers. It is known by its owner, which takes it off again.
    void SubscribeFetchGameplayData(const Tracked* owner, GameplayDataCallback callback);
    void UnsubscribeFetchGameplayData(const Tracked* owner);

private:
    /// The callbacks waiting on the configuration; a caller's own has no owner. An empty list stands for the
    /// do-nothing callback a list starts with and goes back to after an answer.
    struct Pending {
        struct Entry {
            const Tracked* owner = nullptr;
            GameplayDataCallback callback;
        };
        std::vector<Entry> callbacks;
    };

    std::shared_ptr<Pending> _fetchGameplayDataCallback = std::make_shared<Pending>();
};

}  // namespace karvex::liveevents::halloween
