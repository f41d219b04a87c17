#include <algorithm>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/profile/profile_rebuild.h"
#include "game/profile/profile.h"
#include "game/profile/profile_interfaces.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"
#include "support/game/sync_scheduler.h"

namespace karvex::metagame {
namespace {

/// The server's word on the player starts as the device's own state, so that each test changes only what it looks at.
class ProfileRebuild : public GameTest {
protected:
    ProfileRebuild() {
        CreateApp({.offline = true});
        SkipTo(Veteran);
        _server = LocalProfileBuilder(App::User(), App::Store(), App::GearManager(), App::ModManager())
                      .BuildLocalPlayerProfile();
    }

    static Ref<gear::GearData> Gear(const std::string& id) { return App::GearManager().GetGearFromId(id); }

    /// As the manager keeps it: until PvP opens, what it shows is the default gear.
    static std::string WornIn(gear::GearSlot slot) {
        for (const auto& gear : App::GearManager().AllGearList()) {
            if (gear->Slot() == slot && App::GearManager().IsEquipped(*gear)) return gear->UniqueId();
        }
        return "";
    }

    void Holds(const std::string& gearId, int upgradeLevel = 0, std::int64_t deliveryUnix = NoDelivery) {
        _server.gears.push_back(
            {.gearId = gearId, .upgradeLevel = upgradeLevel, .upgradeDeliveryTimeUnix = deliveryUnix});
    }

    static std::int64_t Now() { return core::TrustedClock::UtcNow().ToUnixSeconds(); }

    /// Through one sync object, as the game keeps one.
    void RebuildLocalProfileFromServer(const PlayerProfile& serverProfile) {
        if (!_sync) {
            IMetagameCommunication& communication = App::MetagameCommunication();
            _player.emplace(App::MetagamePlayerHolder());
            _players.emplace(communication);
            _scheduler.emplace(communication, App::RoutineHelper());
            _sync.emplace(App::User(), App::Store(), App::GearManager(), App::ModManager(),
                          PlayerSyncHandler(*_scheduler), ItemSyncHandler(*_scheduler), App::RoutineHelper(), *_player,
                          *_players);
        }
        _sync->RebuildLocalProfileFromServer(serverProfile);
    }

    PlayerProfile _server;
    std::optional<MetagamePlayer> _player;
    std::optional<PlayerHandler> _players;
    std::optional<SyncScheduler> _scheduler;
    std::optional<LocalProfileSync> _sync;
};

// The content's gear: slot 0 wears its default "6ea20001" (tier 0); "6ea20010" and "6ea20029" are of tier 1 there,
// "6ea2002a" of tier 2 and "6ea2002b" of tier 3. Slot 1 wears "6ea20002", and "6ea2002c" is its tier 1. Slot 3 wears
// "6ea20004"; "6ea20005" and "6ea20006" are more of its tier 0, and the player owns both. Slot 4 wears "6ea20007" and
// "6ea20011" is its tier 1.
TEST_F(ProfileRebuild, GearFollowsTheServerAndOnlyNewGearThatOutranksTheWornOneIsPutOn) {
    struct Case {
        const char* what;
        std::vector<std::string> added;
        bool ownedBefore;
        gear::GearSlot slot;
        std::string worn;
    };
    const std::vector<Case> cases{
        {"the best of the new ones", {"6ea20010", "6ea2002b", "6ea2002a"}, false, gear::GearSlot(0), "6ea2002b"},
        {"the first of equal tiers", {"6ea20010", "6ea20029"}, false, gear::GearSlot(0), "6ea20010"},
        {"one new one", {"6ea2002c"}, false, gear::GearSlot(1), "6ea2002c"},
        {"none that was owned before", {"6ea20011"}, true, gear::GearSlot(4), "6ea20007"},
    };
    const PlayerProfile before = _server;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        _server = before;
        for (const std::string& id : test.added) {
            Holds(id);
            Gear(id)->SetAmount(test.ownedBefore ? 1 : 0);
        }
        RebuildLocalProfileFromServer(_server);
        EXPECT_EQ(WornIn(test.slot), test.worn);
        for (const std::string& id : test.added) EXPECT_TRUE(Gear(id)->Owned()) << id;
        App::GearManager().EquipGear(App::GearManager().GetDefaultGearPerSlot().ValueOr(test.slot));
    }

