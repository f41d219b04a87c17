/*
 * Checks how the levels of a weapon's parts feed its damage, its delivery times and skip costs,
 * and the list it hands to the store. All but the last test build a made-up rifle from JSON
 * through the fixture, move its levels and read the results back from the weapon or one of its
 * parts. Those answers follow the level a part stands at, so a test sets the level before it asks.
 * The last test calls static rules on single values and needs no rifle.
 */
#include <limits>
#include <string>
#include <vector>

#include "base/strings.h"
#include "engine/content/resources.h"
#include "framework/core/time/trusted_clock.h"
#include "game/offers/discounts/discount.h"
#include "game/store/buyable.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/engine_test.h"

namespace karvex::weapons {
namespace {

/// A weapon whose scope goes further than the campaign's five levels, each sold with a delivery.
class WeaponLevels : public EngineTest {
protected:
    // Fills the placeholders of a JSON template, registers it as a resource and loads it back. The
    // flag decides whether skipping a delivery follows the arena's rule from the fifth level on.
    WeaponData& Rifle(bool pvpSkipCosts = true) {
        std::vector<std::string> scope(7, R"({"_damage": {"_bias": 10}, "_storeInfo": {"_softCurrencyCost": 100,
                                              "_deliveryTime": {"_hours": 1}, "_skipDeliveryCost": 40}})");
        // Each variant has its own path, so one test can hold both rifles at once although they
        // share a _uniqueId.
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

// The arena's rule starts exactly at level 5: at level 4, with the rule switched on, half an hour
// still costs 40 * 1800 / 3600 = 20. With no time left the arena's rule asks 1 where the level's
// own price falls to 0, and a negative time gives no cost at all rather than 0.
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
        // The cases share two rifles, so the level is set afresh each time; otherwise level 4
        // would carry over to the next arena case.
        rifle.Upgrades().SetLevel("Scope", c.level);
        const UpgradablePart& scope = *rifle.GetPartUpgrade("Scope");
        EXPECT_EQ(scope.IntegralRemainingSkipDeliveryCost(TimeSpan::FromSeconds(c.secondsLeft)), c.cost);
    }
}

TEST_F(WeaponLevels, AnUpgradeDiscountShortensTheDeliveryAndTheSkipButTheButtonShowsOnlyWhatRoundingLeaves) {
    WeaponData& rifle = Rifle(false);
    rifle.Upgrades().SetLevel("Scope", 1);
    UpgradablePart& scope = *rifle.GetPartUpgrade("Scope");
    // Half of 3 is 1.5, so the rounding shows; the 40 from the JSON would halve to an even 20.
    scope.GetOrCreateUpgrade(1).SetSkipDeliveryCost(3);
    int changes = 0;
    const Subscription counting = scope.BuyApplyChanged.Subscribe([&] { ++changes; });

    offers::UpgradeDiscount discount;
    // The multiplier is the share taken off, not the share kept: 3600 * (1 - 0.2) = 2880 seconds.
    discount.deliveryTimeMultiplier = 0.2F;
    discount.skipDeliveryTimeCost = 0.5F;
    discount.SetMetadata("mania", store::DiscountSource::Upgrademania, core::TrustedClock::UtcNow().AddHours(1));
    scope.AddUpgradeDiscount(discount);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(scope.ManiaId(), "mania");

    // An hour, a fifth off.
    EXPECT_EQ(scope.DeliveryTime(), TimeSpan::FromSeconds(2880));
    const TimeSpan whole = scope.DeliveryTime();
    EXPECT_EQ(scope.IntegralRemainingSkipDeliveryCost(whole), 3);
    // Half of 3 is rounded up to 2, which is a third off rather than a half.
    EXPECT_EQ(scope.RemainingSkipDeliveryCost(whole), 2);
    // The share (3 - 2) / 3 is 0.3333, but the view gives it in hundredths. EXPECT_FLOAT_EQ is
    // tight enough to fail on an unrounded third.
    EXPECT_FLOAT_EQ(scope.GetSkipDeliveryTimeCostDiscountViewSafe(whole), 0.33F);
    // With no time left there is no price to take a share of, so the answer is a plain 0.
    EXPECT_FLOAT_EQ(scope.GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan::Zero()), 0);

    scope.ClearUpgrademaniaDiscounts();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(scope.DeliveryTime(), TimeSpan::FromHours(1));
    // The handler writes to a local variable by reference, so it is detached before that variable
    // goes. The EXPECT checks above carry on after a failure, so this line is still reached.
    scope.BuyApplyChanged.Unsubscribe(counting);
}

