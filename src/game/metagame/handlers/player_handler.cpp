/*
 * Sends the player's account actions to the metagame server and reports each outcome through the
 * caller's callback, keeping no player data itself. A method fills a request record, picks the
 * route by its action and wraps the callback in an adapter that hands on the verdict alone, the
 * verdict with the answer's code, or the whole typed answer. Deleting the account does more: it
 * also switches the client's reconnection off before sending, and on again unless the server
 * confirms the deletion.
 */
#include "game/metagame/handlers/player_handler.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "engine/sdk/monitoring.h"
#include "framework/analytics/analytics_module.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/critical_routes.h"

namespace karvex::metagame {
namespace {

/// The answer handling of the actions whose caller also wants the answer's code (a refused name has its own).
ResponseHandler CodeAnswer(PlayerHandler::CodeCallback callback) {
    return TypedAnswer<BasePayloadResponse>(
        [callback = std::move(callback)](bool success, const BasePayloadResponse& answer) {
            // The callback is optional. The code is passed on failure as well, which is when a
            // caller needs it to tell one refusal from another.
            if (callback) callback(success, answer.code);
        });
}

/// The answer read as its record, then the verdict alone handed on.
ResponseHandler DefaultAnswer(std::function<void(const BasePayloadResponse&)> raise) {
    // The success flag is ignored because the receiver takes the verdict from the answer's own
    // IsSuccess.
    return TypedAnswer<BasePayloadResponse>(
        [raise = std::move(raise)](bool, const BasePayloadResponse& answer) { raise(answer); });
}

}  // namespace

// The answer lambdas call this without capturing the handler, so it has to stay static. An answer
// can then be delivered without touching the handler.
void PlayerHandler::RaiseDefaultCallback(const BasePayloadResponse& answer, const SuccessCallback& callback) {
    if (callback) callback(answer.IsSuccess());
}

// The cast gives null when the communication is not a MetagameClient. Everything else works
// through the interface, and only DeleteAccount needs the client, so it checks the pointer each
// time.
PlayerHandler::PlayerHandler(IMetagameCommunication& communication)
    : _socketHandler(&communication), _metagameClient(dynamic_cast<MetagameClient*>(&communication)) {
    // Done in the constructor, so the route is already in the critical table before this handler
    // can send its first purchase.
    CriticalRoutesTable::AddCriticalActions(routesBuilder, {BuyEnergyRoute});
}

void PlayerHandler::BuyEnergy(const std::string& energyType, Currency currency,
                              const std::optional<std::string>& chargeId, SuccessCallback callback) {
    BuyEnergyRequest request;
    request.energyType = energyType;
    request.currencyType = currency;
    request.chargeId = chargeId;
    _socketHandler->SendRequest(routesBuilder.RouteForAction(BuyEnergyRoute), request.ToJson(),
                                DefaultAnswer([callback = std::move(callback)](const BasePayloadResponse& answer) {
                                    RaiseDefaultCallback(answer, callback);
                                }));
}

// The name is sent as given, even when empty. Judging it is left to the server, whose code reaches
// the caller.
void PlayerHandler::ChangeName(const std::string& newName, CodeCallback callback) {
    ChangeNameRequest request;
    request.name = newName;
    _socketHandler->SendRequest(routesBuilder.RouteForAction(RouteChangeName), request.ToJson(),
                                CodeAnswer(std::move(callback)));
}

void PlayerHandler::ChangeCountry(const std::string& newCode, SuccessCallback callback) {
    ChangeCountryRequest request;
    request.code = newCode;
    // The one action here sent with SendRequestParallel; the others use SendRequest.
    _socketHandler->SendRequestParallel(
        routesBuilder.RouteForAction(RouteChangeCountry), request.ToJson(),
        DefaultAnswer([callback = std::move(callback)](const BasePayloadResponse& answer) {
            RaiseDefaultCallback(answer, callback);
        }));
}

void PlayerHandler::LevelUp(int level, SuccessCallback callback) {
    LevelUpRequest request;
    request.level = level;
    _socketHandler->SendRequest(routesBuilder.RouteForAction(LevelUpRoute), request.ToJson(),
                                DefaultAnswer([callback = std::move(callback)](const BasePayloadResponse& answer) {
                                    RaiseDefaultCallback(answer, callback);
                                }));
}

void PlayerHandler::SyncPlayerCampaign(int region, int specOps, int primary, CodeCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(syncPlayerCampaignRoute),
                                ToJson(PlayerCampaignRequest{region, specOps, primary}),
                                CodeAnswer(std::move(callback)));
}

