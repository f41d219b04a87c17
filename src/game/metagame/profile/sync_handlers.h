#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/connection/scheduler.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::metagame {

/// The profile sync's actions of the server's "playerHandler". They go on the scheduler's parallel path, past the
/// queue, which stays blocked while the connection is being made.
class PlayerSyncHandler {
public:
    static constexpr const char* handlerName = "playerHandler";
    static constexpr const char* routeGetPlayerProfile = "getPlayerProfile";
    static constexpr const char* LevelUpRoute = "levelUp";
    static constexpr const char* syncPlayerCampaignRoute = "syncPlayerCampaign";

    struct PlayerProfileSyncPayload : BasePayloadRequest<PlayerProfileSyncPayload> {
        std::string userId;

        void Describe(Fields& fields);
    };

    struct GetPlayerProfileResponse : BasePayloadResponse {
        /// None when the answer carries no profile.
        std::optional<PlayerProfile> profile;

        void Describe(Fields& fields);
    };

    struct SyncLevelRequest {
        int level = 0;

        void Describe(Fields& fields);
    };

    struct SyncLevelResponse : BasePayloadResponse {
        /// The hard-currency balance after the level-up.
        int gems = 0;

        void Describe(Fields& fields);
    };

    /// The same action of the same server handler as the player handler's, so the same record: one definition keeps
    /// the two bodies alike.
    using PlayerCampaignRequest = PlayerHandler::PlayerCampaignRequest;

    explicit PlayerSyncHandler(MetagameCommunicationScheduler& scheduler) : _socketHandler(&scheduler) {}

    /// Given the profile and whether the answer succeeded; an answer that cannot be read is a failure.
    void GetPlayerProfile(const std::string& userId,
                          std::function<void(const std::optional<PlayerProfile>& profile, bool success)> callback);
    /// Given the hard-currency balance after the level-up.
    void SyncLevel(int level, std::function<void(bool success, int gems)> callback);
    void SyncPlayerCampaign(int region, int specOps, int primary,
                            std::function<void(bool success, const std::string& code)> callback);

private:
    Ref<MetagameCommunicationScheduler> _socketHandler;
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
};

/// The profile sync's actions of the server's "itemHandler", on the same path as the player's.
class ItemSyncHandler {
public:
    static constexpr const char* handlerName = "itemHandler";
    static constexpr const char* syncItemsRoute = "syncItems";
    static constexpr const char* syncEquipItemsRoute = "equipItems";

    struct ItemsSyncRequest {
        std::vector<PlayerWeaponInfo> weapons;
        int topRegion = 0;

        void Describe(Fields& fields);
    };

    struct ItemsSyncResponse : BasePayloadResponse {
        std::vector<PlayerWeaponInfo> weapons;

        void Describe(Fields& fields);
    };

    struct EquipItemsRequest {
        /// Left out when no weapon is selected.
        std::optional<std::string> equippedWeaponId;
        std::vector<std::string> equippedGearIds;

        void Describe(Fields& fields);
    };

    struct EquipItemsResponse : BasePayloadResponse {
        void Describe(Fields& fields) { BasePayloadResponse::Describe(fields); }
    };

    explicit ItemSyncHandler(MetagameCommunicationScheduler& scheduler) : _socketHandler(&scheduler) {}

    /// The request carries the local top region; given the weapons as the server now has them.
    void SyncLocalItems(std::vector<PlayerWeaponInfo> weapons,
                        std::function<void(const std::vector<PlayerWeaponInfo>& serverWeapons, bool success)> callback);
    void SyncEquippedItems(std::optional<std::string> equippedWeaponId, std::vector<std::string> equippedGearIds,
                           SuccessCallback callback);

    // A charge that the game made while the server did not answer (see UnconfirmedCharges) is settled before the
    // profiles are compared: its item's report goes again as it was kept, then the charges themselves.
    void SendChargeReport(std::string_view action, const JsonValue& request,
                          std::function<void(bool success, const std::string& code)> callback);
    void SettleCharges(const JsonValue& charges, SuccessCallback callback);

private:
    Ref<MetagameCommunicationScheduler> _socketHandler;
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
