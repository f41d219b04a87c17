/*
 * Runs the profile sync between a real game and a test backend and looks at both ends afterwards:
 * at the game through App, at the server through its world and its recorded requests. A typical
 * test connects, goes offline, changes one side, connects again and checks whose value stands.
 * Script() makes a route refuse, delay or drop its answer, and ForgetRequests() empties the record
 * so that only the step under test is counted. Purchases made while connected are reported on
 * their own, so a test of offline changes must call GoOffline() first. Some tests build a
 * LocalProfileSync by hand to control when answers come.
 */
#include <algorithm>
#include <vector>

#include "backend/backend.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/economy/reward_info.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/core/mock_communication.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/sync/server_sync.h"
#include "game/metagame/sync/unconfirmed_charges.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/profile.h"
#include "game/profile/profile_data.h"
#include "game/profile/xp_level_data.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"
#include "support/game/sync_scheduler.h"

namespace karvex::metagame {
namespace {

using backend::Reply;

// The gold that a ProfileSync test starts with, enough for the weapon and the upgrades bought with
// it, and the base of an exact sum in the test of gold earned during the sync.
constexpr std::int64_t Fortune = 10'000'000;

class ProfileSync : public GameTest {
protected:
    ProfileSync() {
        CreateApp();
        SkipTo(Veteran);
        App::User().SetSoftCurrency(Fortune);
    }

    backend::Backend& Server() { return Game().Server(); }

    // Copies the record out while the world is held, so the result is a snapshot: call it again
    // after a change on the server. The player must already be known there, as `at` adds nobody,
    // so the tests connect first.
    backend::Player OnServer() {
        backend::Player player;
        Server().WithWorld([&](backend::World& world) { player = world.players.at(App::UserIdWithDashes()); });
        return player;
    }

    // Lets the game run for six seconds without the server, so that the client has met the loss
    // before the test goes on. What a test does after this counts as done offline.
    void GoOffline() {
        Server().SetReachable(false);
        Game().Seconds(6);
    }

    // The tests read synced values right after this call, so they rely on Connect() to carry the
    // game through the sync and not merely to start it.
    void GoOnline() {
        Server().SetReachable(true);
        Connect();
    }

    /// The profile that the server keeps for the player, as its handler reads it; empty when no answer came.
    std::optional<PlayerProfile> ConnectAndFetchTheServersProfile() {
        Connect();
        std::optional<PlayerProfile> serverProfile;
        // The scheduler and the result are locals, and the callback writes to the result by
        // reference, so the wait for the answer has to stay inside this function.
        SyncScheduler scheduler(App::MetagameCommunication(), App::RoutineHelper());
        PlayerSyncHandler(scheduler).GetPlayerProfile(App::UserIdWithDashes(),
                                                      [&](const auto& profile, bool) { serverProfile = profile; });
        Game().RunUntil([&] { return serverProfile.has_value(); });
        return serverProfile;
    }

    // Asks the store instead of naming a weapon, so it follows the content. The tests set the
    // balance before they ask, and get null when the store would sell no weapon for the currency.
    static Ref<weapons::WeaponData> WeaponSoldFor(store::Currency currency) {
        for (const auto& weapon : App::User().AllWeapons()) {
            if (App::Store().CanBuy(weapon, currency) == store::BuyResult::Succeeded) return weapon;
        }
        return nullptr;
    }

