#include "game/pvp/hub/data/pvp_config_service.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/json.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::pvp {
namespace {

constexpr net::RouteBuilder Routes("metagame", "pvpRevampHandler");

}  // namespace

void PvpClient::GetConfig(std::function<void(bool, const PvpRevampConfig&)> callback) {
    _communication.SendRequest(Routes.RouteForAction("getConfig"), JsonValue::Object(),
                               [callback = std::move(callback)](const JsonValue& answer) {
                                   if (!callback) return;
                                   const JsonValue revamp = answer["pvpRevamp"];
                                   PvpRevampConfig config;
                                   config.enabled = revamp["enabled"].AsBool();
                                   config.showNewMatchUi = revamp["showNewMatchUi"].AsBool();
                                   config.showNewProximitySensor = revamp["showNewProximitySensor"].AsBool();
                                   config.isMenuOnboardingEnabled = revamp["isMenuOnboardingEnabled"].AsBool();
                                   config.isPinOnboardingEnabled = revamp["isPinOnboardingEnabled"].AsBool();
                                   config.isPinOnboardingBackgroundOverlayEnabled =
                                       revamp["isPinOnboardingBackgroundOverlayEnabled"].AsBool();
                                   callback(metagame::MetagameUtils::IsSuccess(answer), config);
                               });
}

void PvpConfigData::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("ShowNewProximitySensor", ShowNewProximitySensor);
    fields("IsMenuOnboardingEnabled", IsMenuOnboardingEnabled);
    fields("IsPinOnboardingEnabled", IsPinOnboardingEnabled);
    fields("IsPinOnboardingBackgroundOverlayEnabled", IsPinOnboardingBackgroundOverlayEnabled);
}

void PvpClient::StartInteraction(const std::string& interactionId, std::function<void(bool, std::int64_t)> callback) {
    _communication.SendRequestParallel(
        Routes.RouteForAction("startInteraction"), JsonValue::Object({{"interactionId", interactionId}}),
        [callback = std::move(callback)](const JsonValue& answer) {
            if (callback) {
                callback(metagame::MetagameUtils::IsSuccess(answer), answer["endOfMatchUnixTime"].AsInt64());
            }
        });
}

void PvpClient::ReportPlayer(const std::string& matchId, const std::string& reportedPublicId, const std::string& reason,
                             std::function<void(bool)> callback) {
    const JsonValue body =
        JsonValue::Object({{"matchId", matchId}, {"reportedPlayerPublicID", reportedPublicId}, {"reason", reason}});
    _communication.SendRequest(Routes.RouteForAction("reportPlayer"), body,
                               [callback = std::move(callback)](const JsonValue& answer) {
                                   if (callback) callback(metagame::MetagameUtils::IsSuccess(answer));
                               });
}

PvpConfigService::PvpConfigService(metagame::IMetagameCommunication& communication) : _client(communication) {
    LoadDataFromCache();
}

void PvpConfigService::Fetch() {
    _client.GetConfig(Guard(this, [this](bool success, const PvpRevampConfig& config) {
        if (!success) return;
        _config = config;
        SaveDataOnCache();
        _fetched = true;
        ConfigFetched();
    }));
}

void PvpConfigService::SaveDataOnCache() {
    // The match's new interface is not kept: it is the server's to say at each launch.
    _cache.AddObject(DataCacheKey,
                     PvpConfigData{_config.enabled, _config.showNewProximitySensor, _config.isMenuOnboardingEnabled,
                                   _config.isPinOnboardingEnabled, _config.isPinOnboardingBackgroundOverlayEnabled});
    _cache.Save();
}

void PvpConfigService::LoadDataFromCache() {
    _cache.Load();
    const std::shared_ptr<PvpConfigData> data = _cache.GetObject<PvpConfigData>(DataCacheKey);
    if (!data) return;
    _config.enabled = data->Enabled;
    _config.showNewProximitySensor = data->ShowNewProximitySensor;
    _config.isMenuOnboardingEnabled = data->IsMenuOnboardingEnabled;
    _config.isPinOnboardingEnabled = data->IsPinOnboardingEnabled;
    _config.isPinOnboardingBackgroundOverlayEnabled = data->IsPinOnboardingBackgroundOverlayEnabled;
    _fetched = true;
    ConfigFetched();
}

}  // namespace karvex::pvp
