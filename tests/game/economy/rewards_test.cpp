/*
 * Checks how rewards are scaled, reported and presented. The plain cases build reward and receipt
 * values in code or from JSON and compare the results exactly. The cases on the Rewards fixture
 * run the game through its driver: they open it, set remote config overrides or script a server
 * answer, show a popup, let time pass and tap their way through. Order matters there, because an
 * answer has to be scripted before the game asks for it, and time has to pass before its effect is
 * looked for. Balances are compared as raw amounts, while the popups show gems multiplied for
 * display.
 */
#include <fmt/core.h>

#include "base/fields.h"
#include "economy_fixture.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/level_up.h"
#include "game/economy/rewards/popups/new_patent_unlocked.h"
#include "game/economy/rewards/popups/new_region_unlocked.h"
#include "game/economy/rewards/reward.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/level/controller/event_manager.h"
#include "game/profile/profile_data.h"
#include "game/profile/xp_level_data.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "shots.h"

namespace karvex::economy {
namespace {

using Rewards = EconomyTest;

// Scaling by 1.5 leaves halves on purpose: 5 becomes 7.5 and then 8, while 3 becomes 4.5 and then
// 4, and 7 becomes 10.5 and then 10. A single rule of rounding halves up would break the last two.
TEST(RewardInfo, RoundsEachAmountInItsOwnWay) {
    EXPECT_EQ((RewardInfo{1000, 5, 3, 3, 7, 3} * 1.5), (RewardInfo{1500, 8, 4, 4, 10, 4}));
    // Even a factor of 1 rounds: a soft amount above a million goes to the nearest thousand, so
    // 1,234,567 gives 1,235,000.
    EXPECT_EQ((RewardInfo{1'234'567} * 1).softCurrency, 1'235'000);
    // No separate rank is passed here, yet the result has one: a rank of 3 taken from the amounts,
    // times 1.5, is 4.5 and ends as 4.
    EXPECT_EQ((RewardInfo::PvpReward(1000, 5, 3, 3, 7) * 1.5).rank, 4);
    struct Case {
        RewardInfo reward;
        double factor;
        RewardInfo scaled;
    };
    // Hard currency rounds halves to the even number: 12.5 gives 12 but 17.5 gives 18. Soft
    // currency of 999,999.5 gives 1,000,000, 2.5 billion must survive without being squeezed into
    // 32 bits, and a negative amount is not rounded to thousands. Energy of 0.99 drops to 0.
    for (const Case& c :
         {Case{{.hardCurrency = 5}, 2.5, {.hardCurrency = 12}}, Case{{.hardCurrency = 7}, 2.5, {.hardCurrency = 18}},
          Case{{.softCurrency = 1'999'999}, 0.5, {.softCurrency = 1'000'000}},
          Case{{.softCurrency = 2'500'000'000}, 1, {.softCurrency = 2'500'000'000}},
          Case{{.softCurrency = -1'234'567}, 1, {.softCurrency = -1'234'567}}, Case{{.energy = 1}, 0.99, {}}}) {
        EXPECT_EQ(c.reward * c.factor, c.scaled) << c.reward.softCurrency << " " << c.reward.hardCurrency;
    }
    // The sum's rank is the sum of the PvP amounts.
    EXPECT_EQ((RewardInfo{.softCurrency = 10, .pvpCurrency = 2, .rank = 9} +
               RewardInfo{.softCurrency = 5, .pvpCurrency = 3, .rank = 1}),
              (RewardInfo{.softCurrency = 15, .pvpCurrency = 5, .rank = 5}));
}

// An unlisted currency gives an empty name with 0, a listed one gives its own name even at 0. The
// name, not the amount, is therefore what tells the two apart.
TEST(Reward, GetCurrencyAnswersTheListedPairEvenAtZero) {
    const auto read = [](const char* text) { return TryFromJsonText<Reward>(text).value(); };
    EXPECT_EQ(read(R"({"currencies": {"shards": 4}})").GetCurrency("tickets"), (std::pair<std::string, int>{}));
    EXPECT_EQ(read(R"({"currencies": {"tickets": 0}})").GetCurrency("tickets"),
              (std::pair<std::string, int>{"tickets", 0}));
    EXPECT_EQ(read("{}").GetCurrency("tickets"), (std::pair<std::string, int>{}));
    // Being listed is not enough to count as a reward: the amount has to be above zero.
    EXPECT_FALSE(read(R"({"currencies": {"tickets": 0}})").HasGenericCurrenciesRewards());
}

TEST(ClaimableReceipt, IsEmptyWithoutAnythingPositive) {
    const auto read = [](const char* text) { return TryFromJsonText<ClaimableReceipt>(text).value(); };
    // A negative amount, a currency at zero and an empty list all count as nothing, alone or
    // together.
    EXPECT_TRUE(read(R"({"gold": -5, "currencies": {"shards": 0}, "lootBoxes": []})").IsEmpty());
    EXPECT_FALSE(read(R"({"mods": [{"id": "m", "level": 1}]})").IsEmpty());
    // Two boosts of the same id are written as one line with their count, and 5 gems appear as 50,
    // the amount as displayed. Gold is left out because there is none.
    EXPECT_EQ(read(R"({"gems": 5, "temporaryBoosts": [{"id": "a"}, {"id": "a"}]})").ToString(),
              "ClaimableReceipt:\nGems: 50\nTemporary Boost : a Amount: 2\n");
}

// The analytics form keeps what the answer carried, an empty list or map included, and leaves out what it did not.
TEST(ClaimableReceipt, AnalyticsKeepTheEmptyListsTheAnswerCarried) {
    const auto analytics = [](const char* text) {
        return TryFromJsonText<ClaimableReceipt>(text).value().ToAnalyticsFormat().ToJson().Dump();
    };
    // A null list is treated like one that was not sent, so weapons is missing while the empty
    // gears list stays. Gems, gold and tokens are plain numbers and are written even at 0.
    EXPECT_EQ(analytics(R"({"gears": [], "currencies": {}, "lootBoxes": [], "weapons": null, "gold": 1})"),
              R"({"gears":[],"gems":0,"gold":1,"tokens":0,"currencies":{},"lootBoxes":[]})");
    EXPECT_EQ(analytics(R"({"gold": 1})"), R"({"gems":0,"gold":1,"tokens":0})");
    // One that is made in code carries what it holds.
    ClaimableReceipt made;
    // No answer was read here, so the weapons list appears because it has an item, and the
    // untouched lists stay out.
    made.weapons.push_back({.id = "w"});
    EXPECT_EQ(made.ToAnalyticsFormat().ToJson().Dump(), R"({"weapons":[{"id":"w"}],"gems":0,"gold":0,"tokens":0})");
}

// A receipt has one list of temporary boosts; the analytics form splits it by looking each id up
// in the gear manager. The game must be open first, so that the catalogue is there to look in.
TEST_F(Rewards, ReceiptAnalyticsCountBoostsIntoPatternsAndDecals) {
    Open();
    const std::string pattern = App::GearManager().AllPatterns().at(0)->UniqueId();
    const std::string decal = App::GearManager().AllDecals().at(0)->UniqueId();
    const auto read = [](const std::string& text) { return TryFromJsonText<ClaimableReceipt>(text).value(); };
    // Doubled braces are literal ones for the formatter. The pattern's id is used twice, apart
    // from each other, so that the count of 2 shows that equal ids are merged wherever they stand.
    const ClaimableReceipt receipt = read(fmt::format(
        R"({{"temporaryBoosts": [{{"id": "{0}"}}, {{"id": "{1}"}}, {{"id": "{0}"}}, {{"id": "unknown"}}],
            "gold": 7, "currencies": {{"shards": 0, "tickets": 3}}}})",
        pattern, decal));
    const ClaimableReceipt::ClaimableReceiptAnalytics analytics = receipt.ToAnalyticsFormat();
    // Both lists are optional and are dereferenced below, so the test stops here if either is
    // missing.
    ASSERT_TRUE(analytics.patterns && analytics.decals);
    EXPECT_EQ(analytics.patterns->size(), 1);
    EXPECT_EQ(analytics.patterns->at(0).id, pattern);
    EXPECT_EQ(analytics.patterns->at(0).amount, 2);
    // An id that is no known pattern is counted among the decals.
    ASSERT_EQ(analytics.decals->size(), 2);
    EXPECT_EQ(analytics.decals->at(0).id, decal);
    EXPECT_EQ(analytics.decals->at(1).id, "unknown");
    // Written in the record's order, without what the receipt does not have.
    EXPECT_EQ(analytics.ToJson().Dump(),
              fmt::format(R"({{"patterns":[{{"id":"{0}","amount":2}}],"decals":[{{"id":"{1}","amount":1}},)"
                          R"({{"id":"unknown","amount":1}}],"gems":0,"gold":7,"tokens":0,)"
                          R"("currencies":{{"shards":0,"tickets":3}}}})",
                          pattern, decal));
    // Without any boosts the two lists are absent, not empty, and so are the other lists the
    // answer did not carry.
    const ClaimableReceipt::ClaimableReceiptAnalytics bare = read(R"({"gems": 2})").ToAnalyticsFormat();
    EXPECT_FALSE(bare.patterns || bare.decals || bare.gears || bare.currencies);
    // Once one currency is above zero, every pair is listed.
    EXPECT_NE(receipt.ToString().find("Generic Currency shards: 0\nGeneric Currency tickets: 3\n"), std::string::npos);
}

