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

// One route builder for both clients of "pvpRevampHandler", the configuration's and the hub's.
constexpr net::RouteBuilder Routes("metagame", "pvpRevampHandler");

}  // namespace

void PvpConfigHandler::GetConfig(std::function<void(const IGetConfigResponse&)> callback) {
    MetagameHandler.SendRequestParallel(Routes.RouteForAction(GetConfigRoute),
                                        net::JsonObjectInterfaceAdapter::FromClass(GetConfigRequest{}),
                                        [callback = std::move(callback)](const JsonValue& answer) {
                                            const GetConfigResponse response = FromJson<GetConfigResponse>(answer);
                                            const bool success = response.IsSuccess();
                                            if (!success) Log::Warning("PvpRevampHandler Error: {}", response.msg);
                                            if (callback) callback(ConfigResponseAdapter(success, response));
                                        });
}

void PvpRevampConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("showNewMatchUi", showNewMatchUi);
    fields("showNewProximitySensor", showNewProximitySensor);
    fields("isMenuOnboardingEnabled", isMenuOnboardingEnabled);
    fields("isPinOnboardingEnabled", isPinOnboardingEnabled);
    fields("isPinOnboardingBackgroundOverlayEnabled", isPinOnboardingBackgroundOverlayEnabled);
}

void GetConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("pvpRevamp", pvpRevamp);
}

void PvpConfigData::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("ShowNewProximitySensor", ShowNewProximitySensor);
    fields("IsMenuOnboardingEnabled", IsMenuOnboardingEnabled);
    fields("IsPinOnboardingEnabled", IsPinOnboardingEnabled);
    fields("IsPinOnboardingBackgroundOverlayEnabled", IsPinOnboardingBackgroundOverlayEnabled);
}

void PvpHandler::Send(const JsonValue& request, const char* action, std::function<void(const JsonValue&)> onSuccess,
                      std::function<void(const IErrorData&)> onError, bool parallel) {
    auto answered = [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& answer) {
        if (metagame::MetagameUtils::IsSuccess(answer)) {
            if (onSuccess) onSuccess(answer);
        } else if (onError) {
            onError(ErrorData(metagame::MetagameUtils::ExtractResponseCode(answer),
                              metagame::MetagameUtils::ExtractResponseMessage(answer)));
        }
    };
    if (parallel)
        _communication.SendRequestParallel(Routes.RouteForAction(action), request, std::move(answered));
    else
        _communication.SendRequest(Routes.RouteForAction(action), request, std::move(answered));
}

void PvpHandler::StartInteraction(const std::string& interactionId, std::function<void(DateTime)> onSuccess,
                                  std::function<void(const IErrorData&)> onError) {
    std::function<void(const JsonValue&)> answered;
    if (onSuccess) {
        answered = [onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            onSuccess(DateTime::FromUnixSeconds(answer["endOfMatchUnixTime"].AsInt64()));
        };
    }
    Send(JsonValue::Object({{"interactionId", interactionId}}), StartInteractionAction, std::move(answered),
         std::move(onError), true);
}

void PvpHandler::ReportPlayer(const std::string& matchId, const std::string& reportedPublicId,
                              const std::string& reason, std::function<void()> onSuccess,
                              std::function<void(const IErrorData&)> onError) {
    const JsonValue body =
        JsonValue::Object({{"matchId", matchId}, {"reportedPlayerPublicID", reportedPublicId}, {"reason", reason}});
    std::function<void(const JsonValue&)> answered;
    if (onSuccess) answered = [onSuccess = std::move(onSuccess)](const JsonValue&) { onSuccess(); };
    Send(body, "reportPlayer", std::move(answered), std::move(onError), false);
}

PvpConfigService::PvpConfigService(metagame::IMetagameCommunication& communication) : _handler(communication) {
    LoadDataFromCache();
}

void PvpConfigService::Fetch() {
    _handler.GetConfig(Guard(this, [this](const IGetConfigResponse& response) { HandleConfigResponse(response); }));
}

void PvpConfigService::HandleConfigResponse(const IGetConfigResponse& response) {
    // A refused answer keeps the switches held.
    if (!response.Success()) return;
    // The match's new interface is not kept: it is the server's to say at each launch.
    _data = {response.Enabled(), response.ShowNewProximitySensor(), response.IsMenuOnboardingEnabled(),
             response.IsPinOnboardingEnabled(), response.IsPinOnboardingBackgroundOverlayEnabled()};
    SaveDataOnCache();
    SetFetched();
}

void PvpConfigService::SetFetched() {
    _fetched = true;
    Fetched();
}

void PvpConfigService::SaveDataOnCache() {
    _cache.AddObject(DataCacheKey, _data);
    _cache.Save();
}

void PvpConfigService::LoadDataFromCache() {
    _cache.Load();
    const std::shared_ptr<PvpConfigData> data = _cache.GetObject<PvpConfigData>(DataCacheKey);
    if (!data) return;
    _data = *data;
    SetFetched();
}

}  // namespace karvex::pvp
