#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"
#include "base/tracked.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/metagame/core/handler.h"

namespace karvex::liveevents::christmas {

/// The report of one Christmas match.
struct ChristmasLiveEventReportGameplayData {
    int damageTaken = 0;
    bool hasDied = false;
    std::string weaponId;
    std::vector<std::string> equippedGearIDs;
    std::vector<KilledEnemyDataPayload> kills;

    void Describe(Fields& fields);
};

/// The points the server granted for a match, and where they came from.
struct ChristmasLiveEventReportGameplayResponseData {
    struct PointSource {
        std::string name;
        std::string operationType;
        float value = 0;
        float pointsAfter = 0;
        float delta = 0;

        void Describe(Fields& fields);
    };

    int totalPoints = 0;
    OrderedMap<std::string, PointSource> pointsSources;

    void Describe(Fields& fields);
    const PointSource* Source(std::string_view name) const;
};

/// The Christmas mode's game-server handler.
class ChristmasLiveEventHandler {
public:
    static constexpr std::string_view handlerName = "xmasEventHandler";
    static constexpr std::string_view startGameplayRoute = "startGameplay";
    static constexpr std::string_view reportGameplayResultRoute = "reportGameplayResult";
    static constexpr std::string_view fetchEventDataRoute = "fetchEventData";
    static constexpr std::string_view keepWinStreakRoute = "keepWinStreak";

    struct StartGameplayRequest {
        std::string eventId;
        /// The unique id of the rifle that the player takes into the match.
        std::string weaponId;
        void Describe(Fields& fields);
    };
    struct ReportGameplayResultRequest {
        std::string eventId;
        ChristmasLiveEventReportGameplayData gameplayResult;
        void Describe(Fields& fields);
    };
    using KeepWinStreakRequest = EventIdRequest;
    using FetchEventDataRequest = EventIdRequest;

    struct ChristmasGameplayData {
        /// The match configuration document, read into its record (`ChristmasLiveEventGameplayConfigPayload`) by the
        /// proxy: read here, as part of the answer, a document that lacks a required object would make the whole
        /// answer unreadable, and what it lacks would not be told.
        JsonValue config;
        void Describe(Fields& fields);
    };
    struct StartGameplayResponse : metagame::BasePayloadResponse {
        ChristmasGameplayData gameplayData;
        void Describe(Fields& fields);
    };
    struct ReportGameplayResultResponse : metagame::BasePayloadResponse {
        std::optional<ChristmasLiveEventReportGameplayResponseData> result;
        void Describe(Fields& fields);
    };
    struct FetchEventDataResponse : metagame::BasePayloadResponse {
        std::optional<ChristmasLiveEventData> data;
        void Describe(Fields& fields);
    };

    template <class T>
    using Callback = std::function<void(bool success, const T&)>;

    explicit ChristmasLiveEventHandler(metagame::IMetagameCommunication& communication)
        : _socketHandler(communication) {}

    void StartGameplay(const std::string& eventId, const std::string& weaponId,
                       Callback<StartGameplayResponse> callback = {}) const;
    void ReportGameplayResult(const std::string& eventId, const ChristmasLiveEventReportGameplayData& reportData,
                              Callback<ReportGameplayResultResponse> callback = {}) const;
    void KeepWinStreak(const std::string& eventId, Callback<metagame::BasePayloadResponse> callback = {}) const;
    void FetchEventData(const std::string& eventId, Callback<FetchEventDataResponse> callback = {}) const;

    /// The send step of the four actions, with a new route builder for every request. The answer type comes first so
    /// that the request's is deduced from the argument.
    template <class Response, class Request>
    void SendRequest(std::string_view action, const Request& request, Callback<Response> callback = {}) const {
        _socketHandler.SendRequest(net::RouteBuilder("metagame", handlerName).RouteForAction(action),
                                   net::JsonObjectInterfaceAdapter::FromClass(request),
                                   metagame::TypedAnswer<Response>(std::move(callback)));
    }

private:
    metagame::IMetagameCommunication& _socketHandler;
};

/// The Christmas handler bound to one event: its answers become one-shot callbacks with an error code, empty on
/// success; keeps the player's high score of the event.
class ChristmasLiveEventProxyHandler {
public:
    static constexpr std::string_view highScoreKey = "ChristmasLiveEventProxyHandler::{0}::HighScore";

    using GameplayDataCallback = std::function<void(
        const std::string& errorCode, const std::shared_ptr<ChristmasLiveEventGameplayConfigPayload>& payload)>;
    using ReportCallback = std::function<void(const std::string& errorCode,
                                              const std::optional<ChristmasLiveEventReportGameplayResponseData>&)>;
    using ErrorCallback = std::function<void(const std::string& errorCode)>;

    ChristmasLiveEventProxyHandler(metagame::IMetagameCommunication& communication, std::string eventId)
        : _eventId(std::move(eventId)), _handler(communication) {}
    ~ChristmasLiveEventProxyHandler() { Dispose(); }

    void StartGameplay(const std::string& weaponId, GameplayDataCallback callback);
    void ReportGameplayData(const ChristmasLiveEventReportGameplayData& reportData, ReportCallback callback);
    void KeepWinStreak(ErrorCallback callback);
    void SetHighScore(int highScore) const;
    int GetHighScore() const;
    /// Empty on success; a failure without a code of its own is "KVX-000".
    static std::string GetResponseCode(bool success, const metagame::BasePayloadResponse& response);
    const std::string& EventId() const { return _eventId; }
    /// Answers still to come reach no caller.
    void Dispose();

    // A listener of an action's next answer, asking for nothing itself: it hears the answer to the next call of the
    // action, once, with the callers. It is known by its owner, which takes it off again.
    void SubscribeFetchGameplayData(const Tracked* owner, GameplayDataCallback callback);
    void UnsubscribeFetchGameplayData(const Tracked* owner);
    void SubscribeReportGameplayData(const Tracked* owner, ReportCallback callback);
    void UnsubscribeReportGameplayData(const Tracked* owner);
    void SubscribeKeepWinStreak(const Tracked* owner, ErrorCallback callback);
    void UnsubscribeKeepWinStreak(const Tracked* owner);

private:
    /// The callbacks waiting on one action; a caller's own has no owner. An empty list stands for the do-nothing
    /// callback a list starts with and goes back to after an answer: nothing runs for it either way.
    template <class T>
    struct Pending {
        struct Entry {
            const Tracked* owner = nullptr;
            T callback;
        };
        std::vector<Entry> callbacks;

        void Remove(const Tracked* owner) {
            std::erase_if(callbacks, [owner](const Entry& entry) { return entry.owner && entry.owner == owner; });
        }
    };

    std::string _eventId;
    ChristmasLiveEventHandler _handler;
    std::shared_ptr<Pending<GameplayDataCallback>> _fetchGameplayDataCallback =
        std::make_shared<Pending<GameplayDataCallback>>();
    std::shared_ptr<Pending<ReportCallback>> _reportGameplayDataCallback = std::make_shared<Pending<ReportCallback>>();
    std::shared_ptr<Pending<ErrorCallback>> _keepWinStreakCallback = std::make_shared<Pending<ErrorCallback>>();
};

}  // namespace karvex::liveevents::christmas
