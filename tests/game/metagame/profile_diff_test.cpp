/*
 * Checks which differences between a server profile and the device the checker reports. The tests
 * start from a profile built from the device's own state, for which the checker must report
 * nothing. They then change one thing at a time on a fresh copy, so that a result can be laid to
 * that one change. The rules are not symmetrical: what the server has beyond the device is often
 * ignored, while what it lacks is a difference.
 */
#include <gtest/gtest.h>

#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/profile_diff_checker.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::metagame {
namespace {

using Checker = ServerProfileDiffChecker;

/// Compares the server's profile with the local state of a real game.
class ServerProfileDiff : public GameTest {
protected:
    /// With the arena open, so that the gear worn is the player's own and not the default.
    ServerProfileDiff() {
        CreateApp();
        SkipTo({.primaryMissions = 5, .specOpsMissions = 3});
        // Gold for the test that buys upgrades level by level until one takes time.
        App::User().SetSoftCurrency(10'000'000);
    }

    /// The server's profile as it is when it agrees with the device: the equipped weapon and the worn gear that is
    /// not the default one carry the flag.
    static PlayerProfile AsOnTheDevice() {
        PlayerProfile server = LocalProfileBuilder(App::User(), App::Store(), App::GearManager(), App::ModManager())
                                   .BuildLocalPlayerProfile();
        // The builder leaves isEquipped false for weapons, so the flag is set here by comparing
        // ids.
        for (PlayerWeaponInfo& weapon : server.weapons)
            weapon.isEquipped = weapon.weaponId == App::User().SelectedWeapon()->UniqueId();
        // The gear that the builder listed is dropped and replaced by what is worn. A slot may
        // hold no gear, hence the null check, and a default piece is left out, so a player in
        // nothing but defaults gives an empty list.
        server.gears.clear();
        for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
            if (gear && !gear->IsDefault()) server.gears.push_back({.gearId = gear->UniqueId(), .isEquipped = true});
        }
        return server;
    }

    static bool WeaponsDiffer(const PlayerProfile& server) {
        return Checker::WeaponsMismatch(App::User(), server, App::Store());
    }

    static bool EquipsDiffer(const PlayerProfile& server) {
        return Checker::EquipsMismatch(App::User(), server, App::GearManager());
    }
};

TEST_F(ServerProfileDiff, GoldRegionAndLevelDifferOnlyWhereTheDeviceMayBeAhead) {
    const PlayerProfile same = AsOnTheDevice();
    EXPECT_FALSE(Checker::GoldAndRegionMismatch(App::User(), same));
    EXPECT_FALSE(Checker::LevelUpMismatch(App::User(), same));

    // `same` stays untouched and is copied back before a new kind of change; otherwise the gold
    // changed here would still be the cause of the mismatch found for the region.
    PlayerProfile server = same;
    server.player.gold -= 1;
    EXPECT_TRUE(Checker::GoldAndRegionMismatch(App::User(), server)) << "other gold";
    server = same;
    server.player.topRegion = App::User().Regions().Top()->Number() - 1;
    EXPECT_TRUE(Checker::GoldAndRegionMismatch(App::User(), server)) << "a lower top region";
    server = same;
    server.player.xpLevel = App::User().XPLevel() - 1;
    EXPECT_TRUE(Checker::LevelUpMismatch(App::User(), server)) << "a lower level";
    // Only a server behind the device counts: with the device at level 20, a server at 19 is a
    // mismatch and one at 21 is not.
    server.player.xpLevel = App::User().XPLevel() + 1;
    EXPECT_FALSE(Checker::LevelUpMismatch(App::User(), server)) << "a higher level";
}

TEST_F(ServerProfileDiff, WeaponsDifferByWhatTheDeviceOwnsAndRunsAlone) {
    const PlayerProfile same = AsOnTheDevice();
    ASSERT_FALSE(same.weapons.empty());
    ASSERT_FALSE(same.weapons[0].upgrades.empty());
    EXPECT_FALSE(WeaponsDiffer(same));

    PlayerProfile server = same;
    server.weapons.push_back({.weaponId = "a weapon the player does not own"});
    EXPECT_FALSE(WeaponsDiffer(server)) << "an extra weapon on the server";
    server = same;
    server.weapons.erase(server.weapons.begin());
    EXPECT_TRUE(WeaponsDiffer(server)) << "a weapon the server lacks";
    server = same;
    server.weapons[0].upgrades.begin()->second.level += 1;
    EXPECT_TRUE(WeaponsDiffer(server)) << "another level";
    server = same;
    // The time is set on the server alone, with no order on the device. The opposite case, an
    // order that only the device has, is a difference and has its own test.
    server.weapons[0].upgrades.begin()->second.deliveryTimeUnix = 1'900'000'000;
    EXPECT_FALSE(WeaponsDiffer(server)) << "an upgrade running only on the server";
    server = same;
    server.weapons[0].upgrades = {};
    EXPECT_TRUE(WeaponsDiffer(server)) << "a part the server does not list";
}

