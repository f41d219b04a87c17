/*
 * Sends the Christmas event's requests to the game server and hands the answers to the callbacks
 * waiting for them. The handler only builds and sends; the proxy adds the event id and keeps one
 * pending list for each of its three actions. A call first queues its callback, then sends with a
 * weak pointer to that list, and the answer takes the whole list, so callers and subscribers hear
 * it once. `Dispose` swaps the lists, which cuts off requests still under way. The high score goes
 * through the preferences, with no request.
 */
#include "game/liveevents/seasonal/christmas/christmas_handler.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/device/preferences.h"

namespace karvex::liveevents::christmas {

namespace {

/// Every callback gathered so far hears the first answer; the list is emptied before they run.
template <class Callback, class Pending, class... Args>
void AnswerAll(const std::weak_ptr<Pending>& weak, const Args&... args) {
    // After `Dispose` (or the proxy's end) the list that the request was made with is gone: the answer reaches nobody.
    const auto pending = weak.lock();
    if (!pending) return;
    // Taken out before any runs: a callback may start the same action again, and its new entry
    // then waits in the shared list for the next answer instead of growing the vector that this
    // loop walks.
    auto callbacks = std::move(pending->callbacks);
    // A moved-from vector has no guaranteed content; this makes it surely empty.
    pending->callbacks.clear();
    for (const auto& entry : callbacks) {
        // A caller that wants no answer passes an empty callback.
        if (entry.callback) entry.callback(args...);
    }
}

}  // namespace

void ChristmasLiveEventReportGameplayData::Describe(Fields& fields) {
    fields("damageTaken", damageTaken);
    fields("hasDied", hasDied);
    fields("weaponId", weaponId);
    fields("equippedGearIDs", equippedGearIDs);
    fields("kills", kills);
}

void ChristmasLiveEventReportGameplayResponseData::PointSource::Describe(Fields& fields) {
    fields("name", name);
    fields("operationType", operationType);
    fields("value", value);
    fields("pointsAfter", pointsAfter);
    fields("delta", delta);
}

void ChristmasLiveEventReportGameplayResponseData::Describe(Fields& fields) {
    fields("totalPoints", totalPoints);
    fields("pointsSources", pointsSources);
}

// Gives null when the map has no source of that name. The pointer leads into this record's own
// map, so it must not be used after the record is gone.
const ChristmasLiveEventReportGameplayResponseData::PointSource* ChristmasLiveEventReportGameplayResponseData::Source(
    std::string_view name) const {
    const auto found = pointsSources.find(std::string(name));
    return found == pointsSources.end() ? nullptr : &found->second;
}

void ChristmasLiveEventHandler::StartGameplayRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
    fields("weaponId", weaponId);
}

void ChristmasLiveEventHandler::ReportGameplayResultRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
    fields("gameplayResult", gameplayResult);
}

void ChristmasLiveEventHandler::ChristmasGameplayData::Describe(Fields& fields) {
    fields("config", config);
}

void ChristmasLiveEventHandler::StartGameplayResponse::Describe(Fields& fields) {
    // `GetResponseCode` takes the code from the base part, so the base's fields are described
    // along with the answer's own.
    BasePayloadResponse::Describe(fields);
    fields("gameplayData", gameplayData);
}

void ChristmasLiveEventHandler::ReportGameplayResultResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("result", result);
}

void ChristmasLiveEventHandler::FetchEventDataResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("data", data);
}

void ChristmasLiveEventHandler::StartGameplay(const std::string& eventId, const std::string& weaponId,
                                              Callback<StartGameplayResponse> callback) const {
    SendRequest<StartGameplayResponse>(
        startGameplayRoute, StartGameplayRequest{.eventId = eventId, .weaponId = weaponId}, std::move(callback));
}

void ChristmasLiveEventHandler::ReportGameplayResult(const std::string& eventId,
                                                     const ChristmasLiveEventReportGameplayData& reportData,
                                                     Callback<ReportGameplayResultResponse> callback) const {
    SendRequest<ReportGameplayResultResponse>(
        reportGameplayResultRoute, ReportGameplayResultRequest{.eventId = eventId, .gameplayResult = reportData},
        std::move(callback));
}

void ChristmasLiveEventHandler::KeepWinStreak(const std::string& eventId,
                                              Callback<metagame::BasePayloadResponse> callback) const {
    SendRequest<metagame::BasePayloadResponse>(keepWinStreakRoute, KeepWinStreakRequest{.eventId = eventId},
                                               std::move(callback));
}

void ChristmasLiveEventHandler::FetchEventData(const std::string& eventId,
                                               Callback<FetchEventDataResponse> callback) const {
    SendRequest<FetchEventDataResponse>(fetchEventDataRoute, FetchEventDataRequest{.eventId = eventId},
                                        std::move(callback));
}

// A code that comes with a success is dropped, so a caller can tell the outcome just by testing
// the string for empty.
std::string ChristmasLiveEventProxyHandler::GetResponseCode(bool success, const metagame::BasePayloadResponse& r) {
    if (success) return {};
    return r.code.empty() ? "KVX-000" : r.code;
}

