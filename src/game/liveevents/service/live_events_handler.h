#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/single_player_gameplay_data.h"
#include "game/metagame/core/handler.h"

namespace karvex::liveevents {

/// The client's own failure codes of live events.
struct LiveEventsErrorCodes {
    /// A successful "fetchEvents" answer without events.
    static constexpr std::string_view MissingEvents = "KVXC-LVEVT-001";
    /// A single-event answer with another number of events than one.
    static constexpr std::string_view WrongEventCount = "KVXC-LVEVT-002";
    /// A leaderboard without entries and without a matchmaking status.
    static constexpr std::string_view EmptyLeaderboard = "KVXC-LVEVT-003";
    /// A claim whose id is missing, the empty id or no hyphenated GUID: nothing is sent.
    static constexpr std::string_view NotClaimable = "KVXC-LVEVT-004";
};

/// The five actions of the game server's live-events handler. It keeps only the request channel it is given; the
/// generic sending (route, JSON conversion, success test) is the shared sender's, as for every handler of the game.
class LiveEventsHandler {
public:
    template <class Response>
    using ResultCallback = metagame::ResultCallback<Response>;

    static constexpr std::string_view handlerName = "liveEventsHandler";
    static constexpr std::string_view fetchConfigsRoute = "fetchConfigs";
    static constexpr std::string_view fetchEventsRoute = "fetchEvents";
    static constexpr std::string_view fetchEventLeaderboardRoute = "fetchEventLeaderboard";
    static constexpr std::string_view reportSinglePlayerGameplayDataRoute = "reportSinglePlayerGameplayData";
    static constexpr std::string_view activateElitePassInEventRoute = "activateElitePassInEvent";

    /// Sent as an empty object.
    using FetchConfigsRequest = metagame::EmptyRequest;
    struct FetchConfigsResponse : metagame::BasePayloadResponse {
        std::optional<LiveEventsConfig> liveEvents;
        void Describe(Fields& fields);
    };
    struct FetchEventsRequest {
        /// Absent for every event.
        std::optional<std::vector<std::string>> eventsFilter;
        void Describe(Fields& fields);
    };
    struct FetchEventsResponse : metagame::BasePayloadResponse {
        /// An object whose "events" is the array; kept as sent, so that a missing array can be told apart.
        JsonValue events;
        /// Absent without an "events" object; an object without the array reads as no events.
        std::optional<LiveEvents> ReadEvents(bool* hasArray = nullptr) const;
        void Describe(Fields& fields);
    };
    struct FetchEventLeaderboardRequest {
        std::string eventId;
        void Describe(Fields& fields);
    };
    struct FetchEventLeaderboardResponse : metagame::BasePayloadResponse {
        std::optional<Leaderboard> leaderboard;
        void Describe(Fields& fields);
    };
    struct ReportSinglePlayerGameplayDataRequest {
        std::vector<SinglePlayerGameplayData> gameplayData;
        void Describe(Fields& fields);
    };
    using ReportSinglePlayerGameplayDataResponse = metagame::BasePayloadResponse;
    struct ActivateElitePassRequest {
        std::string eventId;
        void Describe(Fields& fields);
    };
    struct ActivateElitePassResponse : metagame::BasePayloadResponse {
        bool activateStatus = false;
        void Describe(Fields& fields);
    };

    explicit LiveEventsHandler(metagame::IMetagameCommunication& communication);

    // Without a callback the request is sent and its answer dropped.
    void FetchConfigs(ResultCallback<FetchConfigsResponse> callback = {}) const;
    void FetchEvents(ResultCallback<FetchEventsResponse> callback = {}) const;
    void FetchEvents(std::vector<std::string> eventsFilter, ResultCallback<FetchEventsResponse> callback = {}) const;
    void FetchEventLeaderboard(const std::string& eventId,
                               ResultCallback<FetchEventLeaderboardResponse> callback = {}) const;
    void ReportSinglePlayerGameplayData(std::vector<SinglePlayerGameplayData> gameplayData,
                                        ResultCallback<ReportSinglePlayerGameplayDataResponse> callback = {}) const;
    void ActivateElitePassInEvent(const std::string& eventId,
                                  ResultCallback<ActivateElitePassResponse> callback = {}) const;

private:
    /// Every action is queued, on a route built for that send.
    template <class Response, class Request>
    void SendRequest(std::string_view action, const Request& request, ResultCallback<Response> callback) const {
        const net::RouteBuilder routeBuilder{metagame::ServerNames::Metagame, handlerName};
        _socketHandler->SendRequest(routeBuilder.RouteForAction(action),
                                    net::JsonObjectInterfaceAdapter::FromClass(request),
                                    metagame::TypedAnswer<Response>(std::move(callback)));
    }

    Ref<metagame::IMetagameCommunication> _socketHandler;
};

}  // namespace karvex::liveevents