    // What the server does not list is no longer the player's.
    _server = before;
    std::erase_if(_server.gears, [](const PlayerGearInfo& gear) { return gear.gearId == "6ea20006"; });
    RebuildLocalProfileFromServer(_server);
    EXPECT_FALSE(Gear("6ea20006")->Owned());
    EXPECT_TRUE(Gear("6ea20005")->Owned());
}

TEST_F(ProfileRebuild, RunningUpgradesComeBackFromTheServersTimesAndOtherOrdersKeepTheirPlace) {
    store::Store& store = App::Store();
    weapons::WeaponData& weapon = App::User().FirstWeapon();
    const auto part = weapon.PartsUpgrades().at(0);
    const Ref<gear::DecalData> decal = App::GearManager().AllDecals().at(0);
    store.GetOrCreatePendinOrderForItem(*decal)->SetReadyTime(DateTime::FromUnixSeconds(Now() + 50));
    store.GetOrCreatePendinOrderForItem(*part)->SetReadyTime(DateTime::FromUnixSeconds(Now() + 60));
    store.GetOrCreatePendinOrderForItem(Gear("6ea20005")->Upgrade())
        ->SetReadyTime(DateTime::FromUnixSeconds(Now() + 70));

    // The server holds no running upgrade of the part, and one of another gear item.
    for (PlayerWeaponInfo& info : _server.weapons) {
        for (auto& [name, state] : info.upgrades) state.deliveryTimeUnix = NoDelivery;
    }
    for (PlayerGearInfo& info : _server.gears) {
        if (info.gearId == "6ea20006")
            info = {.gearId = "6ea20006", .upgradeLevel = 2, .upgradeDeliveryTimeUnix = Now() + 300};
    }
    RebuildLocalProfileFromServer(_server);

    ASSERT_EQ(store.PendingOrders().size(), 2U);
    EXPECT_EQ(store.PendingOrders()[0]->Item().Get(), decal.Get());
    EXPECT_EQ(store.PendingOrders()[1]->Item().Get(), &Gear("6ea20006")->Upgrade());
    EXPECT_EQ(store.PendingOrders()[1]->ReadyTime().ToUnixSeconds(), Now() + 300);
    EXPECT_EQ(Gear("6ea20006")->Upgrade().CurrentLevel(), 2);
    EXPECT_FALSE(store.GetPendingOrderForItem(part.Get()));
}

// The server's weapons are taken in its order, so their running upgrades come back as pending orders in that order; a
// weapon that it does not list is no longer owned, and one that the game does not know is passed over.
TEST_F(ProfileRebuild, WeaponsFollowTheServersListInItsOrder) {
    profile::Profile& user = App::User();
    std::vector<Ref<weapons::WeaponData>> others;
    for (const auto& weapon : user.AllWeapons()) {
        if (weapon.Get() != &user.FirstWeapon() && !weapon->PartsUpgrades().empty()) others.push_back(weapon);
    }
    ASSERT_GE(others.size(), 2U);
    const Ref<weapons::WeaponData> first = others[0];
    const Ref<weapons::WeaponData> second = others[1];
    user.SetSelectedWeapon(&user.FirstWeapon());
    const auto runningUpgrade = [&](const Ref<weapons::WeaponData>& weapon, std::int64_t ready) {
        PlayerWeaponInfo info{.weaponId = weapon->UniqueId()};
        info.upgrades[weapon->PartsUpgrades().at(0)->PartName()] = {.level = 1, .deliveryTimeUnix = ready};
        return info;
    };
    _server.weapons = {runningUpgrade(second, Now() + 100), PlayerWeaponInfo{.weaponId = "not-a-weapon"},
                       runningUpgrade(first, Now() + 200)};
    RebuildLocalProfileFromServer(_server);

    EXPECT_FALSE(user.FirstWeapon().Owned());
    EXPECT_TRUE(first->Owned());
    EXPECT_TRUE(second->Owned());
    EXPECT_EQ(user.SelectedWeapon().Get(), user.FirstSelectableWeapon().Get());
    const auto& orders = App::Store().PendingOrders();
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders[0]->Item().Get(), second->PartsUpgrades().at(0).Get());
    EXPECT_EQ(orders[0]->ReadyTime().ToUnixSeconds(), Now() + 100);
    EXPECT_EQ(orders[1]->Item().Get(), first->PartsUpgrades().at(0).Get());
    EXPECT_EQ(second->PartsUpgrades().at(0)->Level(), 1);
}