    /// Buys upgrades until one has to be waited for.
    static store::Store::OrderPtr StartTimedUpgrade(weapons::UpgradablePart& part) {
        // An upgrade that needs no waiting leaves no pending order, and the loop buys the next
        // level; LevelCount() bounds it. The part's level and the gold may therefore have changed
        // several times by the return, so read them afterwards. Null means that no purchase had to
        // be waited for.
        for (int level = 0; level < part.LevelCount(); ++level) {
            App::Store().Buy(&part, {}, store::Currency::Soft);
            if (const auto order = App::Store().GetPendingOrderForItem(&part)) return order;
        }
        return nullptr;
    }
};

TEST_F(ProfileSync, ANewPlayerIsCreatedOnceAndKeepsTheirIdentity) {
    Connect();
    const std::string publicId = App::MetagamePlayerHolder().Player().publicId;
    EXPECT_EQ(publicId, OnServer().info.publicId);
    App::ForceSaveGame();

    Relaunch();
    // Checked before the second connection, so the id can only have come from the save.
    EXPECT_EQ(App::MetagamePlayerHolder().Player().publicId, publicId);
    Connect();
    // The requests are not forgotten between the launches, so the single one covers both
    // connections: the second created nobody.
    EXPECT_EQ(Server().Requests("POST /player/").size(), 1U);
}

// The sync takes the gear from the server; a server that knows nothing of the clothes that a new character starts in
// would take them off, and the outfit would defend with nothing.
TEST_F(ProfileSync, ANewPlayerKeepsTheStartingOutfitsRatingThroughTheSyncAndARelaunch) {
    // Lists the ids in the order of OwnedGear(), so two results are equal only when the same
    // pieces are worn in the same order.
    const auto worn = [] {
        std::vector<std::string> ids;
        for (const auto& gear : App::GearManager().OwnedGear()) {
            if (App::GearManager().IsEquipped(*gear)) ids.push_back(gear->UniqueId());
        }
        return ids;
    };
    // Taken before the first connection as the measure for every later check. It must be above
    // zero, or a player undressed by the sync could pass the test.
    const int outfit = App::GearManager().GearRating();
    ASSERT_GT(outfit, 0) << "the plain shirt defends";
    const std::vector<std::string> dressed = worn();

    Connect();
    EXPECT_EQ(App::GearManager().GearRating(), outfit);
    EXPECT_EQ(worn(), dressed);
    App::ForceSaveGame();

    Relaunch();
    EXPECT_EQ(App::GearManager().GearRating(), outfit);
    Connect();
    EXPECT_EQ(App::GearManager().GearRating(), outfit);
    EXPECT_EQ(worn(), dressed);
    // The server owns the outfit, and marks nothing as worn beyond the slots' defaults.
    const backend::Player onServer = OnServer();
    for (const std::string& id : dressed) {
        // Searched by id, since the server's list may hold the gear in another order than the
        // device.
        const auto owned = std::ranges::find(onServer.gears, id, &backend::Gear::gearId);
        ASSERT_NE(owned, onServer.gears.end()) << id;
        EXPECT_FALSE(owned->isEquipped) << id;
    }
}

TEST_F(ProfileSync, ThePvpLayerAndTheServerSeeOnePlayerRecordAcrossARelaunch) {
    Connect();
    pvp::MultiplayerPlayerData& pvpPlayer = App::PvpManager().Player();
    // Compared by address: the two layers share one object, so a name changed through the holder
    // is seen by the PvP manager with nothing copied between them.
    EXPECT_EQ(&App::MetagamePlayerHolder().Player(), &pvpPlayer);
    EXPECT_EQ(pvpPlayer.publicId, OnServer().info.publicId);

    std::optional<profilehub::NamePolicyResult> verdict;
    App::MetagamePlayerHolder().ChangeName("Marksman", [&](auto result) { verdict = result; });
    Game().RunUntil([&] { return verdict.has_value(); });
    EXPECT_EQ(App::PvpManager().Player().name, "Marksman");
    App::ForceSaveGame();

    Relaunch();
    // Loading has to fill the shared record in place, for a new object on one side would part the
    // two layers. Both are fetched anew here, because `pvpPlayer` refers to the game before the
    // relaunch.
    EXPECT_EQ(&App::MetagamePlayerHolder().Player(), &App::PvpManager().Player());
    EXPECT_EQ(App::PvpManager().Player().name, "Marksman");
    EXPECT_EQ(App::PvpManager().Player().publicId, OnServer().info.publicId);
}

TEST(PlayerHolder, OnStagingTheGivenRecordIsTheStagingCopyAndProductionsIsKeptApart) {
    pvp::MultiplayerPlayerData pvpPlayer;
    // With `true` the holder works on staging: the record that it is given then stands for the
    // PlayerStag entry of the save, and the Player entry is only carried along from Load() to
    // Save().
    MetagamePlayerHolder holder(pvpPlayer, true);
    EXPECT_EQ(&holder.Player(), &pvpPlayer);

    pvp::MultiplayerPlayerData production;
    production.publicId = "PROD01";
    pvp::MultiplayerPlayerData staging;
    staging.publicId = "STAG01";
    const core::SaveDocument document{core::SaveObject()};
    holder.Load(core::SaveObject()
                    .Set(MetagamePlayerHolder::SaveTag::Player, production.Save())
                    .Set(MetagamePlayerHolder::SaveTag::PlayerStag, staging.Save()),
                document);
    EXPECT_EQ(pvpPlayer.publicId, "STAG01");

    // Production's record has to be written back under its own tag although it was never the
    // active one, or saving on staging would lose it.
    const core::SaveValue saved = holder.Save(document);
    pvp::MultiplayerPlayerData reread;
    reread.Load(saved.AsObject()[MetagamePlayerHolder::SaveTag::Player]);
    EXPECT_EQ(reread.publicId, "PROD01");
}

TEST_F(ProfileSync, AWeaponBoughtAndUpgradedOfflineSurvivesTheNextSync) {
    Connect();
    GoOffline();
    const auto weapon = WeaponSoldFor(store::Currency::Soft);
    App::Store().Buy(weapon, {}, store::Currency::Soft);
    // Selected while offline as well, so that the sync has an equipped weapon to tell and not only
    // a new one.
    App::User().SetSelectedWeapon(weapon);
    const auto part = weapon->PartsUpgrades().at(0);
    const auto order = StartTimedUpgrade(*part);
    ASSERT_TRUE(order);
    // Read after the timed upgrade has begun, since the purchases before it may have raised the
    // level. The gold is likewise what is left after everything was paid.
    const int level = part->Level();
    const std::int64_t gold = App::User().SoftCurrency();

    GoOnline();
    EXPECT_TRUE(weapon->Owned());
    EXPECT_EQ(part->Level(), level);
    EXPECT_EQ(App::User().SoftCurrency(), gold);
    ASSERT_EQ(App::Store().PendingOrders().size(), 1U);
    // A sync can set up the pending orders anew from the server's times, which are whole seconds.
    // The order is therefore compared by its ready time in seconds and not by identity.
    EXPECT_EQ(App::Store().PendingOrders()[0]->ReadyTime().ToUnixSeconds(), order->ReadyTime().ToUnixSeconds());
    EXPECT_EQ(OnServer().equippedWeaponId, weapon->UniqueId());
    EXPECT_EQ(OnServer().FindWeapon(weapon->UniqueId())->upgrades.at(part->PartName()).level, level);
}

TEST_F(ProfileSync, BothSidesCountTheSameGemsAfterAHurriedDelivery) {
    // Set before the first connection, so that the server takes the 500 gems over with the new
    // player. Gems that appear on the device later are unknown to it, and a purchase with them is
    // refused.
    App::User().SetHardCurrency(500);
    Connect();
    const auto part = App::User().FirstWeapon().PartsUpgrades().at(0);
    ASSERT_TRUE(App::Store().BuyInstantDelivery(StartTimedUpgrade(*part)) == store::BuyResult::Succeeded);
    // Gives the reports of the upgrade and of the hurried delivery time to reach the server before
    // the balances are compared.
    Game().Seconds(1);
    EXPECT_LT(App::User().HardCurrency(), 500);
    EXPECT_EQ(OnServer().info.gems, App::User().HardCurrency());

    const int level = part->Level();
    // A further sync must neither take the delivered level back nor add another one.
    GoOffline();
    GoOnline();
    EXPECT_EQ(part->Level(), level);
    EXPECT_EQ(OnServer().weapons.at(0).upgrades.at(part->PartName()).level, level);
}

TEST_F(ProfileSync, GemsThatTheServerDoesNotKnowOfAreTakenBackWhenItRefusesThem) {
    Connect();
    const int gems = App::User().HardCurrency();
    int syncs = 0;
    // Subscribed after the connection, so its own sync is not counted: the one expected below is
    // set off by the refusal.
    App::User().UpdatedFromServer.Subscribe([&] { ++syncs; });
    // Given on the device alone. The server still holds `gems`, so it refuses the purchase that
    // the local store allows.
    App::User().SetHardCurrency(100'000);
    App::Store().Buy(WeaponSoldFor(store::Currency::Hard), {}, store::Currency::Hard);
    Game().Seconds(2);
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    EXPECT_EQ(App::User().HardCurrency(), gems);
}

TEST_F(ProfileSync, AProfileLikeTheLocalOneIsOnlyToldTheCampaignProgress) {
    Connect();
    GoOffline();
    // Emptied while offline, so that the counts below hold only what the reconnection sends.
    Server().ForgetRequests();
    GoOnline();
    EXPECT_EQ(Server().Requests("getPlayerProfile").size(), 1U);
    EXPECT_EQ(Server().Requests("syncPlayerCampaign").size(), 1U);
    // These steps are sent only for a difference that the comparison finds. The campaign progress
    // is told without one, which is why it alone appears above.
    for (const char* route : {"levelUp", "equipItems", "syncItems", "changeCountry"})
        EXPECT_TRUE(Server().Requests(route).empty()) << route;
}

// Other features bring the profile in line again on their own, naming the player by the application's user id; the
// sync that connects names them by the form with dashes.
TEST_F(ProfileSync, ASyncOfTheCurrentPlayerNamesThemByTheUserId) {
    Connect();
    // Connecting has already fetched the profile once, so without this the count below would
    // include that request too.
    Server().ForgetRequests();
    App::MetagameInitializer().MetagameClient().SyncLocalProfileOfCurrentPlayer();
    Game().Seconds(2);
    ASSERT_EQ(Server().Requests("getPlayerProfile").size(), 1U);
    EXPECT_EQ(Server().Requests("getPlayerProfile").at(0).body["userId"].AsString(), App::UserId());
}

TEST_F(ProfileSync, AnAppliedPatternOrDecalIsToldAsATemporaryBoostByItsId) {
    Connect();
    Server().ForgetRequests();
    gear::GearManager& gears = App::GearManager();
    const Ref<gear::PatternData> pattern = gears.AllPatterns().at(0);
    const Ref<gear::DecalData> decal = gears.AllDecals().at(0);
    gears.EquipPattern(pattern);
    gears.EquipDecal(decal);
    Game().Seconds(2);
    std::vector<std::string> told;
    for (const auto& request : Server().Requests("equipTemporaryBoost"))
        told.push_back(request.body["itemId"].AsString());
    // Compared in order: each item is told once, the pattern before the decal, as they were put
    // on.
    EXPECT_EQ(told, (std::vector<std::string>{pattern->UniqueId(), decal->UniqueId()}));
}

TEST_F(ProfileSync, OnlyALowerServerLevelTakesTheLocalOneWithTheGemsOfItsAnswer) {
    struct Case {
        // Added to the device's level to give the server's. With the device at 20, -1 puts the
        // server at 19, behind it, and 2 puts it at 22, ahead.
        int serverLevelOffset;
        bool levelSent;
    };
    for (const Case& test : {Case{-1, true}, Case{2, false}}) {
        SCOPED_TRACE(test.serverLevelOffset);
        Connect();
        GoOffline();
        const int level = App::User().XPLevel();
        // Read before the reconnection, as the balance that the device must end with when no level
        // is sent.
        const int serverGems = OnServer().info.gems;
        Server().WithWorld([&](backend::World& world) {
            world.players.at(App::UserIdWithDashes()).info.xpLevel = level + test.serverLevelOffset;
        });
        // Scripted in both cases: if a level were wrongly sent in the second one, its 50 gems
        // would show in the balance.
        Server().Script("metagame.playerHandler.levelUp", Reply::Answer(JsonValue::Object({{"gems", 50}})));
        Server().ForgetRequests();
        GoOnline();
        const auto requests = Server().Requests("levelUp");
        // Has to stop the test on a wrong count, since the next line reads the first request.
        ASSERT_EQ(requests.size(), test.levelSent ? 1U : 0U);
        if (test.levelSent) EXPECT_EQ(requests[0].body["level"].AsInt(), level);
        // The device keeps its level either way; a server that is ahead does not raise it.
        EXPECT_EQ(App::User().XPLevel(), level);
        // The server's balance wins, unless its answer to the level-up gave another.
        EXPECT_EQ(App::User().HardCurrency(), test.levelSent ? 50 : serverGems);
    }
}

TEST_F(ProfileSync, AFailedEquipStepEndsTheSyncBeforeTheWeaponsAndRebuildsNothing) {
    Connect();
    GoOffline();
    const auto weapon = WeaponSoldFor(store::Currency::Soft);
    App::Store().Buy(weapon, {}, store::Currency::Soft);
    App::User().SetSelectedWeapon(weapon);
    // Set without Times(), unlike the refusals meant for one attempt, so that a repeated attempt
    // does not get past this step while the test looks.
    Server().Script("metagame.itemHandler.equipItems", Reply::Refuse("KVX-500"));
    Server().ForgetRequests();
    Server().SetReachable(true);
    // Started on the connection itself because this attempt is meant to fail: the test waits for
    // the refused request and not for a finished connection.
    App::MetagameConnection().Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return !Server().Requests("equipItems").empty(); }));
    // Leaves time in which a sync that went on despite the refusal would have sent its weapons.
    Game().Seconds(1);
    EXPECT_FALSE(App::MetagameStatus().IsConnected());
    EXPECT_TRUE(Server().Requests("syncItems").empty());
    // A rebuild from the server's profile takes away weapons that it does not list. That this one
    // is still owned, though the server lacks it, shows that no rebuild took place.
    EXPECT_TRUE(weapon->Owned());
    EXPECT_EQ(OnServer().FindWeapon(weapon->UniqueId()), nullptr);
}