TEST_F(WeaponLevels, TheCampaignsMaximumStopsEachPartAtFiveAndTheAbsoluteOneAtItsTop) {
    WeaponData& rifle = Rifle();
    // Scope: seven upgrades of +10 damage; muzzle: three of +5; the silencer adds no damage.
    EXPECT_FLOAT_EQ(rifle.MaxedParams().Damage(), 200 + 5 * 10 + 3 * 5);
    EXPECT_FLOAT_EQ(rifle.AbsoluteMaxedParams().Damage(), 200 + 7 * 10 + 3 * 5);
    EXPECT_FLOAT_EQ(rifle.UpgradedParams().Damage(), 200) << "neither changes the weapon's own levels";

    rifle.Upgrades().SetLevel("Scope", 1);
    // From level 1, an argument of 2 counts three scope upgrades, 230 in all. An unknown part name
    // is no error: it gives the damage at the present levels, 210.
    EXPECT_FLOAT_EQ(rifle.GetUpgradedParamsForPart("Scope", 2).Damage(), 200 + 3 * 10);
    EXPECT_FLOAT_EQ(rifle.GetUpgradedParamsForPart("NoSuchPart", 2).Damage(), 200 + 10);

    // Unlike MaximizeSinglePlayerUpgrades, this does not stop at five, so the scope reaches 7.
    rifle.MaximizeUpgrades();
    EXPECT_EQ(rifle.Upgrades().GetLevel("Muzzle"), 3);
    EXPECT_FALSE(rifle.IsMaxedOut()) << "the silencer is left out of the full upgrade";
    EXPECT_EQ(rifle.Upgrades().GetLevel("Scope"), 7);
}

TEST_F(WeaponLevels, TheStoreIsGivenTheWeaponThenEachPartInOrder) {
    WeaponData& rifle = Rifle();
    const std::vector<Ref<store::IBuyable>> buyables = rifle.Buyables();
    // An ASSERT, because the indexes up to 3 below would read past the end of a shorter list.
    ASSERT_EQ(buyables.size(), 4U);
    EXPECT_EQ(buyables[0], Ref<store::IBuyable>(&rifle));
    const char* parts[] = {"Scope", "Muzzle", "Silencer"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buyables[i + 1], Ref<store::IBuyable>(rifle.GetPartUpgrade(parts[i]).Get()));
}

TEST_F(WeaponLevels, AReloadTimeIsEnoughWhenItIsNoLongerAndEveryOtherParameterWhenItIsNoLess) {
    struct Case {
        Param param;
        float current;
        float required;
        bool enough;
    };
    const Case cases[] = {
        {Param::ReloadTime, 2.0F, 1.5F, false}, {Param::ReloadTime, 1.0F, 1.5F, true},
        {Param::ReloadTime, 1.5F, 1.5F, true},  {Param::Damage, 100, 100, true},
        {Param::Damage, 99, 100, false},        {Param::Range, 120, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.param) << " " << c.current << " " << c.required);
        EXPECT_EQ(WeaponData::ParamIsEnough(c.param, c.current, c.required), c.enough);
    }
    // Less is better for a reload time, so its default lies at the far end, the largest float,
    // where damage has 0.
    EXPECT_TRUE(WeaponData::ParamIsDefault(Param::ReloadTime, std::numeric_limits<float>::max()));
    EXPECT_TRUE(WeaponData::ParamIsDefault(Param::Damage, 0));
    EXPECT_FALSE(WeaponData::ParamIsDefault(Param::FireRate, 0)) << "a parameter without a default is never at it";
}

}  // namespace
}  // namespace karvex::weapons
