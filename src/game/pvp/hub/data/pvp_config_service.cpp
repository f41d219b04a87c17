/*
 * Talks to the server's PvP handler and keeps the PvP switches. PvpConfigService first takes the
 * switches from its cache, then Fetch asks through PvpConfigHandler, and a successful answer
 * replaces them, is saved and raises Fetched. Both sources end in SetFetched, so IsFetched can be
 * true before the server has answered. Visits and player reports go another way, through
 * PvpHandler, whose Send splits each answer into success or error.
 */
#include "game/pvp/hub/data/pvp_config_service.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/json.h"
#include "base/log.h"
#include "framework/net/socket/json_adapter.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::pvp {
namespace {

// PvpHandler's own _routeBuilder names the same handler, so a change of route has to be made in
// both.
constexpr net::RouteBuilder Routes("metagame", "pvpRevampHandler");

}  // namespace

void PvpConfigHandler::GetConfig(std::function<void(const IGetConfigResponse&)> callback) {
    MetagameHandler.SendRequestParallel(Routes.RouteForAction(GetConfigRoute),
                                        net::JsonObjectInterfaceAdapter::FromClass(GetConfigRequest{}),
                                        [callback = std::move(callback)](const JsonValue& answer) {
                                            const GetConfigResponse response = FromJson<GetConfigResponse>(answer);
                                            const bool success = response.IsSuccess();
                                            if (!success) Log::Warning("PvpRevampHandler Error: {}", response.msg);
                                            // The callback runs for a refused answer too, with
                                            // Success() false. The adapter is a temporary that
                                            // ends with this call, so a callback must copy what it
                                            // wants to keep.
                                            if (callback) callback(ConfigResponseAdapter(success, response));
                                        });
}

// The quoted names are the keys of the server's JSON, so renaming a member is free but renaming a
// key loses its switch.
void RemoteConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("showNewMatchUi", showNewMatchUi);
    fields("showNewProximitySensor", showNewProximitySensor);
    fields("isMenuOnboardingEnabled", isMenuOnboardingEnabled);
    fields("isPinOnboardingEnabled", isPinOnboardingEnabled);
    fields("isPinOnboardingBackgroundOverlayEnabled", isPinOnboardingBackgroundOverlayEnabled);
}

// The base call brings in the code and message that every answer carries; "pvpRevamp" sits beside
// them as a nested record.
void GetConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("pvpRevamp", pvpRevamp);
}

// These keys belong to the device's kept copy and are apart from the server's. Changing one means
// that a copy saved earlier no longer fills that switch.
void PvpConfigData::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("ShowNewProximitySensor", ShowNewProximitySensor);
    fields("IsMenuOnboardingEnabled", IsMenuOnboardingEnabled);
    fields("IsPinOnboardingEnabled", IsPinOnboardingEnabled);
    fields("IsPinOnboardingBackgroundOverlayEnabled", IsPinOnboardingBackgroundOverlayEnabled);
}

void StartInteractionRequest::Describe(Fields& fields) {
    fields("interactionId", interactionId);
}

void StartInteractionResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("endOfMatchUnixTime", endOfMatchUnixTime);
}

void ReportPlayerRequest::Describe(Fields& fields) {
    fields("matchId", matchId);
    fields("reportedPlayerPublicID", reportedPlayerPublicID);
    fields("reason", reason);
}

// At most one of the two callbacks runs for an answer, and an empty one is skipped. As the
// template is defined here, only code in this source file can instantiate it.
template <class Response, class Request>
void PvpHandler::Send(const Request& request, const char* action, std::function<void(const Response&)> onSuccess,
                      std::function<void(const IErrorData&)> onError, bool parallel) {
    // Captures the callbacks but not the handler, so the answer can arrive after the handler is
    // gone.
    auto answered = [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& json) {
        const Response answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
        if (answer.IsSuccess()) {
            if (onSuccess) onSuccess(answer);
        } else if (onError) {
            // Read from the JSON itself, so that an answer without them still names an unknown code.
            onError(ErrorData(metagame::MetagameUtils::ExtractResponseCode(json),
                              metagame::MetagameUtils::ExtractResponseMessage(json)));
        }
    };
    // The body is built before sending, so the request may be a temporary, as it is for both
    // callers.
    const JsonValue body = net::JsonObjectInterfaceAdapter::FromClass(request);
    if (parallel)
        _communication.SendRequestParallel(_routeBuilder.RouteForAction(action), body, std::move(answered));
    else
        _communication.SendRequest(_routeBuilder.RouteForAction(action), body, std::move(answered));
}