TEST_F(Rewards, ArePresentedOneByOneAndEndOnce) {
    Open();
    CollectRewardsPopupPlayer& player = CollectRewardsPopupPlayer::Of(Popups());
    int endings = 0;
    // Subscribed before the rewards are handed over, so that an ending raised too early would be
    // counted as well.
    player.OnDoneDisplayingRewards.Subscribe(&player, [&] { ++endings; });
    const Ref<weapons::WeaponData> weapon = App::User().AllWeapons().at(1);
    const Ref<gear::GearData> gear = App::GearManager().AllGearList().at(0);
    // The popups come in the order weapon, gear, hard currency, soft currency. The id "unknown"
    // belongs to no weapon and gets no popup: after the one weapon the gear follows directly.
    player.CollectRewards("Well done", {.weaponIds = {weapon->UniqueId(), "unknown"},
                                        .gearIds = {gear->UniqueId()},
                                        .hardCurrency = 5,
                                        .softCurrency = 100});
    Game().Seconds(1);
    See(weapon->Title());
    Press("Continue");
    See(gear->Title());
    Press("GetIt");
    // The 5 gems handed in are shown as 50.
    See("+50");
    Press("GetIt");
    See("+100");
    // The last popup is still open, so the end has not been announced yet; closing it does that.
    EXPECT_EQ(endings, 0);
    Press("GetIt");
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(player.IsShowingPopup());
    // The player only shows rewards and credits nothing: the 5 gems it presented are not in the
    // balance.
    EXPECT_EQ(App::User().HardCurrency(), 0);
}