TEST_F(ProfileSync, ARefusedCampaignProgressDoesNotStopTheSync) {
    // The same code that ends the sync when the equip step gets it. Here the sync must go on,
    // because the campaign progress is a step whose failure is passed over.
    Server().Script("metagame.playerHandler.syncPlayerCampaign", Reply::Refuse("KVX-500"));
    Connect();
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    EXPECT_FALSE(Server().Requests("syncPlayerCampaign").empty());
}

TEST_F(ProfileSync, GoldEarnedDuringTheSyncIsKept) {
    // The delay holds the sync open for two seconds at this step, which leaves the test room to
    // change the gold in its midst.
    Server().Script("metagame.playerHandler.syncPlayerCampaign", Reply::Delay(2));
    App::MetagameConnection().Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return !Server().Requests("syncPlayerCampaign").empty(); }));
    // By now the server's profile has been fetched, with the gold from before. Taking that value
    // over at the end would lose the 75, so the sum must stay 10'000'075.
    App::User().SetSoftCurrency(Fortune + 75);
    Connect();
    EXPECT_EQ(App::User().SoftCurrency(), Fortune + 75);
}

TEST_F(ProfileSync, AnAnswerWithoutAProfileTakesNothingAway) {
    // An answer without a `profile` must fail the sync. Read as an empty profile it would list no
    // weapons, and the rebuild would take away those that the player owns.
    Server().Script("metagame.playerHandler.getPlayerProfile", Reply::Answer({}));
    App::MetagameConnection().Connect();
    Game().Seconds(1);
    EXPECT_FALSE(App::MetagameStatus().IsConnected());
    EXPECT_TRUE(App::User().FirstWeapon().Owned());
}

