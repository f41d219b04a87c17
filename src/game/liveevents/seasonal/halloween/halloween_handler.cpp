/*
 * Sends the Halloween event's requests to the game server and hands each match configuration
 * answer to whoever is waiting for it. The handler wraps the typed requests; the proxy binds it to
 * one event id and keeps one list of waiting callbacks, filled by callers that send a request and
 * by listeners that send none. The first answer to arrive empties the list and calls its entries
 * in the order they were added. Disposing swaps the list, which cuts off the requests still under
 * way.
 */
#include "game/liveevents/seasonal/halloween/halloween_handler.h"

#include "base/fields.h"
#include "base/log.h"

namespace karvex::liveevents::halloween {

void HalloweenHandler::FetchEventDataResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("data", data);
}

void HalloweenHandler::ReportGameplayDataRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
    fields("reportData", reportData);
}

void HalloweenHandler::FetchGameplayDataResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("data", data);
}

// The route builder holds the part that the requests share, so each method passes only its own
// action.
HalloweenHandler::HalloweenHandler(metagame::IMetagameCommunication& communication)
    : LocalSingleplayerGameplayEventHandler(communication, net::RouteBuilder("metagame", handlerName)) {}

void HalloweenHandler::FetchEventData(const std::string& eventId,
                                      std::function<void(bool, const FetchEventDataResponse&)> callback) const {
    SendRequest<FetchEventDataResponse>(fetchConfigsRoute, FetchEventDataRequest{.eventId = eventId},
                                        std::move(callback));
}

void HalloweenHandler::ReportGameplayData(const std::string& eventId, const JsonValue& reportData, Callback callback) {
    SendRequest<ReportGameplayDataResponse>(reportGameplayDataRoute,
                                            ReportGameplayDataRequest{.eventId = eventId, .reportData = reportData},
                                            std::move(callback));
}

void HalloweenHandler::KeepWinStreak(const std::string& eventId, Callback callback) {
    SendRequest<ReportGameplayDataResponse>(keepWinStreakRoute, KeepWinStreakRequest{.eventId = eventId},
                                            std::move(callback));
}

void HalloweenLiveEventReportGameplayData::Describe(Fields& fields) {
    LiveEventReportGameplayData::Describe(fields);
    fields("kills", kills);
}

HalloweenEventProxyHandler::HalloweenEventProxyHandler(metagame::IMetagameCommunication& communication, std::string id)
    : HalloweenHandlerHolder(communication), LocalSingleplayerGameplayEventProxyHandler(halloweenHandler) {
    eventId = std::move(id);
    // The key is stored with its "{0}" still unfilled.
    highScoreKey = std::string(halloweenHighScoreKey);
}

void HalloweenEventProxyHandler::FetchGameplayData(GameplayDataCallback callback) {
    // Added before the request goes out, so even an immediate answer finds it. With two requests
    // under way, the first answer serves both callers and the second finds an empty list.
    _fetchGameplayDataCallback->callbacks.push_back({.callback = std::move(callback)});
    std::weak_ptr<Pending> pending = _fetchGameplayDataCallback;
    halloweenHandler.FetchGameplayData<HalloweenHandler::FetchGameplayDataResponse>(
        eventId, [pending](bool success, const HalloweenHandler::FetchGameplayDataResponse& response) {
            // After `Dispose` (or the proxy's end) the list the request was made with is gone: the answer reaches
            // nobody.
            const auto alive = pending.lock();
            if (!alive) return;
            // Taken out before the calls: a callback that fetches or subscribes again joins the
            // list for the next answer and cannot disturb the loop below.
            std::vector<Pending::Entry> callbacks = std::move(alive->callbacks);
            alive->callbacks.clear();
            // A failure without a code of its own still reaches the callers as one: an empty code would read as
            // success.
            const std::string code = success ? std::string() : (response.code.empty() ? "KVX-000" : response.code);
            // Stays null when the data is null or unreadable, whatever the code says. A successful
            // answer with an unreadable document gives an empty code and a null payload, so
            // callers have to check both.
            std::shared_ptr<HalloweenLiveEventGameplayConfigPayload> payload;
            if (!response.data.IsNull()) {
                std::string error;
                // A document that lacks what the match needs reaches the callers as no configuration, which they
                // refuse before anything is spent.
                if (auto read = HalloweenLiveEventGameplayConfigPayload::Read(response.data, error)) {
                    payload = std::make_shared<HalloweenLiveEventGameplayConfigPayload>(std::move(*read));
                } else {
                    Log::Error("The Halloween match configuration cannot be read: {}", error);
                }
            }
            for (const Pending::Entry& each : callbacks) {
                // A caller that wants no answer passes an empty callback.
                if (each.callback) each.callback(code, payload);
            }
        });
}

void HalloweenEventProxyHandler::SubscribeFetchGameplayData(const Tracked* owner, GameplayDataCallback callback) {
    _fetchGameplayDataCallback->callbacks.push_back({.owner = owner, .callback = std::move(callback)});
}

void HalloweenEventProxyHandler::UnsubscribeFetchGameplayData(const Tracked* owner) {
    // The null check keeps callers' own entries, which have no owner, from matching a null
    // argument. An owner subscribed twice loses both entries.
    std::erase_if(_fetchGameplayDataCallback->callbacks,
                  [owner](const Pending::Entry& entry) { return entry.owner && entry.owner == owner; });
}

void HalloweenEventProxyHandler::Dispose() {
    LocalSingleplayerGameplayEventProxyHandler::Dispose();
    // A new list, not a cleared one: requests under way point weakly to the old list, so their
    // answers cannot reach callbacks added after this.
    _fetchGameplayDataCallback = std::make_shared<Pending>();
}

}  // namespace karvex::liveevents::halloween