TEST_F(Rewards, CelebrationsShowTheMultipliersThatWereRaised) {
    Open();
    // The override is created in place and the reference edits it directly, so the three switches
    // count from here on.
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.RegionCurrency = config.PatentCurrency = config.CelebratoryPatent = true;
    // The answer holds a multiplier for the top region and one for patents paid in tokens, and
    // none for patents paid in hard currency. That gap is what the diamond row checks below rely
    // on.
    Game().Server().Script("metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "currencyMultiplierConfigs": [
        {"property_type": "TopRegion", "reward": 2.5},
        {"property_type": "Patent", "currency_type": "Token", "reward": 1.5}]})")));
    // This asks the server, and the values are known only once its answer has come in, hence the
    // half second before any popup is shown.
    App::CurrencyMultiplierManager().PopulateCurrencyMultiplierConfig();
    Game().Seconds(0.5);

    NewPatentUnlockedController patent(Popups());
    // Made ahead, the popup waits hidden until a patent is reached.
    patent.Setup();
    ASSERT_TRUE(patent.GetNewPatentUnlockedPopup());
    EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());
    // The first argument is the patent that was reached, whose title is shown; the second is the
    // one held before.
    patent.Show(pvp::Patent::SilverRaven, pvp::Patent::CopperRaven);
    Game().Seconds(0.3);
    // The player taps on only once the entrance has ended.
    EXPECT_FALSE(Game().Find("NewPatentUnlockedPopup/TapHint"));
    Game().Seconds(1);
    Shot(Game(), "new_patent.png");
    See("SILVER RAVEN");
    EXPECT_TRUE(Game().Find("NewPatentUnlockedPopup/TapHint"));
    // The first tap turns to the multipliers, the second one below closes the popup.
    Press("TapArea");
    Shot(Game(), "new_patent_multipliers.png");
    See("1.5");
    See("BIGGER REWARDS");
    // Only the token multiplier was raised.
    EXPECT_TRUE(Game().Find("TokenRow/Sentence"));
    EXPECT_FALSE(Game().Find("DiamondRow/Sentence"));
    EXPECT_FALSE(Game().Find("DiamondRow/Value"));
    // The space goes with the diamond row: it is gone when only tokens were raised.
    EXPECT_FALSE(Game().Find("Multipliers/Space"));
    Press("TapArea");
    EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());

    NewRegionUnlockedController region(Popups());
    // The region's popup takes its data in Setup, so that call has to come before Show. It turns
    // to its multiplier with one tap, just as the patent's does.
    region.Setup(App::User().Regions()[1]);
    region.Show();
    Game().Seconds(1.5);
    Shot(Game(), "new_region.png");
    Press("TapArea");
    Shot(Game(), "new_region_multiplier.png");
    See("2.5");
    See("Coin rewards are now multiplied by");
}

