#include "game/metagame/profile/sync_handlers.h"

#include "game/app/app.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

void PlayerSyncHandler::PlayerProfileSyncPayload::Describe(Fields& fields) {
    fields("userId", userId);
}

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

void PlayerSyncHandler::GetPlayerProfile(const std::string& userId,
                                         std::function<void(const std::optional<PlayerProfile>&, bool)> callback) {
    Sender().SendRequestParallel<GetPlayerProfileResponse>(
        routeGetPlayerProfile, PlayerProfileSyncPayload{.userId = userId},
        [callback = std::move(callback)](bool success, const GetPlayerProfileResponse& answer) {
            if (callback) callback(answer.profile, success);
        });
}

void PlayerSyncHandler::SyncLevel(int level, std::function<void(bool, int)> callback) {
    Sender().SendRequestParallel<SyncLevelResponse>(
        LevelUpRoute, SyncLevelRequest{level},
        [callback = std::move(callback)](bool success, const SyncLevelResponse& answer) {
            if (callback) callback(success, answer.gems);
        });
}

void PlayerSyncHandler::SyncPlayerCampaign(int region, int specOps, int primary,
                                           std::function<void(bool, const std::string&)> callback) {
    Sender().SendRequestParallel<BasePayloadResponse>(
        syncPlayerCampaignRoute, PlayerCampaignRequest{region, specOps, primary},
        [callback = std::move(callback)](bool success, const BasePayloadResponse& answer) {
            if (callback) callback(success, answer.code);
        });
}

void ItemSyncHandler::SyncLocalItems(std::vector<PlayerWeaponInfo> weapons,
                                     std::function<void(const std::vector<PlayerWeaponInfo>&, bool)> callback) {
    const ItemsSyncRequest request{std::move(weapons), CampaignProgressOf(App::User()).topRegion};
    Sender().SendRequestParallel<ItemsSyncResponse>(
        syncItemsRoute, request, [callback = std::move(callback)](bool success, const ItemsSyncResponse& answer) {
            if (callback) callback(answer.weapons, success);
        });
}

void ItemSyncHandler::SyncEquippedItems(std::optional<std::string> equippedWeaponId,
                                        std::vector<std::string> equippedGearIds, SuccessCallback callback) {
    const EquipItemsRequest request{std::move(equippedWeaponId), std::move(equippedGearIds)};
    Sender().SendRequestParallel<EquipItemsResponse>(
        syncEquipItemsRoute, request, [callback = std::move(callback)](bool success, const EquipItemsResponse&) {
            if (callback) callback(success);
        });
}

void ItemSyncHandler::SendChargeReport(std::string_view action, const JsonValue& request,
                                       std::function<void(bool success, const std::string& code)> callback) {
    Sender().SendQueryParallel<std::string>(action, request, "code", std::move(callback));
}

void ItemSyncHandler::SettleCharges(const JsonValue& charges, SuccessCallback callback) {
    Sender().SendCommandParallel("settleCharges", JsonValue::Object({{"charges", charges}}), std::move(callback));
}

}  // namespace karvex::metagame
