/*
 * Sends the live-events requests and describes, field by field, the JSON that goes out and comes
 * back. Each action wraps its arguments in a request struct and hands it to SendRequest with its
 * own route, and the answer returns through the callback as the matching response struct. No event
 * data is kept between calls, so one object can serve repeated requests. Event lists stay raw JSON
 * until a caller asks ReadEvents to convert them.
 */
#include "game/liveevents/service/live_events_handler.h"

#include "base/fields.h"
#include "framework/net/socket/json_adapter.h"

namespace karvex::liveevents {

void LiveEventsHandler::FetchConfigsResponse::Describe(Fields& fields) {
    // The base part holds what the answers share, such as the code that callers pass on when a
    // request fails; without this call it would be missing from the description.
    BasePayloadResponse::Describe(fields);
    fields("liveEvents", liveEvents).OmitNull();
}

void LiveEventsHandler::FetchEventsRequest::Describe(Fields& fields) {
    fields("eventsFilter", eventsFilter);
}

// Converts anew on every call. With events as {} the result is an empty list and hasArray is
// false; with {"events": []} the list is just as empty but hasArray is true.
std::optional<LiveEvents> LiveEventsHandler::FetchEventsResponse::ReadEvents(bool* hasArray) const {
    // Written before the early return, so the caller's flag is set on every path; IsObject comes
    // first because only an object can be looked into by name.
    if (hasArray) *hasArray = events.IsObject() && events["events"].IsArray();
    // An answer whose "events" is no object holds no list to read.
    if (!events.IsObject()) return std::nullopt;
    return net::JsonObjectInterfaceAdapter::ToClass<LiveEvents>(events);
}

void LiveEventsHandler::FetchEventsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    // The name occurs twice in an answer: this outer field is the object, and the array lies
    // inside it under the same name.
    fields("events", events);
}

void LiveEventsHandler::FetchEventLeaderboardRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
}

void LiveEventsHandler::FetchEventLeaderboardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard).OmitNull();
}

void LiveEventsHandler::ReportSinglePlayerGameplayDataRequest::Describe(Fields& fields) {
    fields("gameplayData", gameplayData);
}

void LiveEventsHandler::ActivateElitePassRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
}

void LiveEventsHandler::ActivateElitePassResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("activateStatus", activateStatus);
}

LiveEventsHandler::LiveEventsHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void LiveEventsHandler::FetchConfigs(ResultCallback<FetchConfigsResponse> callback) const {
    SendRequest<FetchConfigsResponse>(fetchConfigsRoute, FetchConfigsRequest(), std::move(callback));
}

void LiveEventsHandler::FetchEvents(ResultCallback<FetchEventsResponse> callback) const {
    SendRequest<FetchEventsResponse>(fetchEventsRoute, FetchEventsRequest(), std::move(callback));
}

void LiveEventsHandler::FetchEvents(std::vector<std::string> eventsFilter,
                                    ResultCallback<FetchEventsResponse> callback) const {
    // An empty vector still sets the filter, so it is not the same request as the overload above,
    // which leaves the filter unset to ask for every event.
    SendRequest<FetchEventsResponse>(fetchEventsRoute, FetchEventsRequest{.eventsFilter = std::move(eventsFilter)},
                                     std::move(callback));
}

void LiveEventsHandler::FetchEventLeaderboard(const std::string& eventId,
                                              ResultCallback<FetchEventLeaderboardResponse> callback) const {
    SendRequest<FetchEventLeaderboardResponse>(fetchEventLeaderboardRoute,
                                               FetchEventLeaderboardRequest{.eventId = eventId}, std::move(callback));
}

void LiveEventsHandler::ReportSinglePlayerGameplayData(
    std::vector<SinglePlayerGameplayData> gameplayData,
    ResultCallback<ReportSinglePlayerGameplayDataResponse> callback) const {
    SendRequest<ReportSinglePlayerGameplayDataResponse>(
        reportSinglePlayerGameplayDataRoute,
        ReportSinglePlayerGameplayDataRequest{.gameplayData = std::move(gameplayData)}, std::move(callback));
}

void LiveEventsHandler::ActivateElitePassInEvent(const std::string& eventId,
                                                 ResultCallback<ActivateElitePassResponse> callback) const {
    // The answer brings no event data, so EventHandler follows a success with a filtered
    // FetchEvents to get the new milestones.
    SendRequest<ActivateElitePassResponse>(activateElitePassInEventRoute, ActivateElitePassRequest{.eventId = eventId},
                                           std::move(callback));
}

}  // namespace karvex::liveevents