void ChristmasLiveEventProxyHandler::StartGameplay(const std::string& weaponId, GameplayDataCallback callback) {
    // Queued before the send, so that even an answer given during the send would find it. Two
    // calls made before an answer share the list: the first answer runs both callbacks, and the
    // second finds the list empty unless more were added since.
    _fetchGameplayDataCallback->callbacks.push_back({.callback = std::move(callback)});
    // The request holds the list weakly and captures no `this`, so it neither keeps the list alive
    // after `Dispose` nor touches a proxy that is gone.
    std::weak_ptr pending = _fetchGameplayDataCallback;
    _handler.StartGameplay(
        _eventId, weaponId, [pending](bool success, const ChristmasLiveEventHandler::StartGameplayResponse& response) {
            // Read whatever `success` says. Callers get the code and the payload side by side and
            // must check both: an empty code can come with a null payload.
            const JsonValue& config = response.gameplayData.config;
            std::shared_ptr<ChristmasLiveEventGameplayConfigPayload> payload;
            if (!config.IsNull()) {
                std::string error;
                // A document that lacks what the match needs reaches the callers as no configuration, which they
                // refuse before anything is spent.
                if (auto read = ChristmasLiveEventGameplayConfigPayload::Read(config, error)) {
                    // All callbacks of this answer share this one record, so a change made by one
                    // is seen by the others.
                    payload = std::make_shared<ChristmasLiveEventGameplayConfigPayload>(std::move(*read));
                } else {
                    Log::Error("The Christmas match configuration cannot be read: {}", error);
                }
            }
            AnswerAll<GameplayDataCallback>(pending, GetResponseCode(success, response), payload);
        });
}

void ChristmasLiveEventProxyHandler::ReportGameplayData(const ChristmasLiveEventReportGameplayData& reportData,
                                                        ReportCallback callback) {
    _reportGameplayDataCallback->callbacks.push_back({.callback = std::move(callback)});
    std::weak_ptr pending = _reportGameplayDataCallback;
    _handler.ReportGameplayResult(
        _eventId, reportData,
        [pending](bool success, const ChristmasLiveEventHandler::ReportGameplayResultResponse& response) {
            // `result` is passed on as it came, so it can be empty even beside an empty code.
            AnswerAll<ReportCallback>(pending, GetResponseCode(success, response), response.result);
        });
}

void ChristmasLiveEventProxyHandler::KeepWinStreak(ErrorCallback callback) {
    _keepWinStreakCallback->callbacks.push_back({.callback = std::move(callback)});
    std::weak_ptr pending = _keepWinStreakCallback;
    _handler.KeepWinStreak(_eventId, [pending](bool success, const metagame::BasePayloadResponse& response) {
        AnswerAll<ErrorCallback>(pending, GetResponseCode(success, response));
    });
}

// Stores the value without comparing it with the old one, so keeping the highest is up to the
// caller. The event id is part of the key: event "e1" uses
// `ChristmasLiveEventProxyHandler::e1::HighScore`.
void ChristmasLiveEventProxyHandler::SetHighScore(int highScore) const {
    Preferences::SetInt(Format(highScoreKey, _eventId), highScore);
}

// Gives 0 when nothing is stored, the same as for a stored 0.
int ChristmasLiveEventProxyHandler::GetHighScore() const {
    return Preferences::GetInt(Format(highScoreKey, _eventId), 0);
}

// The owner must not be null if the entry is to be taken off again, since `Remove` skips entries
// without one. Subscribing twice with one owner queues two entries, and both run.
void ChristmasLiveEventProxyHandler::SubscribeFetchGameplayData(const Tracked* owner, GameplayDataCallback callback) {
    _fetchGameplayDataCallback->callbacks.push_back({.owner = owner, .callback = std::move(callback)});
}

// Takes off every entry of this owner and leaves the callers' own. After an answer the list is
// already empty, and nothing happens.
void ChristmasLiveEventProxyHandler::UnsubscribeFetchGameplayData(const Tracked* owner) {
    _fetchGameplayDataCallback->Remove(owner);
}

void ChristmasLiveEventProxyHandler::SubscribeReportGameplayData(const Tracked* owner, ReportCallback callback) {
    _reportGameplayDataCallback->callbacks.push_back({.owner = owner, .callback = std::move(callback)});
}

void ChristmasLiveEventProxyHandler::UnsubscribeReportGameplayData(const Tracked* owner) {
    _reportGameplayDataCallback->Remove(owner);
}

void ChristmasLiveEventProxyHandler::SubscribeKeepWinStreak(const Tracked* owner, ErrorCallback callback) {
    _keepWinStreakCallback->callbacks.push_back({.owner = owner, .callback = std::move(callback)});
}

void ChristmasLiveEventProxyHandler::UnsubscribeKeepWinStreak(const Tracked* owner) {
    _keepWinStreakCallback->Remove(owner);
}

void ChristmasLiveEventProxyHandler::Dispose() {
    // New lists instead of cleared ones: the old list goes with its last owner, so requests under
    // way find their weak pointer expired. With a merely cleared list, a late answer would run
    // callbacks queued after the `Dispose`.
    _fetchGameplayDataCallback = std::make_shared<Pending<GameplayDataCallback>>();
    _reportGameplayDataCallback = std::make_shared<Pending<ReportCallback>>();
    _keepWinStreakCallback = std::make_shared<Pending<ErrorCallback>>();
}

}  // namespace karvex::liveevents::christmas
