/*
 * Sends the player and item sync requests to the game server and turns the answers into callbacks.
 * Typed requests go through SendParallel, which writes the request as JSON, reads the answer into
 * its response type and passes on the verdict; each method then picks out the fields its caller
 * wants. The Describe methods give the field names for that conversion. The two charge methods
 * take JSON that is already built and judge the answer by its response code alone.
 */
#include "game/metagame/profile/sync_handlers.h"

#include "game/app/app.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/profile/profile.h"

namespace karvex::metagame {
namespace {

/// Sends the request on the scheduler's parallel path and hands the callback, when there is one, the verdict and the
/// answer; an answer that cannot be read is an empty one, hence a failure.
template <class Response, class Request>
void SendParallel(MetagameCommunicationScheduler& scheduler, const net::RouteBuilder& routes, std::string_view action,
                  const Request& request, std::function<void(bool success, const Response& answer)> callback) {
    // The closure keeps the callback but not the request, which callers pass as a temporary or a
    // local that is gone by the time the answer comes.
    scheduler.SendRequestParallel(routes.RouteForAction(action), net::JsonObjectInterfaceAdapter::FromClass(request),
                                  [callback = std::move(callback)](const JsonValue& json) {
                                      const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
                                      // The answer lives only for this call, so a callback that
                                      // wants to keep a part of it must copy it.
                                      if (callback) callback(answer.IsSuccess(), answer);
                                  });
}

}  // namespace

void PlayerSyncHandler::PlayerProfileSyncPayload::Describe(Fields& fields) {
    fields("userId", userId);
}

// The base part is described first, so that the answer carries the common fields, such as the
// code, beside its own. A response type that adds fields has to keep this call.
void PlayerSyncHandler::GetPlayerProfileResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("profile", profile);
}

void PlayerSyncHandler::SyncLevelRequest::Describe(Fields& fields) {
    fields("level", level);
}

void PlayerSyncHandler::SyncLevelResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("gems", gems);
}

void ItemSyncHandler::ItemsSyncRequest::Describe(Fields& fields) {
    fields("weapons", weapons);
    fields("topRegion", topRegion);
}

void ItemSyncHandler::ItemsSyncResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weapons", weapons);
}

void ItemSyncHandler::EquipItemsRequest::Describe(Fields& fields) {
    fields("equippedWeaponId", equippedWeaponId);
    fields("equippedGearIds", equippedGearIds);
}

// The callback gets the profile first and the verdict second, the reverse of SyncLevel. The
// profile is optional and is passed on unchecked, so the receiver has to test it as well as the
// verdict.
void PlayerSyncHandler::GetPlayerProfile(const std::string& userId,
                                         std::function<void(const std::optional<PlayerProfile>&, bool)> callback) {
    SendParallel<GetPlayerProfileResponse>(
        *_socketHandler, routesBuilder, routeGetPlayerProfile, PlayerProfileSyncPayload{.userId = userId},
        [callback = std::move(callback)](bool success, const GetPlayerProfileResponse& answer) {
            if (callback) callback(answer.profile, success);
        });
}

void PlayerSyncHandler::SyncLevel(int level, std::function<void(bool, int)> callback) {
    SendParallel<SyncLevelResponse>(*_socketHandler, routesBuilder, LevelUpRoute, SyncLevelRequest{level},
                                    [callback = std::move(callback)](bool success, const SyncLevelResponse& answer) {
                                        if (callback) callback(success, answer.gems);
                                    });
}

void PlayerSyncHandler::SyncPlayerCampaign(int region, int specOps, int primary,
                                           std::function<void(bool, const std::string&)> callback) {
    // The request is filled by position from three ints, so swapping two of them would still
    // compile and send the wrong progress.
    SendParallel<BasePayloadResponse>(
        *_socketHandler, routesBuilder, syncPlayerCampaignRoute, PlayerCampaignRequest{region, specOps, primary},
        [callback = std::move(callback)](bool success, const BasePayloadResponse& answer) {
            if (callback) callback(success, answer.code);
        });
}

void ItemSyncHandler::SyncLocalItems(std::vector<PlayerWeaponInfo> weapons,
                                     std::function<void(const std::vector<PlayerWeaponInfo>&, bool)> callback) {
    // The top region is read from the current user at the moment of sending, not given by the
    // caller, so the weapons passed in should be of that same user and moment.
    const ItemsSyncRequest request{std::move(weapons), CampaignProgressOf(App::User()).topRegion};
    SendParallel<ItemsSyncResponse>(*_socketHandler, routesBuilder, syncItemsRoute, request,
                                    [callback = std::move(callback)](bool success, const ItemsSyncResponse& answer) {
                                        if (callback) callback(answer.weapons, success);
                                    });
}

// An empty equippedWeaponId stands for no weapon to name. Only the verdict of the answer is passed
// on.
void ItemSyncHandler::SyncEquippedItems(std::optional<std::string> equippedWeaponId,
                                        std::vector<std::string> equippedGearIds, SuccessCallback callback) {
    const EquipItemsRequest request{std::move(equippedWeaponId), std::move(equippedGearIds)};
    SendParallel<EquipItemsResponse>(*_socketHandler, routesBuilder, syncEquipItemsRoute, request,
                                     [callback = std::move(callback)](bool success, const EquipItemsResponse&) {
                                         if (callback) callback(success);
                                     });
}

// The caller picks the route through action. Success is worked out from the code in the answer,
// and the code is handed over too, so that the caller can tell one failure from another.
void ItemSyncHandler::SendChargeReport(std::string_view action, const JsonValue& request,
                                       std::function<void(bool success, const std::string& code)> callback) {
    _socketHandler->SendRequestParallel(routesBuilder.RouteForAction(action), request,
                                        [callback = std::move(callback)](const JsonValue& answer) {
                                            const std::string code = MetagameUtils::ExtractResponseCode(answer);
                                            if (callback) callback(net::KarvexStatusCodes::IsSuccess(code), code);
                                        });
}

// The charges are wrapped under the key "charges" and go to a fixed route. Unlike
// SendChargeReport, the callback learns only whether it succeeded, not the code.
void ItemSyncHandler::SettleCharges(const JsonValue& charges, SuccessCallback callback) {
    _socketHandler->SendRequestParallel(
        routesBuilder.RouteForAction("settleCharges"), JsonValue::Object({{"charges", charges}}),
        [callback = std::move(callback)](const JsonValue& answer) {
            if (callback) callback(net::KarvexStatusCodes::IsSuccess(MetagameUtils::ExtractResponseCode(answer)));
        });
}

}  // namespace karvex::metagame