TEST_F(ProfileSync, AStepAnsweredWithinItsOwnCallStillEndsInALaterFrame) {
    const std::optional<PlayerProfile> serverProfile = ConnectAndFetchTheServersProfile();
    ASSERT_TRUE(serverProfile);

    // Every request is answered at once with the server's own profile, so only the campaign progress is sent.
    MockMetagameCommunication atOnce(JsonValue::Object({{"code", "KVX-200"}, {"profile", ToJson(*serverProfile)}}));
    MetagamePlayer player(App::MetagamePlayerHolder());
    PlayerHandler players(atOnce);
    SyncScheduler scheduler(atOnce, App::RoutineHelper());
    // Takes the game's own state but talks only to the mock, so the application's connection has
    // no part in it. The objects handed over are declared before the sync and so are destroyed
    // after it.
    LocalProfileSync sync(App::User(), App::Store(), App::GearManager(), App::ModManager(),
                          PlayerSyncHandler(scheduler), ItemSyncHandler(scheduler), App::RoutineHelper(), player,
                          players);
    std::optional<bool> synced;
    sync.SyncLocalProfile(App::UserIdWithDashes(), [&](bool success) { synced = success; });
    // Though the answers came within the call, the callback must not have run yet: a caller can
    // count on SyncLocalProfile() returning before it hears of the end.
    EXPECT_FALSE(synced.has_value());
    Game().Frames(1);
    EXPECT_EQ(synced, true);
}

TEST_F(ProfileSync, TheServerPaysTheSameLevelUpGemsAsTheGame) {
    Connect();
    GoOffline();
    while (App::User().XPLevel() < 40) App::User().ApplyReward({.xp = App::User().XPToNextLevel()});
    // Read after the climb, so it holds the gems that the game paid for each level. The server,
    // which is told only of the new level on the reconnection, has to come to the same sum by
    // itself.
    const int gems = App::User().HardCurrency();
    GoOnline();
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_EQ(OnServer().info.xpLevel, 40);
}

TEST_F(ProfileSync, EnergyAndDeliveriesFollowTheServersTime) {
    // Puts the server an hour ahead of the device, so that a time taken from the wrong clock is
    // off by far more than the tolerances below.
    Server().WithWorld([](backend::World& world) { world.clockSkew = TimeSpan::FromHours(1); });
    Connect();
    // Below its full amount, energy has a next time to check, and at zero a later gain cannot be
    // missed.
    App::User().SetEnergy(0);
    const auto order = StartTimedUpgrade(*App::User().FirstWeapon().PartsUpgrades().at(0));
    Game().Seconds(1);

    const DateTime serverNow = core::DeviceUtcNow().AddHours(1);
    // One second has passed since the purchase. Had the order been stamped with the device's time,
    // the difference would be 3601 seconds.
    EXPECT_NEAR((serverNow - order->BoughtTime()).TotalSeconds(), 1, 0.5);
    // The next energy is due ten minutes after the server's time; the tolerance of 0.1 minutes,
    // six seconds, covers the second that has passed. Counted from the device's clock the result
    // would be about -50 minutes.
    EXPECT_NEAR((App::User().NextEnergyTime() - serverNow).TotalMinutes(), 10, 0.1);

    // Setting the device's date forward gains nothing. The server reads the same clock, so it is set back.
    Game().Pause();
    Server().WithWorld([](backend::World& world) { world.clockSkew -= TimeSpan::FromDays(1); });
    // The device goes a day forward and the skew falls from 1 hour to -23 hours. The server's time
    // is thus the device's old time + 24 - 23 hours, an hour ahead of the old time as before.
    Game().Clock().SetUtcTicks(Game().Clock().UtcTicks() + TimeSpan::TicksPerDay);
    Game().Resume();
    Game().Seconds(1);
    // If the game trusted the device's date, a day of waiting would have brought energy and
    // delivered the upgrade.
    EXPECT_EQ(App::User().Energy(), 0);
    EXPECT_EQ(App::Store().PendingOrders().size(), 1U);
}