// The arena tab hands in its promotion presenter; the celebration stays empty and transparent behind that presenter's
// popup until the player has closed it.
TEST_F(Rewards, APatentWaitsBehindTheLeaguePromotionOfThePresenterItIsGiven) {
    Open();
    // The switch for patent multipliers is not set here, so a single tap is enough to close the
    // celebration at the end.
    CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace().CelebratoryPatent = true;
    const pvp::LeagueBigSpriteProvider sprites;
    const pvp::LeagueLocalization names;
    pvp::LeaguePromotionPresenter promotion(Popups().Get<pvp::LeaguePromotionPopup>(), sprites, names);
    NewPatentUnlockedController patent(Popups(), &promotion);
    // The promotion has to be open before the celebration is asked for, or there would be nothing
    // to wait behind.
    promotion.GetPopUpView()->Show();
    patent.Show(pvp::Patent::SilverRaven, pvp::Patent::CopperRaven);
    // This is long enough for an unhindered entrance, as the same wait in the other cases shows,
    // so the missing title means that the celebration is waiting.
    Game().Seconds(1.5);
    ASSERT_TRUE(promotion.GetPopUpView()->IsShowing());
    EXPECT_FALSE(Game().ShowsText("SILVER RAVEN"));
    EXPECT_FALSE(Game().Find("NewPatentUnlockedPopup/TapHint"));
    promotion.GetPopUpView()->Dismiss(true);
    Game().Seconds(1.5);
    See("SILVER RAVEN");
    EXPECT_TRUE(Game().Find("NewPatentUnlockedPopup/TapHint"));
    Press("TapArea");
    EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());
}

TEST_F(Rewards, APatentThatRaisesNoMultiplierIsDismissedByTheFirstTap) {
    Open();
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.CelebratoryPatent = true;
    NewPatentUnlockedController patent(Popups());
    // Two patents in a row go through the same controller, so the second round also shows that a
    // closed popup opens again and still closes with one tap.
    for (const pvp::Patent reached : {pvp::Patent::SilverRaven, pvp::Patent::GoldenRaven}) {
        patent.Show(reached, pvp::Patent::CopperRaven);
        Game().Seconds(1.5);
        Press("TapArea");
        EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing()) << EnumName(reached);
    }
}

// The one popup serves every patent: lines that a showing without a raise hid come back for a later raise.
TEST_F(Rewards, APatentPopupShownAgainBringsBackTheLinesOfARaisedMultiplier) {
    Open();
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.PatentCurrency = config.CelebratoryPatent = true;
    NewPatentUnlockedController patent(Popups());
    patent.Show(pvp::Patent::SilverRaven, pvp::Patent::CopperRaven);
    Game().Seconds(1.5);
    // No multiplier has been fetched yet, so the row is hidden in this first showing. That is the
    // state the second showing has to undo.
    EXPECT_FALSE(Game().Find("DiamondRow/Sentence"));
    Press("TapArea");
    ASSERT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());

    // This time the raise is in hard currency alone, the reverse of the token case: the diamond
    // row and its space must come back and the token row must go.
    Game().Server().Script("metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "currencyMultiplierConfigs": [
        {"property_type": "Patent", "currency_type": "Hard", "reward": 2}]})")));
    App::CurrencyMultiplierManager().PopulateCurrencyMultiplierConfig();
    Game().Seconds(0.5);
    patent.Show(pvp::Patent::GoldenRaven, pvp::Patent::SilverRaven);
    Game().Seconds(1.5);
    Press("TapArea");
    EXPECT_TRUE(Game().Find("DiamondRow/Sentence"));
    EXPECT_TRUE(Game().Find("DiamondRow/Value"));
    EXPECT_TRUE(Game().Find("Multipliers/Space"));
    EXPECT_FALSE(Game().Find("TokenRow/Sentence"));
    Press("TapArea");
    EXPECT_FALSE(patent.GetNewPatentUnlockedPopup()->IsShowing());
}

