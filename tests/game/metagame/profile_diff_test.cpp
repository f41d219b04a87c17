#include <gtest/gtest.h>

#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/profile_diff_checker.h"

namespace karvex::metagame {
namespace {

using Checker = ServerProfileDiffChecker;

PlayerWeaponInfo Weapon(const std::string& id, int level, std::int64_t deliveryUnix = NoDelivery) {
    PlayerWeaponInfo weapon{.weaponId = id};
    weapon.upgrades["Scope"] = {.level = level, .deliveryTimeUnix = deliveryUnix};
    return weapon;
}

TEST(ServerProfileDiff, GoldRegionAndLevelDifferOnlyWhereTheDeviceMayBeAhead) {
    PlayerProfile server;
    server.player.gold = 1000;
    server.player.topRegion = 3;
    server.player.xpLevel = 5;
    EXPECT_FALSE(Checker::GoldAndRegionMismatch(1000, 3, server));
    EXPECT_TRUE(Checker::GoldAndRegionMismatch(999, 3, server));
    EXPECT_TRUE(Checker::GoldAndRegionMismatch(1000, 4, server));
    EXPECT_FALSE(Checker::LevelUpMismatch(5, server));
    EXPECT_TRUE(Checker::LevelUpMismatch(6, server));
    EXPECT_FALSE(Checker::LevelUpMismatch(4, server));
}

TEST(ServerProfileDiff, WeaponsDifferByWhatTheDeviceOwnsAndRunsAlone) {
    struct Case {
        const char* what;
        std::vector<PlayerWeaponInfo> local;
        std::vector<PlayerWeaponInfo> server;
        bool differs;
    };
    const std::vector<Case> cases{
        {"the same", {Weapon("a", 2)}, {Weapon("a", 2)}, false},
        {"an extra weapon on the server", {Weapon("a", 2)}, {Weapon("a", 2), Weapon("b", 1)}, false},
        {"a weapon the server lacks", {Weapon("a", 2), Weapon("b", 0)}, {Weapon("a", 2)}, true},
        {"another level", {Weapon("a", 3)}, {Weapon("a", 2)}, true},
        {"an upgrade running only on the device", {Weapon("a", 2, 1'900'000'000)}, {Weapon("a", 2)}, true},
        {"an upgrade running only on the server", {Weapon("a", 2)}, {Weapon("a", 2, 1'900'000'000)}, false},
        {"a part the server does not list", {Weapon("a", 2)}, {PlayerWeaponInfo{.weaponId = "a"}}, true},
    };
    for (const Case& test : cases) {
        PlayerProfile server;
        server.weapons = test.server;
        EXPECT_EQ(Checker::WeaponsMismatch(test.local, server), test.differs) << test.what;
    }
}

TEST(ServerProfileDiff, EquipmentDiffersByTheWeaponAndTheOwnedGearInAnyOrder) {
    PlayerProfile server;
    server.weapons = {Weapon("a", 0), Weapon("b", 0)};
    server.weapons[1].isEquipped = true;
    server.gears = {{.gearId = "g1", .isEquipped = true}, {.gearId = "g2", .isEquipped = true}, {.gearId = "g3"}};

    struct Case {
        const char* what;
        EquippedItems local;
        bool differs;
    };
    const std::vector<Case> cases{
        {"the same in another order",
         {.weaponId = "b", .gearIds = {"d", "g2", "g1"}, .ownedGearIds = {"g2", "g1"}},
         false},
        {"another weapon", {.weaponId = "a", .ownedGearIds = {"g1", "g2"}}, true},
        {"no weapon", {.ownedGearIds = {"g1", "g2"}}, true},
        {"gear the server does not wear", {.weaponId = "b", .ownedGearIds = {"g1", "g3"}}, true},
        {"less gear", {.weaponId = "b", .ownedGearIds = {"g1"}}, true},
    };
    for (const Case& test : cases) EXPECT_EQ(Checker::EquipsMismatch(test.local, server), test.differs) << test.what;

    server.weapons[1].isEquipped = false;
    EXPECT_TRUE(Checker::EquipsMismatch({.weaponId = "b", .ownedGearIds = {"g1", "g2"}}, server))
        << "none on the server";
}

}  // namespace
}  // namespace karvex::metagame