void PlayerHandler::GetPlayerPublicProfile(const std::string& publicId, PublicProfileCallback callback) {
    GetPlayerPublicProfileRequest request;
    request.publicId = publicId;
    _socketHandler->SendRequest(routesBuilder.RouteForAction(GetPlayerPublicProfileRoute),
                                net::JsonObjectInterfaceAdapter::FromClass(request), TypedAnswer(std::move(callback)));
}

// Two paths lead to the callback: the server's answer, or the catch block when preparing or
// sending the request throws.
void PlayerHandler::DeleteAccount(SuccessCallback callback) {
    try {
        DeleteAccountRequest request;
        // Read inside the try and before reconnection is touched, so an exception from either
        // lookup ends in the callback with false and nothing is sent.
        request.appleToken = App::SocialInteractor().AccessToken();
        request.firstInstallId = analytics::modules::Analytics::FirstInstallId();
        // Must come before the send. An answer handled during the send itself sets the flag too,
        // and switching it off afterwards would overwrite the setting a refused deletion had just
        // restored.
        if (_metagameClient) _metagameClient->SetIsReconnectionEnabled(false);
        // The callback is copied into the answer handler, not moved as in the other methods,
        // because the catch block may still have to call it.
        _socketHandler->SendRequest(
            routesBuilder.RouteForAction(RouteDeleteUser), request.ToJson(),
            DefaultAnswer([client = _metagameClient, callback](const BasePayloadResponse& answer) {
                // A confirmed deletion leaves reconnection off, and a refused one turns it back
                // on, since the account still exists. This runs before the callback, so the caller
                // already finds the final setting.
                if (client) client->SetIsReconnectionEnabled(!answer.IsSuccess());
                RaiseDefaultCallback(answer, callback);
            }));
    } catch (const std::exception& error) {
        // The user id is the player's only credential, so it stays out of reports.
        sdk::Get<sdk::Monitoring>().LogBreadcrumb(
            fmt::format("Fail to delete the user with the error: {}", error.what()));
        // Treated like a refusal. It runs wherever the exception came from, so a failure after the
        // switch-off cannot leave the client unable to reconnect.
        if (_metagameClient) _metagameClient->SetIsReconnectionEnabled(true);
        if (callback) callback(false);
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

void PlayerHandler::BuyEnergyRequest::Describe(Fields& fields) {
    fields("energyType", energyType);
    fields("currencyType", currencyType);
    // Without a charge id the key is left out of the JSON altogether, rather than sent as null.
    fields("chargeId", chargeId).OmitNull();
}

void PlayerHandler::ChangeNameRequest::Describe(Fields& fields) {
    fields("name", name);
}

void PlayerHandler::ChangeCountryRequest::Describe(Fields& fields) {
    fields("code", code);
}

void PlayerHandler::LevelUpRequest::Describe(Fields& fields) {
    fields("level", level);
}

void PlayerHandler::GetPlayerPublicProfileRequest::Describe(Fields& fields) {
    fields("publicId", publicId);
}

void PlayerHandler::DeleteAccountRequest::Describe(Fields& fields) {
    fields("appleToken", appleToken);
    fields("firstInstallId", firstInstallId);
}

// The keys carry a "top" prefix that the parameters of SyncPlayerCampaign lack: its region goes
// out as "topRegion".
void PlayerHandler::PlayerCampaignRequest::Describe(Fields& fields) {
    fields("topRegion", topRegion);
    fields("topSpecOps", topSpecOps);
    fields("topPrimary", topPrimary);
}

}  // namespace karvex::metagame
