#include "game/gear/gear_manager.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_global_config_data.h"

#include "support/game/game_test.h"

namespace karvex::gear {
namespace {

class Gear : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
    static Ref<GearData> Cap() { return App::GearManager().GetGearFromId("6ea20010"); }
};

TEST_F(Gear, OnlyWhatIsOwnedIsPutOnAndItStaysOnAfterARelaunch) {
    App::GearManager().EquipGear(Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
    EXPECT_FALSE(App::GearManager().OwnsAny());

    App::GearManager().AddOwnedGear(*Cap());
    App::GearManager().EquipGear(Cap());
    Relaunch();
    EXPECT_TRUE(App::GearManager().IsEquipped(*Cap()));
    App::GearManager().UnequipGear(*Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
}

TEST_F(Gear, ANewCharacterWearsTheDefaultOfEverySlot) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    EXPECT_EQ(outfit.size(), EnumValues<GearSlot>().size());
    for (const auto& [slot, gear] : outfit) {
        EXPECT_EQ(gear->Tier(), 0) << gear->UniqueId();
        EXPECT_TRUE(gear->Owned()) << gear->UniqueId();
        EXPECT_TRUE(App::GearManager().IsEquipped(*gear)) << gear->UniqueId();
    }
}

TEST_F(Gear, AnOutfitSurvivesEncodingAndBadEntriesAreIgnored) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    const GearManager::EncodedGear encoded = GearManager::EncodeGear(outfit);
    GearManager::EncodedGear damaged = encoded;
    damaged.insert_or_assign("zz", "6ea20010");
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(GearManager::EncodeGear(App::GearManager().DecodeGear(damaged)), encoded);
}

}  // namespace
}  // namespace karvex::gear

namespace karvex::gear {
namespace {

/// One tier, with a base of 2 and a factor of 1 a level.
Ref<GearGlobalConfigData> OneTier() {
    const Ref<GearGlobalConfigData> config = CreateAsset<GearGlobalConfigData>();
    ReadJson(JsonValue::Parse(R"({"_globalTierCostMult": [1], "_globalDeliveryMult": [1], "_globalLevelFactor": [1],
                                  "_globalBaseRawUpgrade": [2], "tierRequirements": [[]]})"),
             *config);
    return config;
}

TEST_F(Gear, RatingPriceAndDeliveryFollowTheGlobalTables) {
    const GearGlobalConfigData& config = *OneTier();
    // 2 + 3 + 4: each level adds the base and one more factor than the last.
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 0, 1), 0);
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1), 2);
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 3, 1), 9);
    // 2.5 and 3.5 go to the even neighbour.
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1.25F), 2);
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1.75F), 4);
    EXPECT_EQ(config.GetGearUpgradeCost(1, 0), 4140);
    EXPECT_EQ(config.GetGearUpgradeCost(2, 0), 6690);
    EXPECT_EQ(config.GetGearUpgradeCost(41, 0), 0);
    EXPECT_EQ(config.GetGearUpgradeDeliveryTime(3, 0), 3600);
}

TEST(GearSkipping, CostsLessAsTheDeliveryNearsItsEnd) {
    const struct {
        double seconds;
        double cost;
    } table[] = {{60, 1}, {3599, 11.997}, {3600, 6.0}, {86400, 225}, {172800, 1728}, {691200, 4627.06}, {2e6, 5095.79}};
    for (const auto& row : table) {
        EXPECT_NEAR(PvpSkipDeliveryCalculator::GetSkipCostMultiplier(row.seconds), row.cost, 0.01) << row.seconds;
    }
}

}  // namespace
}  // namespace karvex::gear