TEST_F(ProfileRebuild, BoostsStillRunningAndConsumablesAreTakenAsTheServerHoldsThem) {
    const Ref<gear::DecalData> decal = App::GearManager().AllDecals().at(0);
    const Ref<gear::PatternData> pattern = App::GearManager().AllPatterns().at(1);
    App::GearManager().SetCurrentDecalSilent(App::GearManager().AllDecals().at(1));
    _server.temporaryBoosts = {
        {.boostId = decal->UniqueId(), .type = "Decal", .expireDateUnix = Now() - 1},
        {.boostId = pattern->UniqueId(), .type = "PATTERN", .expireDateUnix = Now() + 600},
    };
    const std::vector<Ref<store::IConsumableItem>> consumables = App::User().AllConsumables();
    ASSERT_GE(consumables.size(), 2U);
    consumables[0]->SetAmount(4);
    consumables[1]->SetAmount(4);
    _server.consumables = {{.id = consumables[1]->UniqueId(), .amount = 7}};
    RebuildLocalProfileFromServer(_server);

    EXPECT_FALSE(App::GearManager().CurrentAppliedDecal());
    EXPECT_EQ(App::GearManager().CurrentAppliedPattern().Get(), pattern.Get());
    EXPECT_EQ(pattern->ExpiresAt().ToUnixSeconds(), Now() + 600);
    EXPECT_EQ(consumables[0]->Amount(), 0);
    EXPECT_EQ(consumables[1]->Amount(), 7);
}

/// A consumable manager other than the profile: the syncer needs only the list of consumables.
struct ListedConsumables final : Tracked, profile::IConsumableManager {
    std::vector<Ref<store::IConsumableItem>> items;
    std::vector<Ref<store::IConsumableItem>> AllConsumables() const override { return items; }
};

TEST_F(ProfileRebuild, TheConsumablesSyncerSetsTheItemsItsManagerListedWhenItFirstRan) {
    const std::vector<Ref<store::IConsumableItem>> consumables = App::User().AllConsumables();
    ASSERT_GE(consumables.size(), 2U);
    consumables[0]->SetAmount(4);
    consumables[1]->SetAmount(4);
    ListedConsumables manager;
    manager.items = {consumables[0]};
    LocalProfileConsumablesSyncer syncer(manager);

    _server.consumables = {{.id = consumables[0]->UniqueId(), .amount = 3},
                           {.id = consumables[1]->UniqueId(), .amount = 5}};
    syncer.SyncConsumables(_server);
    EXPECT_EQ(consumables[0]->Amount(), 3);
    EXPECT_EQ(consumables[1]->Amount(), 4) << "not the manager's";

    // The items are looked up once: one that the manager lists later is not the syncer's.
    manager.items.push_back(consumables[1]);
    _server.consumables.clear();
    syncer.SyncConsumables(_server);
    EXPECT_EQ(consumables[0]->Amount(), 0) << "an absent list counts as empty";
    EXPECT_EQ(consumables[1]->Amount(), 4);
}

}  // namespace
}  // namespace karvex::metagame