// The celebration counts game time between its sounds and to its reward, as the win sequence around it does: while the
// game stands still, so does it.
TEST_F(Rewards, TheLevelUpCelebrationIsPacedInGameTime) {
    Open();
    const Ref<LevelUp> popup = Popups().Get<LevelUp>();
    ASSERT_TRUE(popup);
    // The popup gets its content before it is shown.
    popup->SetInfo(7, 5);
    popup->Show();
    // Two frames let the celebration get under way, so that the scale stops one that is running
    // and not one that has yet to begin.
    Game().Frames(2);
    Time::SetTimeScale(0);
    // Four seconds is more than the 2.5 that are enough further down, so a celebration paced in
    // real time would have reached its reward by now.
    Game().Seconds(4);
    EXPECT_TRUE(Game().Find("LevelUp/Stage/LevelGroup"));
    EXPECT_FALSE(Game().Find("CollectLevelUp"));
    // The scale is global, so it has to go back to 1 for the celebration to go on and for whatever
    // runs afterwards.
    Time::SetTimeScale(1);
    Game().Seconds(2.5);
    EXPECT_FALSE(Game().Find("LevelUp/Stage/LevelGroup"));
    EXPECT_TRUE(Game().Find("CollectLevelUp"));
}

TEST_F(Rewards, ALevelUpIsPresentedAtTheEndOfTheMissionAndPaidOnce) {
    Boot(Veteran);
    Connect();
    profile::Profile& user = App::User();
    const int level = user.XPLevel();
    // The reward for reaching the next level is stored with the level being left, so it is read
    // before the level changes.
    const RewardInfo& reward = user.Data().xpLevelData->GetXPLevelInfo(level).levelUpRewards;
    // With an amount of zero the balance checks below would pass without any payment.
    ASSERT_GT(reward.hardCurrency, 0);
    ASSERT_GT(reward.softCurrency, 0);
    // Leaves the player one point short of the next level, so that the mission's own points bring
    // the level up. If 100 are needed and 30 are held, 69 are added, which makes 99.
    user.ApplyReward({.xp = user.XPToNextLevel() - 1 - user.XP()});
    const int gems = user.HardCurrency();
    const std::int64_t coins = user.SoftCurrency();
    int levelUps = 0;
    // Counting starts after the points above were added, so only a level gained by the mission is
    // seen.
    user.XPLevelChanged.Subscribe([&](int, int, const RewardInfo&) { ++levelUps; });

    // The index counts from zero, so the number of missions already done is the index of the next
    // one to play.
    Play(App::User().Regions()[0].NormalLevels()[Veteran.primaryMissions]);
    Game().Wait("Briefing/Start");
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    // Throwing the event wins the mission without playing it.
    level::EventManager::ThrowEvent(level::EventType::WinMission);
    Game().Wait("LevelGroup/Counter");
    Game().Seconds(0.6);
    Game().ExpectText(std::to_string(level + 1));
    Game().Wait("CollectLevelUp");
    Game().Seconds(1);
    Game().ExpectText(std::to_string(App::UiHardCurrencyMultiplier().GetDisplayValue(reward.hardCurrency)));
    // The gems are in the balance while the popup is still open; tapping it must not add them
    // again, which the same check after the tap confirms.
    EXPECT_EQ(user.HardCurrency(), gems + reward.hardCurrency);
    // The coins that the level pays too are the player's at once; the popup shows its diamonds alone.
    EXPECT_FALSE(Game().Find("LevelUp/Diamonds/Coins"));
    // A lower bound, since the win may bring coins besides those of the level.
    EXPECT_GE(user.SoftCurrency(), coins + reward.softCurrency);
    Shot(Game(), "level_up_reward.png");
    Game().Tap("CollectLevelUp");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("CollectLevelUp"));
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(user.HardCurrency(), gems + reward.hardCurrency);
    Game().Seconds(1);
    // After another second the server has to hold the same balance as the game.
    EXPECT_EQ(ServerGems(), user.HardCurrency());

    // A fresh start must find the level and the gems as they were and must not present the
    // level-up again.
    Relaunch();
    Connect();
    Game().Seconds(1);
    EXPECT_EQ(App::User().XPLevel(), level + 1);
    EXPECT_EQ(App::User().HardCurrency(), gems + reward.hardCurrency);
    EXPECT_FALSE(Game().Find("CollectLevelUp"));
}

}  // namespace
}  // namespace karvex::economy
