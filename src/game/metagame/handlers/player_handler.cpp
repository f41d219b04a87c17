#include "game/metagame/handlers/player_handler.h"

#include <fmt/core.h>

#include "engine/sdk/monitoring.h"
#include "framework/analytics/analytics_module.h"
#include "game/metagame/connection/metagame_client.h"

namespace karvex::metagame {

PlayerHandler::PlayerHandler(IMetagameCommunication& communication)
    : Handler(communication, "playerHandler"), _metagameClient(dynamic_cast<MetagameClient*>(&communication)) {
    AddCriticalActions({"buyEnergy"});
}

void PlayerHandler::BuyEnergy(const std::string& energyType, Currency currency,
                              const std::optional<std::string>& chargeId, SuccessCallback callback) {
    JsonValue request = JsonValue::Object({{"energyType", energyType}, {"currencyType", static_cast<int>(currency)}});
    if (chargeId) request.Set("chargeId", *chargeId);
    SendCommand("buyEnergy", request, std::move(callback));
}

void PlayerHandler::ChangeName(const std::string& newName, CodeCallback callback) {
    SendQuery("changeName", JsonValue::Object({{"name", newName}}), "code", std::move(callback));
}

void PlayerHandler::ChangeCountry(const std::string& newCode, SuccessCallback callback) {
    SendCommandParallel("changeCountry", JsonValue::Object({{"code", newCode}}), std::move(callback));
}

void PlayerHandler::LevelUp(int level, SuccessCallback callback) {
    SendCommand("levelUp", JsonValue::Object({{"level", level}}), std::move(callback));
}

void PlayerHandler::SyncPlayerCampaign(int region, int specOps, int primary, CodeCallback callback) {
    SendQuery("syncPlayerCampaign", ToJson(PlayerCampaignRequest{region, specOps, primary}), "code",
              std::move(callback));
}

void PlayerHandler::GetPlayerPublicProfile(const std::string& publicId, PublicProfileCallback callback) {
    SendRequest("getPlayerPublicProfile", JsonValue::Object({{"publicId", publicId}}), std::move(callback));
}

void PlayerHandler::DeleteAccount(const std::string& socialAccessToken, SuccessCallback callback) {
    const auto finish = [client = _metagameClient, callback](bool success) {
        if (client) client->SetIsReconnectionEnabled(!success);
        if (callback) callback(success);
    };
    if (_metagameClient) _metagameClient->SetIsReconnectionEnabled(false);
    try {
        const std::string firstInstallId = analytics::modules::Analytics::FirstInstallId();
        SendCommand("deleteAccount",
                    JsonValue::Object({{"appleToken", socialAccessToken}, {"firstInstallId", firstInstallId}}), finish);
    } catch (const std::exception& error) {
        // The user id is the player's only credential, so it stays out of reports.
        sdk::Get<sdk::Monitoring>().LogBreadcrumb(
            fmt::format("Fail to delete the user with the error: {}", error.what()));
        finish(false);
    }
}

void GetPlayerPublicProfileResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("name", name);
    fields("clanName", clanName);
    fields("clanRole", clanRole);
    fields("clanId", clanId);
    fields("patent", patent);
    fields("weaponId", weaponId);
    fields("countryCode", countryCode);
    fields("totalPowerScore", totalPowerScore);
}

void PlayerCampaignRequest::Describe(Fields& fields) {
    fields("topRegion", topRegion);
    fields("topSpecOps", topSpecOps);
    fields("topPrimary", topPrimary);
}

}  // namespace karvex::metagame
