#include "game/metagame/profile/local_profile_sync.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/log.h"
#include "framework/core/app/region.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/profile/profile_diff_checker.h"
#include "game/metagame/profile/profile_rebuild.h"
#include "game/metagame/sync/unconfirmed_charges.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

namespace {

constexpr net::RouteBuilder PlayerRoutes(ServerNames::Metagame, "playerHandler");
constexpr net::RouteBuilder ItemRoutes(ServerNames::Metagame, "itemHandler");

/// One sync. Its requests bypass the queue, which stays blocked until the connection is complete.
class LocalProfileSync {
public:
    LocalProfileSync(Ref<IMetagameCommunication> communication, Ref<MetagamePlayerHolder> playerHolder)
        : _communication(std::move(communication)), _playerHolder(std::move(playerHolder)) {}

    /// Fetches the server's profile and corrects it, on both sides, where the local one is ahead.
    ValueRoutine<bool> Reconcile(std::string userId) {
        co_await SettleCharges();
        if (!co_await FetchServerProfile(userId)) co_return false;
        co_await SyncCountryCode();

        using Checker = ServerProfileDiffChecker;
        const bool syncLevel = Checker::LevelUpMismatch(App::User().XPLevel(), _server);
        const bool syncItems = Checker::WeaponsMismatch(LocalProfileBuilder::GetPlayerWeaponInfos(), _server);
        const bool syncEquips = Checker::EquipsMismatch(LocalProfileBuilder::GetEquippedItems(), _server);
        App::User().CreatedAt = DateTime::FromUnixSeconds(_server.player.createdAt).ToString("yyyy-MM-dd HH:mm:ss");
        _server.player.gold = App::User().SoftCurrency();

        co_await Ask(PlayerRoutes, "syncPlayerCampaign", ToJson(LocalProfileBuilder::GetCampaignProgress()));
        if (syncLevel && !co_await SyncLevel()) co_return false;
        if (syncEquips && !co_await SyncEquippedItems()) co_return false;
        if (syncItems && !co_await SyncWeapons()) co_return false;
        if (!co_await SyncOfflinePurchasedOffer()) co_return false;
        co_return true;
    }

    void Rebuild() {
        // Gold earned during the sync is kept; gold spent on something that the rebuild takes away comes back.
        _server.player.gold = std::max(_server.player.gold, App::User().SoftCurrency());
        RebuildLocalProfileFromServer(_server);
    }

private:
    /// The answer, if it was a success.
    ValueRoutine<std::optional<JsonValue>> Ask(net::RouteBuilder routes, const char* action, JsonValue request) {
        const auto answer = std::make_shared<std::optional<JsonValue>>();
        _communication->SendRequestParallel(routes.RouteForAction(action), request,
                                            [answer](const JsonValue& json) { *answer = json; });
        co_await Until([answer] { return answer->has_value(); });
        co_return MetagameUtils::IsSuccess(**answer) ? *answer : std::nullopt;
    }

    Routine SettleCharges() {
        const JsonValue charges = UnconfirmedCharges::All();
        if (charges.Members().empty()) co_return;
        const JsonValue request = JsonValue::Object({{"charges", charges}});
        if (!co_await Ask(ItemRoutes, "settleCharges", request)) co_return;
        for (const auto& [chargeId, cost] : charges.Members()) UnconfirmedCharges::Forget(chargeId);
    }

    ValueRoutine<bool> FetchServerProfile(std::string userId) {
        const JsonValue request = JsonValue::Object({{"userId", userId}});
        const auto answer = co_await Ask(PlayerRoutes, "getPlayerProfile", request);
        // Rebuilding from an answer without a player would take away everything that the player owns.
        if (!answer || !(*answer)["profile"]["player"].IsObject()) co_return false;
        ReadJson((*answer)["profile"], _server);
        _playerHolder->PlayerSyncedCallback(_server);
        _playerHolder->Player().playerExistsOnMetagameOnline = true;
        co_return true;
    }

    Routine SyncCountryCode() {
        if (_server.player.countryCode == core::Region::Id()) co_return;
        const JsonValue request = JsonValue::Object({{"code", core::Region::Id()}});
        if (!co_await Ask(PlayerRoutes, "changeCountry", request)) co_return;
        // The player's record in the game takes the country too, not only the server's.
        _server.player.countryCode = core::Region::Id();
        _playerHolder->Player().countryCode = core::Region::Id();
    }

    ValueRoutine<bool> SyncLevel() {
        const JsonValue request = JsonValue::Object({{"level", App::User().XPLevel()}});
        const auto answer = co_await Ask(PlayerRoutes, "levelUp", request);
        if (answer) _server.player.gems = (*answer)["gems"].AsInt(_server.player.gems);
        co_return answer.has_value();
    }

    ValueRoutine<bool> SyncEquippedItems() {
        const EquippedItems equipped = LocalProfileBuilder::GetEquippedItems();
        const JsonValue request = JsonValue::Object(
            {{"equippedWeaponId", ToJson(equipped.weaponId)}, {"equippedGearIds", ToJson(equipped.gearIds)}});
        co_return (co_await Ask(ItemRoutes, "equipItems", request)).has_value();
    }

    ValueRoutine<bool> SyncWeapons() {
        const JsonValue request = JsonValue::Object({
            {"weapons", ToJson(LocalProfileBuilder::GetPlayerWeaponInfos())},
            {"topRegion", LocalProfileBuilder::GetCampaignProgress().topRegion},
        });
        const auto answer = co_await Ask(ItemRoutes, "syncItems", request);
        if (answer) _server.weapons = FromJson<std::vector<PlayerWeaponInfo>>((*answer)["weapons"]);
        co_return answer.has_value();
    }

    /// A performance-reward offer bought while offline is reported last; the server answers the gems that it leaves.
    ValueRoutine<bool> SyncOfflinePurchasedOffer() {
        economy::PerformanceRewardOfflineTutorialOfferPurchase purchase(*_communication);
        if (!purchase.HasOfflinePurchasedOffer()) co_return true;
        const auto gems = std::make_shared<std::optional<std::optional<int>>>();
        purchase.SyncTutorialOfflinePurchasedOffer(
            [gems](const economy::SyncOfflinePurchasedOfferResponse& answer) {
                *gems = answer.SyncedTutorialOfflinePurchaseData.PlayerGems;
            },
            [gems](const net::ErrorResponse&) { *gems = std::optional<int>(); });
        co_await Until([gems] { return gems->has_value(); });
        if (!**gems) co_return false;
        purchase.ClearPurchaseOfflineOffer();
        _server.player.gems = ***gems;
        co_return true;
    }

    Ref<IMetagameCommunication> _communication;
    Ref<MetagamePlayerHolder> _playerHolder;
    PlayerProfile _server;
};

}  // namespace

Routine SyncLocalProfileWithServer(Ref<IMetagameCommunication> communication, Ref<MetagamePlayerHolder> playerHolder,
                                   std::string userId, SuccessCallback callback) {
    LocalProfileSync sync(std::move(communication), std::move(playerHolder));
    bool success = false;
    try {
        if (co_await sync.Reconcile(userId)) {
            sync.Rebuild();
            success = true;
        }
    } catch (const std::exception& error) {
        // The attempt to connect must hear of it, or it would wait for ever.
        Log::Exception(error, "Profile sync");
    }
    if (callback) callback(success);
}

}  // namespace karvex::metagame