void PvpHandler::StartInteraction(const std::string& interactionId, std::function<void(DateTime)> onSuccess,
                                  std::function<void(const IErrorData&)> onError) {
    // Stays empty when onSuccess is empty, so that Send skips it. A lambda around an empty
    // function would count as filled, and calling it would throw std::bad_function_call.
    std::function<void(const StartInteractionResponse&)> answered;
    if (onSuccess) {
        answered = [onSuccess = std::move(onSuccess)](const StartInteractionResponse& answer) {
            // Seconds become a date here; an end of 0, also the default of the field, gives the
            // Unix epoch.
            onSuccess(DateTime::FromUnixSeconds(answer.endOfMatchUnixTime));
        };
    }
    Send(StartInteractionRequest{interactionId}, StartInteractionAction, std::move(answered), std::move(onError), true);
}

void PvpHandler::ReportPlayer(const std::string& matchId, const std::string& reportedPublicId,
                              const std::string& reason, std::function<void()> onSuccess,
                              std::function<void(const IErrorData&)> onError) {
    // Only success or failure matters for a report, so the plain base answer is read and its
    // content dropped.
    std::function<void(const metagame::BasePayloadResponse&)> answered;
    if (onSuccess) answered = [onSuccess = std::move(onSuccess)](const metagame::BasePayloadResponse&) { onSuccess(); };
    // The request is filled by position from three strings, so a swapped pair would still compile.
    // Unlike StartInteraction, this one is not sent in parallel.
    Send(ReportPlayerRequest{matchId, reportedPublicId, reason}, "reportPlayer", std::move(answered),
         std::move(onError), false);
}

PvpConfigService::PvpConfigService(metagame::IMetagameCommunication& communication)
    : _metagameCommunication(communication) {
    LoadDataFromCache();
}

void PvpConfigService::Fetch() {
    // The handler only sends; the answer's callback holds all that the request needs afterwards.
    PvpConfigHandler(_metagameCommunication).GetConfig(Guard(this, [this](const IGetConfigResponse& response) {
        HandleConfigResponse(response);
    }));
}

// The new record is also filled by position, from five bools in the order PvpConfigData declares
// them; a switch added there needs its place here.
void PvpConfigService::HandleConfigResponse(const IGetConfigResponse& response) {
    // A refused answer keeps the switches held.
    if (!response.Success()) return;
    // The match's new interface is not kept: it is the server's to say at each launch.
    _data = {response.Enabled(), response.ShowNewProximitySensor(), response.IsMenuOnboardingEnabled(),
             response.IsPinOnboardingEnabled(), response.IsPinOnboardingBackgroundOverlayEnabled()};
    // Comes after _data is replaced, since that is what gets stored, and before listeners are
    // told.
    SaveDataOnCache();
    SetFetched();
}

void PvpConfigService::SetFetched() {
    // Set before the signal, so that a listener asking IsFetched already gets true.
    _isFetched = true;
    Fetched();
}

void PvpConfigService::SaveDataOnCache() {
    _cache.AddObject(DataCacheKey, _data);
    _cache.Save();
}

void PvpConfigService::LoadDataFromCache() {
    // The cache has to be loaded before GetObject can find what an earlier launch saved.
    _cache.Load();
    // Nothing kept yet, or a kept copy that does not read: the configuration waits for the server.
    const std::shared_ptr<PvpConfigData> data = _cache.GetObject<PvpConfigData>(DataCacheKey);
    // Leaves every switch off and IsFetched false until an answer succeeds.
    if (!data) return;
    _data = *data;
    SetFetched();
}

}  // namespace karvex::pvp