TEST_F(ProfileSync, AGearPurchaseTellsTheServerOfTheEventThatChangedWhatTheGearRequires) {
    Connect();
    const auto& gears = App::GearManager().AllGearList();
    // The test only needs some gear that is not owned yet, whichever the content lists first.
    const auto bought = std::ranges::find_if(gears, [](const auto& gear) { return !gear->Owned(); });
    ASSERT_NE(bought, gears.end());
    (*bought)->AddUpgrademaniaAcquisitionChange({.maniaId = "spring-mania"});
    Server().ForgetRequests();
    // As the gear manager tells of a purchase that the store has made.
    App::GearManager().GearBought(**bought, store::Currency::PVP);
    ASSERT_TRUE(Game().RunUntil([&] { return !Server().Requests("purchaseGear").empty(); }));
    const JsonValue& purchase = Server().Requests("purchaseGear")[0].body["itemPurchase"];
    EXPECT_EQ(purchase["itemId"].AsString(), (*bought)->UniqueId());
    // The store's PVP currency goes to the server as Token: the two enums are separate, so the
    // value has to be translated and not just cast.
    EXPECT_EQ(purchase["currencyType"].AsInt(), static_cast<int>(Currency::Token));
    EXPECT_EQ(purchase["requirementChangerId"].AsString(), "spring-mania");
}

TEST_F(ProfileSync, AGemPurchaseWhoseAnswerWasLostIsChargedOnceAfterARelaunch) {
    Connect();
    Server().WithWorld([](backend::World& world) { world.players.at(App::UserIdWithDashes()).info.gems = 5000; });
    GoOffline();
    // The balance was changed in the server's world only, and the device learns of it through a
    // sync.
    GoOnline();
    ASSERT_EQ(App::User().HardCurrency(), 5000);
    const auto weapon = WeaponSoldFor(store::Currency::Hard);
    ASSERT_TRUE(weapon);
    // Copied, because `weapon` belongs to the game that the relaunch ends; afterwards the weapon
    // is looked up by this id.
    const std::string weaponId = weapon->UniqueId();

    // The server takes the report, but its answer never comes: the connection goes, then the game is closed.
    Server().Script("metagame.itemHandler.purchaseWeapon", Reply::Drop().Times(1));
    App::Store().Buy(weapon, {}, store::Currency::Hard);
    const int left = App::User().HardCurrency();
    ASSERT_LT(left, 5000);
    // Lets the report go out while the server can still be reached; cutting the connection at once
    // would test a different loss.
    Game().Seconds(1);
    Server().SetReachable(false);
    Game().Seconds(1);
    App::QuitApplication();
    Relaunch();
    Server().SetReachable(true);
    Connect();
    // Neither refunded nor charged twice: if the weapon cost 300 gems, both sides must show 4700,
    // and not 5000 or 4400.
    EXPECT_EQ(App::User().HardCurrency(), left);
    EXPECT_EQ(OnServer().info.gems, left);
    EXPECT_TRUE(App::User().GetGearFromId(weaponId)->Owned());
    EXPECT_TRUE(OnServer().FindWeapon(weaponId));

    // By now the report should be confirmed and forgotten. If it were still kept, this sync would
    // send it again and might charge it again.
    GoOffline();
    GoOnline();
    EXPECT_EQ(OnServer().info.gems, left);
    EXPECT_EQ(App::User().HardCurrency(), left);
}

/// What a purchase is paid with: the first of gems and tokens that the store sells the item for.
std::optional<store::Currency> PaidIn(store::IBuyable* item) {
    // Gems come before tokens, so an item sold for both is paid in gems.
    for (const store::Currency currency : {store::Currency::Hard, store::Currency::PVP}) {
        if (IsSuccess(App::Store().CanBuy(item, currency))) return currency;
    }
    return std::nullopt;
}

/// Buys the first of the items that the store sells for gems or tokens, losing its report by `lose` just before; false
/// when it sells none of them so.
template <typename Items, typename Pred>
bool BuyOne(const Items& items, Pred pred, const std::function<void()>& lose) {
    for (const auto& item : items) {
        // Taking the address of what the item refers to works for Ref objects and for plain
        // pointers alike; the callers pass lists of both.
        store::IBuyable* buyable = &*item;
        if (!pred(*item)) continue;
        const std::optional<store::Currency> currency = PaidIn(buyable);
        if (!currency) continue;
        // Called only once a sale is certain to be tried, so that the scripted loss is not left
        // over for some other report when nothing is for sale.
        lose();
        App::Store().Buy(buyable, {}, *currency);
        return true;
    }
    return false;
}

