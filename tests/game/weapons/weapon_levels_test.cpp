#include <string>
#include <vector>

#include "base/strings.h"
#include "engine/content/resources.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/engine_test.h"

namespace karvex::weapons {
namespace {

/// A weapon whose scope goes further than the campaign's five levels, each sold with a delivery.
class WeaponLevels : public EngineTest {
protected:
    WeaponData& Rifle(bool pvpSkipCosts = true) {
        std::vector<std::string> scope(7, R"({"_damage": {"_bias": 10}, "_storeInfo": {"_softCurrencyCost": 100,
                                              "_deliveryTime": {"_hours": 1}, "_skipDeliveryCost": 40}})");
        const std::string path = pvpSkipCosts ? "weapons/Longshot" : "weapons/LongshotOfItsOwn";
        std::string json = R"({
            "type": "WeaponData", "_title": "WeaponLongshot", "_uniqueId": "Longshot", "_category": "DeziveRifle",
            "UsePvpSkipDeliveryCalculator": PVP,
            "_baseParams": {"_damage": 200, "_reloadTime": 2},
            "_partsUpgrades": [
                {"_name": "Scope", "_title": "WeaponPartScope", "_uniqueId": "01", "_upgrades": [SCOPE]},
                {"_name": "Muzzle", "_title": "WeaponPartMuzzle", "_uniqueId": "02",
                 "_upgrades": [{"_damage": {"_bias": 5}}, {"_damage": {"_bias": 5}}, {"_damage": {"_bias": 5}}]},
                {"_name": "Silencer", "_title": "WeaponPartSilencer", "_uniqueId": "03", "_upgrades": [{"_silenced": true}]}
            ]
        })";
        json = ReplaceAll(ReplaceAll(json, "PVP", pvpSkipCosts ? "true" : "false"), "SCOPE", Join(scope, ","));
        AddResource(path, json);
        return *Resources::Load<WeaponData>(path);
    }
};

TEST_F(WeaponLevels, TheCampaignsFullUpgradeRaisesPartsToFiveAndNeverLowersOne) {
    WeaponData& rifle = Rifle();
    UpgradesLevels& levels = rifle.Upgrades();
    ASSERT_EQ(levels.GetMaxLevel("Scope"), 7);
    levels.SetLevel("Scope", 7);
    rifle.MaximizeSinglePlayerUpgrades();
    EXPECT_EQ(levels.GetLevel("Scope"), 7) << "levels bought beyond the campaign's stay the player's";
    EXPECT_EQ(levels.GetLevel("Muzzle"), 3) << "a part with fewer levels goes to its top";
    EXPECT_EQ(levels.GetLevel("Silencer"), 0);

    levels.SetLevel("Scope", 2);
    rifle.MaximizeSinglePlayerUpgrades();
    EXPECT_EQ(levels.GetLevel("Scope"), 5);
}

TEST_F(WeaponLevels, FromTheFifthLevelOnSkippingADeliveryCostsWhatTheArenasRuleSays) {
    struct Case {
        bool pvpSkipCosts;
        int level;
        double secondsLeft;
        std::optional<int> cost;
    };
    // The arena's rate halves at an hour left, and its constants land just above 6 there; otherwise the share left of
    // the level's own 40.
    const Case cases[] = {
        {true, 5, 3600, 7},   {true, 5, 1800, 6},   {true, 5, 0, 1},  {true, 4, 1800, 20},
        {false, 5, 1800, 20}, {false, 5, 3600, 40}, {false, 5, 0, 0}, {true, 5, -1, std::nullopt},
    };
    WeaponData& arenaRule = Rifle(true);
    WeaponData& ownRule = Rifle(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pvpSkipCosts << " " << c.level << " " << c.secondsLeft);
        WeaponData& rifle = c.pvpSkipCosts ? arenaRule : ownRule;
        rifle.Upgrades().SetLevel("Scope", c.level);
        const UpgradablePart& scope = *rifle.GetPartUpgrade("Scope");
        EXPECT_EQ(scope.IntegralRemainingSkipDeliveryCost(TimeSpan::FromSeconds(c.secondsLeft)), c.cost);
    }
}

}  // namespace
}  // namespace karvex::weapons
