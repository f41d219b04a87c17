#include "base/fields.h"
#include "economy_fixture.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/new_patent_unlocked.h"
#include "game/economy/rewards/popups/new_region_unlocked.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

using Rewards = EconomyTest;

TEST(RewardInfo, RoundsEachAmountInItsOwnWay) {
    EXPECT_EQ((RewardInfo{1000, 5, 3, 3, 7, 3} * 1.5), (RewardInfo{1500, 8, 4, 4, 10, 4}));
    EXPECT_EQ((RewardInfo{1'234'567} * 1).softCurrency, 1'235'000);
}

TEST(ClaimableReceipt, IsEmptyWithoutAnythingPositive) {
    const auto read = [](const char* text) { return TryFromJsonText<ClaimableReceipt>(text).value(); };
    EXPECT_TRUE(read(R"({"gold": -5, "currencies": {"shards": 0}, "lootBoxes": []})").IsEmpty());
    EXPECT_FALSE(read(R"({"mods": [{"id": "m", "level": 1}]})").IsEmpty());
    EXPECT_EQ(read(R"({"gems": 5, "temporaryBoosts": [{"id": "a"}, {"id": "a"}]})").ToString(),
              "ClaimableReceipt:\nGems: 50\nTemporary Boost : a Amount: 2\n");
}

TEST_F(Rewards, ArePresentedOneByOneAndEndOnce) {
    Open();
    CollectRewardsPopupPlayer& player = CollectRewardsPopupPlayer::Of(Popups());
    int endings = 0;
    player.OnDoneDisplayingRewards.Subscribe(&player, [&] { ++endings; });
    const Ref<weapons::WeaponData> weapon = App::User().AllWeapons().at(1);
    const Ref<gear::GearData> gear = App::GearManager().AllGearList().at(0);
    player.CollectRewards("Well done", {.weaponIds = {weapon->UniqueId(), "unknown"},
                                        .gearIds = {gear->UniqueId()},
                                        .hardCurrency = 5,
                                        .softCurrency = 100});
    Game().Seconds(1);
    See(weapon->Title());
    Press("Continue");
    See(gear->Title());
    Press("GetIt");
    See("+50");
    Press("GetIt");
    See("+100");
    EXPECT_EQ(endings, 0);
    Press("GetIt");
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(player.IsShowingPopup());
    EXPECT_EQ(App::User().HardCurrency(), 0);
}

TEST_F(Rewards, CelebrationsShowTheMultipliersThatWereRaised) {
    Open();
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.RegionCurrency = config.PatentCurrency = config.CelebratoryPatent = true;
    Game().Server().Script("metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "currencyMultiplierConfigs": [
        {"property_type": "TopRegion", "reward": 2.5},
        {"property_type": "Patent", "currency_type": "Token", "reward": 1.5}]})")));
    App::CurrencyMultiplierManager().PopulateCurrencyMultiplierConfig();
    Game().Seconds(0.5);

    NewPatentUnlockedController patent(Popups());
    patent.Show(pvp::Patent::SilverRaven, pvp::Patent::CopperRaven);
    Game().Seconds(1);
    See("Silver Raven");
    Press("TapArea");
    See("1.5");
    Press("TapArea");
    EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());

    NewRegionUnlockedController region(Popups());
    region.Setup(App::User().Regions()[1]);
    region.Show();
    Game().Seconds(1.5);
    Press("TapArea");
    See("2.5");
}

}  // namespace
}  // namespace karvex::economy