// Every kind of purchase paid in gems or tokens keeps its charge until the server confirms its report: one whose
// report is lost is not refunded by the next sync, and the server takes its charge once.
TEST_F(ProfileSync, EveryPurchaseInGemsOrTokensWhoseReportWasLostIsChargedOnceAfterARelaunch) {
    const auto any = [](const auto&) { return true; };
    const struct {
        const char* action;
        /// Makes the purchase, losing its report by `lose` just before; false when the game sells nothing of the kind.
        std::function<bool(const std::function<void()>& lose)> buy;
    } kinds[] = {
        {"purchaseGear",
         [](const auto& lose) {
             return BuyOne(
                 App::GearManager().AllGearList(), [](const gear::GearData& gear) { return !gear.Owned(); }, lose);
         }},
        {"upgradeGear",
         [](const auto& lose) {
             // The store sells the upgrade and not the gear, so the upgrades of the owned gear are
             // gathered into a list of their own for BuyOne.
             std::vector<gear::GearUpgrade*> upgrades;
             for (const auto& gear : App::GearManager().AllGearList()) {
                 if (gear->Owned()) upgrades.push_back(&gear->Upgrade());
             }
             return BuyOne(upgrades, [](const auto&) { return true; }, lose);
         }},
        {"claimGearUpgrade",
         [&](const auto& lose) {
             // The upgrade is bought for gold and reported; only the hurry's report is lost.
             for (const auto& gear : App::GearManager().AllGearList()) {
                 if (!gear->Owned()) continue;
                 gear::GearUpgrade& upgrade = gear->Upgrade();
                 // Levels that need no waiting leave no order to hurry, so buying goes on until
                 // one is pending. Forty tries bound the loop, and it ends sooner when the store
                 // no longer sells the upgrade for gold; the next gear is then tried.
                 for (int tries = 0; tries < 40 && !App::Store().GetPendingOrderForItem(&upgrade); ++tries) {
                     if (App::Store().CanBuy(&upgrade, store::Currency::Soft) != store::BuyResult::Succeeded) break;
                     App::Store().Buy(&upgrade, {}, store::Currency::Soft);
                 }
                 const auto order = App::Store().GetPendingOrderForItem(&upgrade);
                 if (!order) continue;
                 // Without this second the upgrade's own report could still be on its way when the
                 // loss is set up.
                 Game().Seconds(1);
                 lose();
                 return App::Store().BuyInstantDelivery(order) == store::BuyResult::Succeeded;
             }
             return false;
         }},
        {"purchaseConsumable", [&](const auto& lose) { return BuyOne(App::User().AllConsumables(), any, lose); }},
        {"purchaseSpecialBulletOffer",
         [&](const auto& lose) { return BuyOne(App::SpecialBulletManager().StoreCards(), any, lose); }},
    };
    // Tokens are spent only once the arena, and so the gear, has opened.
    SkipTo({.primaryMissions = 5, .specOpsMissions = 3});
    Connect();
    // The starting special bullets, which a later launch would be given, are not counted among what was bought.
    Server().WithWorld([](backend::World& world) {
        world.players.at(App::UserIdWithDashes()).features["specialBullets"] =
            JsonValue::Object({{"initialInventoryGranted", true}});
    });
    struct Balances {
        int gems, tokens;
        bool operator==(const Balances&) const = default;
    };
    const auto onDevice = [] { return Balances{App::User().HardCurrency(), App::User().PVPCurrency()}; };
    // Read as a pair like the device's, so that one comparison catches a charge taken from the
    // wrong currency.
    const auto onServer = [&] { return Balances{OnServer().info.gems, OnServer().info.tokens}; };
    // What the purchases bring.
    struct Holdings {
        // Sums over everything the kinds can bring, so a single comparison serves them all. A
        // timed upgrade shows first in `deliveries` and an immediate one in `upgradeLevels`.
        int gear = 0, upgradeLevels = 0, deliveries = 0, consumables = 0, bullets = 0;
        bool operator==(const Holdings&) const = default;
    };
    const auto held = [] {
        Holdings holdings;
        for (const auto& gear : App::GearManager().AllGearList()) {
            // Owned() adds 0 or 1, which makes this the number of owned pieces.
            holdings.gear += gear->Owned();
            holdings.upgradeLevels += gear->Upgrade().CurrentLevel();
        }
        holdings.deliveries = static_cast<int>(App::Store().PendingOrders().size());
        for (const auto& consumable : App::User().AllConsumables()) holdings.consumables += consumable->Amount();
        for (const auto& bullet : App::SpecialBulletManager().AllSpecialBullets()) holdings.bullets += bullet->Amount();
        return holdings;
    };
    // The kinds run one after another on the same save, and what was bought stays. Each round
    // therefore sets both balances again and takes its own readings instead of relying on those of
    // an earlier round.
    for (const auto& [action, buy] : kinds) {
        SCOPED_TRACE(action);
        Server().WithWorld([](backend::World& world) {
            backend::PlayerInfo& info = world.players.at(App::UserIdWithDashes()).info;
            info.gems = info.tokens = 5000;
        });
        // The new balances are in the server's world alone until this sync brings them to the
        // device.
        GoOffline();
        GoOnline();
        ASSERT_EQ(onDevice(), (Balances{5000, 5000}));

        // The report never reaches the server: the connection goes, then the game is closed.
        const auto lose = [&, action] {
            // Only the first report is dropped, so that the one sent again after the relaunch gets
            // an ordinary answer.
            Server().Script(std::string("metagame.itemHandler.") + action, Reply::Drop().Times(1));
        };
        ASSERT_TRUE(buy(lose));
        const Balances left = onDevice();
        // Something must have been paid, or the equal balances below would prove nothing.
        ASSERT_NE(left, (Balances{5000, 5000}));
        // Counted before the game is closed: the state after the relaunch has to match what the
        // player had at once after paying.
        const Holdings bought = held();
        Game().Seconds(1);
        Server().SetReachable(false);
        Game().Seconds(1);
        App::QuitApplication();
        Relaunch();
        Server().SetReachable(true);
        Connect();
        EXPECT_EQ(onDevice(), left);
        EXPECT_EQ(onServer(), left);
        EXPECT_EQ(held(), bought) << "what was paid for is kept";

        // A second sync shows that the charge is settled: neither the balances nor the holdings
        // may move again.
        GoOffline();
        GoOnline();
        EXPECT_EQ(onServer(), left);
        EXPECT_EQ(onDevice(), left);
        EXPECT_EQ(held(), bought);
    }
}