TEST_F(ServerProfileDiff, AnUpgradeRunningOnlyOnTheDeviceIsADifference) {
    weapons::UpgradablePart* timed = nullptr;
    for (const auto& part : App::User().SelectedWeapon()->PartsUpgrades()) {
        // A level that needs no waiting leaves no pending order, so buying goes on until one does.
        // The check of `timed` in the condition stops the purchases there, and the break after the
        // loop keeps the other parts untouched.
        for (int level = 0; level < part->LevelCount() && !timed; ++level) {
            App::Store().Buy(&*part, {}, store::Currency::Soft);
            if (App::Store().GetPendingOrderForItem(&*part)) timed = &*part;
        }
        if (timed) break;
    }
    ASSERT_TRUE(timed) << "no part of the weapon takes time to upgrade";

    PlayerProfile server = AsOnTheDevice();
    // A reference into `server` and not a copy, so that the changes of the delivery time below
    // reach the profile that is compared.
    PlayerWeaponPartInfo& onServer =
        *std::ranges::find(server.weapons, App::User().SelectedWeapon()->UniqueId(), &PlayerWeaponInfo::weaponId)
             ->upgrades.Find(timed->PartName());
    EXPECT_FALSE(WeaponsDiffer(server)) << "the server knows of the upgrade";
    onServer.deliveryTimeUnix = NoDelivery;
    EXPECT_TRUE(WeaponsDiffer(server));
    // A time of zero counts as no running upgrade, just as NoDelivery does.
    onServer.deliveryTimeUnix = 0;
    EXPECT_TRUE(WeaponsDiffer(server));
}

// "6ea20010" is a gear of slot 0 and "6ea2002c" one of slot 1, neither of them the slot's default.
TEST_F(ServerProfileDiff, EquipmentDiffersByTheWeaponAndTheWornGearInAnyOrder) {
    gear::GearManager& gears = App::GearManager();
    for (const char* id : {"6ea20010", "6ea2002c"}) {
        const Ref<gear::GearData> worn = gears.GetGearFromId(id);
        gears.AddOwnedGear(*worn);
        gears.EquipGear(worn);
    }
    const PlayerProfile same = AsOnTheDevice();
    ASSERT_EQ(same.gears.size(), 2U);
    EXPECT_FALSE(EquipsDiffer(same));

    PlayerProfile server = same;
    std::ranges::reverse(server.gears);
    EXPECT_FALSE(EquipsDiffer(server)) << "the same gear in another order";
    server.gears.push_back({.gearId = "gear the device does not wear", .isEquipped = true});
    EXPECT_TRUE(EquipsDiffer(server)) << "more gear on the server";
    // An entry without the flag is not counted as worn, so the longer list now agrees with the
    // device again.
    server.gears.back().isEquipped = false;
    EXPECT_FALSE(EquipsDiffer(server)) << "gear the server does not wear either";
    server = same;
    // One piece of two is left, so the check must also notice worn gear that the server does not
    // name.
    server.gears.pop_back();
    EXPECT_TRUE(EquipsDiffer(server)) << "less gear on the server";
    server = same;
    server.gears.back().gearId = "gear the device does not wear";
    EXPECT_TRUE(EquipsDiffer(server)) << "other gear on the server";
    server = same;
    for (PlayerWeaponInfo& weapon : server.weapons) weapon.isEquipped = false;
    EXPECT_TRUE(EquipsDiffer(server)) << "no weapon equipped on the server";
    // Put in front with the flag, while the device's own weapon stays listed without it: a server
    // with some equipped weapon is not enough, it has to be the selected one.
    server.weapons.insert(server.weapons.begin(), {.weaponId = "another weapon", .isEquipped = true});
    EXPECT_TRUE(EquipsDiffer(server)) << "another weapon";
}

}  // namespace
}  // namespace karvex::metagame