// A lost report that the server refuses when it is sent again charges nothing: the sync goes on, the balances are the
// server's, and the charge is forgotten rather than sent at every sync.
TEST_F(ProfileSync, ALostReportThatTheServerRefusesChargesNothing) {
    Connect();
    const int gems = OnServer().info.gems;
    // Put together by hand, because the purchase has to cost more than the balance holds and the
    // store is not asked for it.
    ItemPurchase purchase;
    purchase.itemId = App::User().AllConsumables().at(0)->UniqueId();
    purchase.currencyType = Currency::Gem;
    purchase.cost.gems = gems + 1;  // more than the player has
    purchase.playerGold = App::User().SoftCurrency();
    // The charge is kept first, since Keep() gives the id that both the purchase and its stored
    // report must carry. With it the report can be matched to its charge when it is sent again or
    // refused.
    purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    UnconfirmedCharges::KeepReport(purchase.chargeId, ItemHandler::PurchaseConsumableAction,
                                   PurchaseConsumableRequest{.itemPurchase = purchase}.ToJson());

    GoOffline();
    GoOnline();
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    EXPECT_EQ(OnServer().info.gems, gems);
    EXPECT_EQ(App::User().HardCurrency(), gems);
    // Both records have to be empty: a report left behind would be sent again at the next sync,
    // and a charge left behind would still count against the balance.
    EXPECT_TRUE(UnconfirmedCharges::All().Members().empty());
    EXPECT_TRUE(UnconfirmedCharges::Reports().Members().empty());
}

/// Runs routines on the application's helper and keeps their handles, so that a test can end them.
class EndableRoutines : public Tracked, public core::IRoutineHelper {
public:
    RoutineHandle StartRoutine(Routine routine) override {
        // emplace_back gives the stored handle, and the caller gets a copy of it. EndAll() relies
        // on the stored one standing for the same routine.
        return _started.emplace_back(App::RoutineHelper().StartRoutine(std::move(routine)));
    }
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
    // Ends the sync in the middle of a step while requests that it has already sent stay on their
    // way.
    void EndAll() {
        for (RoutineHandle& handle : _started) handle.Stop();
    }

private:
    std::vector<RoutineHandle> _started;
};

/// An offer bought while offline is reported once: it is forgotten as the server takes it, not when the sync goes on,
/// by which time the sync may be gone and the offer would be reported again at the next one. The report goes over the
/// game's own connection, as every offline purchase's does; the sync's other requests are answered by the test.
TEST_F(ProfileSync, AnOfferBoughtOfflineIsForgottenAsTheServerTakesIt) {
    const std::optional<PlayerProfile> serverProfile = ConnectAndFetchTheServersProfile();
    ASSERT_TRUE(serverProfile);
    const auto hasOffer = [] { return economy::OfflinePurchasedOfferCache().HasOfflinePurchasedOffer(); };
    const JsonValue ok = JsonValue::Object({{"code", "KVX-200"}});
    const auto reports = [&] { return Server().Requests("syncTutorialOfflinePurchasedOffer").size(); };

    for (const bool syncEndsFirst : {false, true}) {
        SCOPED_TRACE(syncEndsFirst ? "the sync ends before the answer" : "the sync goes on");
        // Set again in each round, because the round before has ended with the offer forgotten.
        economy::OfflinePurchasedOfferCache().SetOfflinePurchasedOffer({App::User().FirstWeapon().UniqueId(), 0});
        ASSERT_TRUE(hasOffer());
        // The server answers two seconds after it took the report.
        Reply taken = Reply::Answer(
            JsonValue::Object({{"syncedTutorialOfflinePurchaseData", JsonValue::Object({{"playerGems", 321}})}}));
        // The delay opens the gap that the test needs: the report has been taken, but the answer
        // is still to come. In it the offer must still be kept, and the sync can be ended.
        taken.delaySeconds = 2;
        Server().Script("metagame.performanceRewardHandler.syncTutorialOfflinePurchasedOffer", taken.Times(1));
        // The record still holds the report of the round before, so each round counts from here.
        const std::size_t reported = reports();

        HeldCommunication held;
        // The scheduler uses the application's own helper and only the sync gets `routines`, so
        // EndAll() stops the sync's steps and nothing else.
        SyncScheduler scheduler(held, App::RoutineHelper());
        EndableRoutines routines;
        MetagamePlayer player(App::MetagamePlayerHolder());
        PlayerHandler players(held);
        LocalProfileSync sync(App::User(), App::Store(), App::GearManager(), App::ModManager(),
                              PlayerSyncHandler(scheduler), ItemSyncHandler(scheduler), routines, player, players);
        std::optional<bool> synced;
        sync.SyncLocalProfile(App::UserIdWithDashes(), [&](bool success) { synced = success; });
        ASSERT_TRUE(held.AnswerOldest("getPlayerProfile",
                                      JsonValue::Object({{"code", "KVX-200"}, {"profile", ToJson(*serverProfile)}})));
        // A step goes on in a later frame than its answer.
        ASSERT_TRUE(Game().RunUntil(
            [&] { return held.AnswerOldest("changeCountry", ok) || held.Waits("syncPlayerCampaign"); }));
        // The country step is sent only when it is needed. The wait above therefore ends either
        // when that step has been answered or when the sync is already past it, and both ways lead
        // here.
        ASSERT_TRUE(Game().RunUntil([&] { return held.AnswerOldest("syncPlayerCampaign", ok); }));
        ASSERT_TRUE(Game().RunUntil([&] { return reports() == reported + 1; }));
        EXPECT_TRUE(hasOffer()) << "kept until the server has answered";

        if (syncEndsFirst) {
            routines.EndAll();
            // Longer than the delay of two seconds, so the answer arrives when no routine of the
            // sync is left to handle it. The offer must be forgotten all the same.
            Game().Seconds(3);
            EXPECT_FALSE(hasOffer());
            // An ended sync does not call back, neither with success nor with failure.
            EXPECT_FALSE(synced.has_value());
        } else {
            ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }));
            EXPECT_EQ(synced, true);
            EXPECT_FALSE(hasOffer());
            EXPECT_EQ(App::User().HardCurrency(), 321) << "the gems that the server answered";
        }
        // Counted once more at the end, so that a second report sent after the answer would be
        // noticed.
        EXPECT_EQ(reports(), reported + 1);
    }
}

class Migration : public GameTest {
protected:
    /// A player with progress from before the server knew them, launched again online: the next attempt migrates them.
    /// Answers the gold of that progress.
    std::int64_t LaunchAgainWithProgressFromBeforeTheServer() {
        // Offline, so that the progress is made without the server ever creating the player.
        CreateApp({.offline = true});
        SkipTo(Veteran);
        // With the flag cleared, the next connection migrates the player; left set, it would
        // create a new one.
        App::MetagamePlayerHolder().Player().isNewPlayer = false;
        const std::int64_t gold = App::User().SoftCurrency();
        App::ForceSaveGame();
        App::QuitApplication();
        // Taken before Finish() ends the game that knows it. Starting the next one on the same
        // folder is what lets it find the save.
        const std::filesystem::path folder = Game().DataPath();
        Game().Finish();

        CreateApp({.dataFolder = folder});
        // Only a device that knows where its cloud save stands may bring its progress to the server.
        App::CloudSave().Fetch();
        // ASSERT_TRUE returns without a value and so cannot be used in a function that answers
        // one.
        EXPECT_TRUE(Game().RunUntil([] { return !App::CloudSave().IsFetching(); }));
        return gold;
    }
};

TEST_F(Migration, ProgressFromBeforeTheServerIsMigratedOnceAndNamesNoCloudSaveThatWasNeverWritten) {
    const std::int64_t gold = LaunchAgainWithProgressFromBeforeTheServer();
    Connect();
    // The migration takes the place of the creation, so the player must not be sent both ways.
    EXPECT_TRUE(Game().Server().Requests("/player/create").empty());
    const auto migrations = Game().Server().Requests("/player/migrate");
    ASSERT_EQ(migrations.size(), 1U);
    const JsonValue& body = migrations[0].body;
    EXPECT_EQ(body["userId"].AsString(), App::UserIdWithDashes());
    EXPECT_EQ(body["profile"]["player"]["gold"].AsInt64(), gold);
    // With no cloud save ever written, both fields must say so in words and not be left out or
    // empty.
    EXPECT_EQ(body["cloudSaveSequenceNumber"].AsString(), "none");
    EXPECT_EQ(body["cloudSaveDeviceId"].AsString(), "none");
    std::string publicId;
    Game().Server().WithWorld(
        [&](backend::World& world) { publicId = world.players.at(App::UserIdWithDashes()).info.publicId; });
    // The public id is the server's, and the migration has to bring it to the device just as a
    // creation does.
    EXPECT_EQ(App::MetagamePlayerHolder().Player().publicId, publicId);
    EXPECT_EQ(App::User().SoftCurrency(), gold);
}

// The server's cheater code on the migration tags the player, as on an authentication, and is not tried again; any
// other refusal is an ordinary failed attempt, which the client retries.
TEST_F(Migration, AMigrationRefusedAsACheatTagsThePlayerWhereAnotherRefusalIsRetried) {
    LaunchAgainWithProgressFromBeforeTheServer();
    Game().Server().Script("POST /player/migrate", backend::Reply::Refuse("KVX-500").Times(1));
    App::MetagameConnection().Connect();
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }));
    // The refused attempt and the retry that succeeded: the script refuses only the first.
    EXPECT_EQ(Game().Server().Requests("/player/migrate").size(), 2U);
    // The first game has to end before the helper creates another; the counts below are those of
    // the new game's server.
    Game().Finish();

    LaunchAgainWithProgressFromBeforeTheServer();
    // Refused without a limit, so a retry could not slip through as a success and would be seen in
    // both counts below.
    Game().Server().Script("POST /player/migrate", backend::Reply::Refuse("KVX-453"));
    int bans = 0;
    // Subscribed before connecting, so that the very first refusal is heard.
    App::MetagameStatus().PlayerIsTaggedAsCheater.Subscribe([&](const CheaterResponseData&) { ++bans; });
    App::MetagameConnection().Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return bans > 0; }));
    // Time in which an ordinary refusal would have been followed by another attempt; after this
    // one no further request may come.
    Game().Seconds(20);
    EXPECT_EQ(bans, 1);
    EXPECT_EQ(Game().Server().Requests("/player/migrate").size(), 1U);
    EXPECT_FALSE(App::MetagameStatus().IsConnected());
}

}  // namespace
}  // namespace karvex::metagame
