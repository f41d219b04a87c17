/*
 * Drives the game through missions, purchases, offers and session ends, then checks the analytics
 * events this leaves in the event log: their ids, parameters, order and number. A test boots or
 * creates the app, triggers one action by playing or by a direct call, and reads the log back as
 * JSON, mostly through the fixture's Find. The log keeps growing within a test, even across a
 * relaunch, so tests whose set-up may already have logged something note a count or an index first
 * and judge what comes after it. Parameters are compared as text, numbers and nested JSON
 * included.
 */
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/culture.h"
#include "base/fields.h"
#include "base/format.h"
#include "engine/content/asset.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/economy/reward_info.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/level/controller/event_manager.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/profile/profile.h"
#include "game/pvp/rewards/weekly_competition_prize.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/order.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_items.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/special_offer_data.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::analytics {
namespace {

using Texts = std::vector<std::string>;

// Find compares the whole event id, so these are full ids with their prefix. Short ids such as
// "BuyItem" are written out where they are read.
constexpr const char* TransactionEvent = "catalog.games.karvex.EconomyTransaction";
constexpr const char* MissionStartEvent = "catalog.games.karvex.CityMissionStart";
constexpr const char* MissionCompleteEvent = "catalog.games.karvex.CityMissionComplete";
constexpr const char* LevelUpEvent = "catalog.games.karvex.PlayerLevelUp";
constexpr const char* StepEvent = "catalog.games.karvex.FtueStepCompleted";

/// Plays the game and reads what it has written to the event file.
class PlayedEvents : public GameTest {
protected:
    // Plays one mission from the menus to its results: find the level by its unique id, pass the
    // briefing, zoom, aim at the head, fire once. Callers rely on that single shot being a
    // headshot, as they expect a head_shots of 1 and a stored headshot count that rises by exactly
    // 1.
    void WinRushHour() {
        Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
        StartFromTheBriefing();
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
        Game().Aim("Accountant/Head");
        // Fire stays pressed over two frames before the release, so the game updates with the
        // button down. A press and release within one frame would give it no update in between.
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Seconds(2);
        Game().PressKey(Key::Space);
        // Returns once the results show their total. Callers read the completion event straight
        // after this, with no further wait of their own.
        Game().Wait("TotalLine");
    }

    // Counts by id alone. Use Find where a parameter value or the place in the log matters.
    static std::size_t Count(std::string_view eventId) { return LoggedEvents(eventId).size(); }

    /// The events with a parameter of that value, oldest first, and where they stand in the file.
    static std::vector<std::pair<std::size_t, JsonValue>> Find(std::string_view eventId,
                                                               std::string_view parameter = {},
                                                               std::string_view value = {}) {
        // The whole log is read again on each call, so the result is a snapshot and a caller
        // waiting for an event must call again. The index runs over all events and not just the
        // matching ones, which makes places from separate calls comparable: a start found at 4 and
        // a reward found at 9 mean that the start was written first.
        std::vector<std::pair<std::size_t, JsonValue>> found;
        const std::vector<JsonValue> events = LoggedEvents();
        for (std::size_t index = 0; index < events.size(); ++index) {
            const JsonValue& event = events[index];
            if (event["event"].AsString() != eventId) continue;
            // With no parameter given, the id alone decides and the value is ignored. With one,
            // its text must equal the value in full.
            if (!parameter.empty() && event["parameters"][parameter].AsString() != value) continue;
            found.emplace_back(index, event);
        }
        return found;
    }

    static Texts OneTimeIds() {
        Texts ids = LoggedEventIds();
        // Keeps the ids that begin with "OneTime_" in their logged order, repeats included.
        // Comparing two of these lists therefore also catches an event that was logged twice.
        std::erase_if(ids, [](const std::string& id) { return !id.starts_with("OneTime_"); });
        return ids;
    }
};

TEST_F(PlayedEvents, AFirstWinLogsItsStartCompletionAndRewardUnderOneMission) {
    Boot({.primaryMissions = 3});
    WinRushHour();

    const auto starts = Find(MissionStartEvent);
    const auto rewards = Find(TransactionEvent, "feature_name", "CityMission.Reward");
    const auto completions = Find(MissionCompleteEvent);
    // The sizes are asserted and not just expected, because the lines below index element 0 and
    // must not run on an empty list.
    ASSERT_EQ(starts.size(), 1);
    ASSERT_EQ(rewards.size(), 1);
    ASSERT_EQ(completions.size(), 1);
    // The indices are places in the whole log, so these two checks fix the order: start, then
    // reward, then completion.
    EXPECT_LT(starts[0].first, rewards[0].first);
    EXPECT_LT(rewards[0].first, completions[0].first);

    const JsonValue& reward = rewards[0].second["parameters"];
    const JsonValue& completion = completions[0].second["parameters"];
    // The completion carries the id of the reward's transaction, which is what ties the two events
    // together.
    EXPECT_EQ(completion["economy_transaction_id"].AsString(), reward["economy_transaction_id"].AsString());
    EXPECT_EQ(reward["feature_action"].AsString(), "CollectedMissionReward");
    EXPECT_EQ(reward["transaction_source"].AsString(), "CityMission");
    // Nested values are JSON written into a string, so this compares exact text: no spaces, and no
    // entry for a currency that was not gained.
    EXPECT_EQ(reward["currency_gained"].AsString(), R"({"Soft":410})");
    EXPECT_EQ(completion["mission_success"].AsString(), "WIN");
    EXPECT_EQ(completion["head_shots"].AsString(), "1");

    const std::string level = starts[0].second["parameters"]["level"].AsString();
    EXPECT_EQ(completion["level"].AsString(), level);
    // The level parameter is itself JSON text. It is parsed here to check its fields, after the
    // completion has been shown to carry the very same text as the start.
    const JsonValue mission = JsonValue::Parse(level);
    EXPECT_EQ(mission["city"].AsInt(), 1);
    EXPECT_EQ(mission["mission_type"].AsString(), "Normal");
    EXPECT_EQ(mission["mission_level"].AsInt(), 4);
    EXPECT_FALSE(mission["city_name"].AsString().empty());
    // A first win logs both the repeatable WonLevel event and its OneTime_ twin. The relaunch test
    // tells them apart by winning the same mission again.
    EXPECT_EQ(Count("WonLevel_0_N"), 1);
    EXPECT_EQ(OneTimeIds(), (Texts{"OneTime_StartLevel_0_N", "OneTime_WonLevel_0_N"}));
}

TEST_F(PlayedEvents, AMissionLeftUnfinishedIsCompletedOnceAsNotCompletedAndALostOneAsLost) {
    Boot({.primaryMissions = 3});
    // Both attempts enter the same level through this lambda, so the two start events expected at
    // the end come from its two calls.
    const auto enter = [this] {
        Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
        StartFromTheBriefing();
    };
    enter();
    MissAndLeaveThroughThePause("Accountant");
    // The completion is written some time after the player leaves, so the log is polled, with a
    // limit of 10, until exactly one is there.
    ASSERT_TRUE(Game().RunUntil([] { return Find(MissionCompleteEvent).size() == 1; }, 10));
    // Held by value, because the vector that Find returns is gone at the end of this statement.
    // Elsewhere references are taken, but into vectors that have a name.
    const JsonValue quit = Find(MissionCompleteEvent)[0].second["parameters"];
    EXPECT_EQ(quit["mission_success"].AsString(), "DID_NOT_COMPLETE");
    // One shot was fired and it missed, so both counters read 1.
    EXPECT_EQ(quit["shots_fired"].AsString(), "1");
    EXPECT_EQ(quit["missed_shots"].AsString(), "1");

    Game().Seconds(3);  // Back in the menus.
    enter();
    // The loss is forced by throwing the event that fails the mission, which avoids having to play
    // until it is lost.
    level::EventManager::ThrowEvent(level::EventType::FailMission);
    Game().Wait("LostMission/Menu");
    Game().Seconds(1);
    Game().Tap("LostMission/Menu");
    Game().Seconds(3);
    const auto completions = Find(MissionCompleteEvent);
    ASSERT_EQ(completions.size(), 2) << "the loss is reported, and leaving after it adds nothing";
    EXPECT_EQ(completions[1].second["parameters"]["mission_success"].AsString(), "LOSE");
    EXPECT_EQ(Find(MissionStartEvent).size(), 2);
}

TEST_F(PlayedEvents, OneTimeEventsDoNotRepeatAfterARelaunch) {
    Boot({.primaryMissions = 3});
    WinRushHour();
    // Taken after the first win and before the relaunch. The second win must leave this list as it
    // is, while the ordinary events go from one to two.
    const Texts first = OneTimeIds();
    ASSERT_FALSE(first.empty());

    // A lambda, so that the same count can be taken from the log before and after the relaunch.
    const auto steps = [] { return Find(StepEvent, "step_name", "FirstPrimaryMission").size(); };
    EXPECT_EQ(steps(), 1);

    Relaunch();
    WinRushHour();
    EXPECT_EQ(Find(MissionCompleteEvent).size(), 2);
    EXPECT_EQ(Count("WonLevel_0_N"), 2);
    // Equality of the whole list is the point here: one repeated OneTime_ event would make it
    // longer than the first.
    EXPECT_EQ(OneTimeIds(), first);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(Find(StepEvent, "step_name", "FirstConnection").size(), 1);
}

TEST_F(PlayedEvents, TheAccountCreationDateIsTheOneTheGameServerKeeps) {
    CreateApp();
    // A save made long before the account that it now plays on.
    const core::SaveDocument document;
    // The profile is saved, its creation date replaced by one in 2001, and loaded back. With a
    // local date so far off, the header checked at the end shows whether the date came from the
    // save or from the server.
    core::SaveObject saved = App::User().Save(document).AsObject();
    saved.Set("CreationDateTime", core::SaveUtils::SaveDateTime(DateTime(2001, 2, 3, 4, 5, 6, DateTimeKind::Utc)));
    App::User().Load(core::SaveValue(saved), document);
    ASSERT_EQ(App::User().CreationDateTime().Year(), 2001);
    // Takes a player_xp header on the newest event as the sign that the player's properties are
    // being sent. The empty check comes first, since back() on an empty vector is undefined.
    const auto sent = [] {
        const std::vector<JsonValue> events = LoggedEvents();
        return !events.empty() && events.back()["headers"].Contains("player_xp");
    };
    // The application has started, but the player's properties wait for the game server.
    Game().Frames(10);
    // Headers can only be seen on an event, so one is logged for the sake of its headers. Without
    // it, sent() would judge an event from before the frames just run.
    Analytics::ToolsAnalytics().LogEvent("Probe");
    EXPECT_FALSE(sent());
    Connect();
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            // A fresh probe on every poll, because events already in the log keep the headers they
            // were written with.
            Analytics::ToolsAnalytics().LogEvent("Probe");
            return sent();
        },
        20));

    // Rules out a match between two empty texts, which would let the next check pass without a
    // date from the server.
    ASSERT_FALSE(App::User().CreatedAt.empty());
    EXPECT_EQ(LoggedEvents().back()["headers"]["account_creation_date"].AsString(), App::User().CreatedAt);
}

TEST_F(PlayedEvents, APvpRankingPrizeReportsItsCurrenciesAsARankingReward) {
    CreateApp();
    // One player prize and one clan prize, in that order. Each Apply reports all three currencies,
    // the PvP one included although no amount is set for it here, hence two events for each id
    // below.
    for (const bool isClanReward : {false, true}) {
        pvp::PvpReward prize;
        prize.SetCoins(300);
        prize.SetDiamonds(20);
        prize.IsClanReward = isClanReward;
        prize.Apply();
    }

    for (const char* variation : {"SoftCurrencyVar", "HardCurrencyVar", "PvpCurrencyVar"}) {
        const auto reported = Find(variation);
        ASSERT_EQ(reported.size(), 2) << variation;
        for (const auto& [place, event] : reported) {
            EXPECT_EQ(event["parameters"]["Kind"].AsString(), "PvpRankingReward") << variation;
        }
    }
    // Index 1 is the clan prize, as the loop applied the player's own prize first.
    EXPECT_EQ(Find("SoftCurrencyVar")[1].second["parameters"]["Delta"].AsString(), "300");
}

TEST_F(PlayedEvents, TheSessionEndSaysWhetherTheWeaponFallsShortOfTheNextMissions) {
    CreateApp();
    SkipTo(Veteran);
    profile::Profile& user = App::User();
    campaign::RegionData& top = *user.Regions().Top();
    // A missing next level counts as false. Otherwise the level is asked about the selected
    // weapon's parameters with its upgrades applied, so the result depends on the weapon selected
    // at the time of the call.
    const auto shortOf = [&](const Ref<campaign::LevelData>& next) {
        return next && next->HasRecommendedWeaponParams(user.SelectedWeapon()->UpgradedParams());
    };
    ASSERT_TRUE(user.SelectedWeapon());
    const bool normal = shortOf(top.NormalLevels().Top());
    const bool special = shortOf(top.SpecialLevels().Top());
    // The final check uses the normal level's answer alone, so the test goes on only when the
    // special level gives the same one.
    ASSERT_EQ(normal, special) << "only missions alike tell the two readings apart";
    top.SetSelectedLevel(top.NormalLevels().Top());

    Analytics::DoPauseEvents();
    const auto ends = Find("SessionEnd");
    ASSERT_EQ(ends.size(), 1);
    // Booleans are written as the texts "True" and "False", with a capital letter.
    EXPECT_EQ(ends[0].second["parameters"]["HasUpgrades"].AsString(), normal ? "True" : "False");
}

TEST_F(PlayedEvents, TheSessionEndGivesTheWaitOfAnOrderThatIsOverdueBelowNone) {
    CreateApp();
    SkipTo(Veteran);
    profile::Profile& user = App::User();
    campaign::RegionData& top = *user.Regions().Top();
    top.SetSelectedLevel(top.NormalLevels().Top());
    // The loop below may buy several levels before one of them leaves an order, so the balance is
    // made large enough to pay for them all.
    user.SetSoftCurrency(1'000'000);
    // The loop that follows buys levels of this part until the store holds a pending order. A
    // level delivered at once leaves none and the loop goes round again, so it depends on the part
    // having a level with a delivery time.
    const Ref<weapons::UpgradablePart> part = user.SelectedWeapon()->PartsUpgrades().front();
    while (App::Store().PendingOrders().empty()) App::Store().Buy(&*part, {}, store::Currency::Soft);
    // Ready a minute and a half ago and not yet collected.
    App::Store().PendingOrders().front()->SetReadyTime(core::TrustedClock::UtcNow() - TimeSpan::FromSeconds(90));

    Analytics::DoPauseEvents();
    const auto ends = Find("SessionEnd");
    ASSERT_EQ(ends.size(), 1);
    // The wait is the ready time less the present time, in seconds: an order that was ready 90
    // seconds ago gives -90. The sign is kept and the value is not cut off at 0.
    EXPECT_EQ(ends[0].second["parameters"]["UpgradeTimer"].AsString(), "-90");
}

TEST_F(PlayedEvents, TheLastSelectedLevelIsTheOneThePlayerLastPickedByItsAssetName) {
    CreateApp();
    SkipTo(Veteran);
    campaign::RegionData& top = *App::User().Regions().Top();
    const Ref<campaign::LevelData> picked = top.NormalLevels().Top();
    ASSERT_TRUE(picked);
    top.SetSelectedLevel(picked);
    EXPECT_EQ(Analytics::GetLastSelectedLevelName(), picked->Name());
    // If the name and the id were equal, the check above would pass whichever of them was
    // returned.
    EXPECT_NE(picked->Name(), picked->UniqueId()) << "the asset's name, not the level's id";
}

TEST_F(PlayedEvents, AWeaponPurchaseLogsOneTransactionWithItsPrice) {
    CreateApp();
    SkipTo(Veteran);
    Connect();
    Game().Seconds(0.5);
    App::User().SetSoftCurrency(1'000'000);
    Ref<weapons::WeaponData> weapon;
    // Takes the first weapon that is not owned and that the store would sell for coins. The
    // balance is set before the search, so that CanBuy is asked with the coins already there.
    for (const auto& candidate : App::User().AllWeapons()) {
        if (!candidate->Owned() &&
            App::Store().CanBuy(candidate, store::Currency::Soft) == store::BuyResult::Succeeded) {
            weapon = candidate;
            break;
        }
    }
    ASSERT_TRUE(weapon);
    // Price and transaction count are both read before the purchase: the first is what the event
    // must show as spent, the second marks where the new event will stand.
    const std::int64_t price = *weapon->SoftCurrencyCost();
    const std::size_t before = Find(TransactionEvent).size();

    App::Store().Buy(weapon.Get(), {}, store::Currency::Soft);
    Game().Frames(2);
    ASSERT_TRUE(weapon->Owned());
    EXPECT_EQ(App::User().SoftCurrency(), 1'000'000 - price);

    const auto transactions = Find(TransactionEvent);
    ASSERT_EQ(transactions.size(), before + 1);
    const JsonValue& bought = transactions.back().second["parameters"];
    EXPECT_EQ(bought["feature_name"].AsString(), "Purchase.Weapon");
    EXPECT_EQ(bought["feature_action"].AsString(), "WeaponPurchase");
    EXPECT_EQ(bought["transaction_cost_type"].AsString(), "ItemPurchase");
    // Doubled braces are fmt's escape for single ones, so a price of 5000 gives {"Soft":5000}.
    EXPECT_EQ(bought["currency_spent"].AsString(), fmt::format(R"({{"Soft":{}}})", price));
    // A purchase that gains no currency leaves the key out altogether, where it might have carried
    // an empty object.
    EXPECT_FALSE(bought.Contains("currency_gained"));
    EXPECT_EQ(bought["item_received_type"].AsString(), "Weapon");
    EXPECT_EQ(bought["item_received_name"].AsString(), weapon->Name());
    EXPECT_EQ(bought["item_received_amount"].AsString(), "1");
    // The user_properties parameter is JSON text with the inventory inside it. Finding the new
    // weapon's id there shows that the properties were taken after the weapon was granted.
    EXPECT_NE(
        JsonValue::Parse(bought["user_properties"].AsString())["weapon_inventory"].AsString().find(weapon->UniqueId()),
        std::string::npos);
    EXPECT_EQ(LoggedEvents().back()["headers"]["max_weapon_tier"].AsString(), EconomyAnalytics::CalcMaxWeaponTier());
    // Guards the comparison above, which would also hold if both sides fell back to "0".
    EXPECT_NE(EconomyAnalytics::CalcMaxWeaponTier(), "0");
    const auto variations = Find("SoftCurrencyVar", "Kind", "Weapon");
    ASSERT_EQ(variations.size(), 1);
    // Spending is a negative delta: a price of 5000 is reported as -5000.
    EXPECT_EQ(variations[0].second["parameters"]["Delta"].AsString(), std::to_string(-price));
}

/// The part is granted before the purchase is reported, and its own price is then its next level's.
TEST_F(PlayedEvents, AnUpgradesTransactionSpendsThePriceThatItWasBoughtAt) {
    CreateApp();
    SkipTo(Veteran);
    Connect();
    Game().Seconds(0.5);
    App::User().SetSoftCurrency(1'000'000);
    weapons::UpgradablePart& part = *App::User().FirstWeapon().GetPartUpgrade("Silencer");
    // Read before Buy, since afterwards the same call gives the price of the next level.
    const std::int64_t price = part.SoftCurrencyCost().value();
    // With no delivery time the level is granted at once, which this part of the test needs: the
    // purchase must have moved the part on by the time it is reported.
    ASSERT_EQ(part.DeliveryTime(), TimeSpan());
    const std::size_t before = Find(TransactionEvent).size();

    App::Store().Buy(&part, {}, store::Currency::Soft);
    Game().Frames(2);
    // Makes sure that the price did change. If two levels cost the same, the currency_spent check
    // could not tell the price paid from the next one.
    ASSERT_NE(part.SoftCurrencyCost(), price);
    const auto transactions = Find(TransactionEvent);
    ASSERT_EQ(transactions.size(), before + 1);
    const JsonValue& bought = transactions.back().second["parameters"];
    EXPECT_EQ(bought["feature_action"].AsString(), "WeaponUpgrade");
    EXPECT_EQ(bought["currency_spent"].AsString(), fmt::format(R"({{"Soft":{}}})", price));
    // The level bought, and its wait, not those of the level after it.
    EXPECT_EQ(bought["upgrade_received_name"].AsString(), part.Name() + "_1");
    EXPECT_EQ(bought["total_delivery_time"].AsString(), "0");

    // A level with a wait: bought for coins it waits for its delivery, which gems then hurry; bought for gems it comes
    // at once. Each transaction names the level bought, with the wait it was sold with.
    App::User().SetHardCurrency(100'000);
    Ref<weapons::UpgradablePart> longest;
    // Picks the part with the most levels, and on a tie the earlier one, as the comparison is
    // strict. Two more levels have to be bought from it.
    for (const Ref<weapons::UpgradablePart>& other : App::User().FirstWeapon().PartsUpgrades()) {
        if (!longest || other->LevelCount() > longest->LevelCount()) longest = other;
    }
    weapons::UpgradablePart& waits = *longest;
    // One level is bought for coins and one for gems, so at least two must be left.
    ASSERT_GE(waits.LevelCount() - waits.Level(), 2);
    const int from = waits.Level();
    // The fraction is there to show the rounding: 90.2 seconds must be reported as 91, the next
    // whole second.
    waits.SetDeliveryTime(TimeSpan::FromSeconds(90.2));
    App::Store().Buy(&waits, {}, store::Currency::Soft);
    Game().Frames(2);
    // The coin purchase has to be still waiting here, or there would be no delivery for the gems
    // to hurry.
    ASSERT_TRUE(App::Store().GetPendingOrderForItem(&waits));
    ASSERT_EQ(App::Store().BuyInstantDelivery(waits), store::BuyResult::Succeeded);
    Game().Frames(2);
    // Set again for the second level, and to a different length, so that the last row of the table
    // cannot pass with the first level's wait.
    waits.SetDeliveryTime(TimeSpan::FromMinutes(1));
    App::Store().Buy(&waits, {}, store::Currency::Hard);
    Game().Frames(2);
    ASSERT_EQ(waits.Level(), from + 2);

    const auto later = Find(TransactionEvent);
    // One transaction for the Silencer and three for this part: the coin purchase, the hurried
    // delivery and the gem purchase.
    ASSERT_EQ(later.size(), before + 4);
    // The suffix is the level reached by the purchase. Starting from level 0, the rows expect _1,
    // _1 and _2: hurrying a delivery names the level already paid for and not a further one.
    const struct {
        const char* action;
        std::string upgrade;
        const char* wait;
    } table[] = {{"WeaponUpgrade", fmt::format("{}_{}", waits.Name(), from + 1), "91"},
                 {"InstantWeaponUpgrade", fmt::format("{}_{}", waits.Name(), from + 1), "91"},
                 {"WeaponUpgrade", fmt::format("{}_{}", waits.Name(), from + 2), "60"}};
    for (std::size_t i = 0; i < std::size(table); ++i) {
        // Index `before` is the Silencer's transaction, so the table starts one later. With 7
        // transactions beforehand, the Silencer is at 7 and the rows are at 8, 9 and 10.
        const JsonValue& sent = later[before + 1 + i].second["parameters"];
        EXPECT_EQ(sent["feature_action"].AsString(), table[i].action) << sent.Dump();
        EXPECT_EQ(sent["upgrade_received_name"].AsString(), table[i].upgrade) << sent.Dump();
        EXPECT_EQ(sent["total_delivery_time"].AsString(), table[i].wait) << sent.Dump();
    }
}

TEST_F(PlayedEvents, ASeenPackReportsItsPriceTierAndContents) {
    CreateApp();
    const auto& pack = *Resources::Load<store::StoreItemPackData>("packs/HardCurrencyPack4");
    // Of these three calls only this one has both a purchase id and an item. The other two lack
    // one or the other and log nothing, so a single impression is expected.
    PurchaseAnalytics::IapImpression(pack.IapId(), &pack, 2, "ShortfallPopup");
    PurchaseAnalytics::IapImpression(nullptr, &pack, 1, "Store");
    PurchaseAnalytics::IapImpression(pack.IapId(), nullptr, 1, "Store");

    const auto impressions = Find("catalog.purchases.paidcontent.ContentImpression");
    ASSERT_EQ(impressions.size(), 1);
    // A copy that can be changed, because the metadata is taken out of it before the rest is
    // compared.
    JsonValue seen = impressions[0].second["parameters"];
    // A pack without metadata of its own has that of a store card made from it, with the player's currencies.
    EXPECT_TRUE(seen["metadata"].AsString().starts_with(
        fmt::format(R"({{"offer":{{"playerCurrencies":{{"softCurrency":{},"hardCurrency":{},"pvpCurrency":{})",
                    App::User().SoftCurrency(), App::User().HardCurrency(), App::User().PVPCurrency())))
        << seen.Dump();
    // The metadata is checked by its beginning alone. With it removed, the remaining parameters
    // can be compared in full, so that an extra or a missing one fails the test.
    seen.Remove("metadata");
    EXPECT_EQ(seen.Dump(), JsonValue::Object({{"impression_kind", "POPUP"},
                                              {"location", "ShortfallPopup"},
                                              {"product_kind", "StoreItemPackData"},
                                              {"product_id", "com.brisvale.karvex.hardcurrencypack4"},
                                              {"product_name", pack.Name()},
                                              {"currency_content", R"({"Hard":260})"},
                                              {"price", "40"},
                                              {"revenue_type", "IAP"}})
                               .Dump());

    // Special bullets are listed last, by their analytics id and amount.
    const Ref<store::StoreItemPackData> bullets = CreateAsset<store::StoreItemPackData>();
    // Fills the new asset from JSON. The bullets stand before the gems in the list, yet they are
    // reported apart: the gems as currency content and the bullets among the items.
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "bulletpack", "_items": [
        {"_item": "mods/bullets/Striker", "_amount": 5}, {"_item": "items/HardCurrency", "_amount": 10}]})"),
             *bullets);
    // The hard currency pack lends its purchase id, as an impression without one is not logged.
    // The contents reported are still those of the bullet pack passed as the item.
    PurchaseAnalytics::IapImpression(pack.IapId(), bullets.Get(), 1, "Store");
    const auto both = Find("catalog.purchases.paidcontent.ContentImpression");
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[1].second["parameters"]["items"].AsString(), R"(["SpecialBullet.BulletStriker_sb_striker.5x"])");
    EXPECT_EQ(both[1].second["parameters"]["currency_content"].AsString(), R"({"Hard":10})");
}

TEST_F(PlayedEvents, ALevelUpAfterARestartIsLoggedOnce) {
    Boot(Veteran);
    // Keeps the component from before the restart, so that it can be compared with the instance
    // found afterwards.
    const Ref<Analytics> analytics = Analytics::Instance();
    App::Restart();
    WaitForBoot();
    EXPECT_TRUE(analytics && analytics == Analytics::Instance()) << "the facade's component stays across a restart";
    // Both counts are taken after the restart, so whatever the boots logged is left out. A
    // listener registered twice by the restart would then show as a rise of 2 in place of 1.
    const std::size_t levelUps = Count(LevelUpEvent);
    const std::size_t variations = Find("HardCurrencyVar", "Kind", "XpLevelUp").size();
    profile::Profile& user = App::User();
    const int level = user.XPLevel();

    // Gives exactly what is missing to the next level. With a threshold of 500 and 320 points held
    // it grants 180, which is one level and no more.
    user.ApplyReward({.xp = user.XPToNextLevel() - user.XP()});
    Game().Frames(2);
    ASSERT_EQ(user.XPLevel(), level + 1);
    const auto logged = Find(LevelUpEvent);
    ASSERT_EQ(logged.size(), levelUps + 1);
    EXPECT_EQ(logged.back().second["parameters"]["player_level"].AsString(), std::to_string(level + 1));
    EXPECT_EQ(Find("HardCurrencyVar", "Kind", "XpLevelUp").size(), variations + 1);

    // The new App sent the player's properties once it had started.
    const JsonValue headers = LoggedEvents().back()["headers"];
    // Region numbers start at 0 and the header counts cities from 1, so region 0 is reported as
    // "1".
    EXPECT_EQ(headers["current_city"].AsString(), std::to_string(user.Regions().Top()->Number() + 1));
    EXPECT_TRUE(headers.Contains("equipped_gear.rating"));
    EXPECT_EQ(headers["equipped_weapon.name"].AsString(), user.SelectedWeapon()->Name());
}

TEST_F(PlayedEvents, AReceiptCountsItsCurrenciesAndTheCompensationsOfDuplicatesFoundOrNot) {
    CreateApp({.offline = true});
    const auto receipt = FromJsonText<economy::ClaimableReceipt>(R"({
        "gold": 100, "gems": 5, "currencies": {"shards": 3},
        "weapons": [{"id": "Hornet", "compensation": {"gems": 2}}, {"id": "NoSuchRifle", "compensation": {"gold": 50}}],
        "gears": [{"id": "6ea20010"}], "temporaryBoosts": [{"id": "tiger"}]})");
    const EconomyVariation variation = EconomyVariation::FromClaimableReceipt(receipt);

    // Each entry becomes one text of type and amount, so that a single comparison covers the order
    // as well as the values.
    Texts currencies;
    for (const EconomyVariation::EconomyCurrencyVariation& entry : variation.Currencies)
        currencies.push_back(fmt::format("{} {}", entry.CurrencyType, entry.Variation));
    // The receipt's own currencies come first: Soft 100, Hard 5, Pvp 0 and shards 3. Each
    // compensation then adds three entries, zeros included: the Hornet's 2 gems give Soft 0, Hard
    // 2, Pvp 0, and the unknown rifle's 50 gold gives Soft 50, Hard 0, Pvp 0. That makes ten.
    EXPECT_EQ(currencies, (Texts{"Soft 100", "Hard 5", "Pvp 0", "shards 3", "Soft 0", "Hard 2", "Pvp 0", "Soft 50",
                                 "Hard 0", "Pvp 0"}));
    // The id that matches no weapon is dropped from the weapons, although its compensation was
    // counted above.
    ASSERT_EQ(variation.Weapons.size(), 1U);
    EXPECT_EQ(variation.Weapons[0]->UniqueId(), "Hornet");
    EXPECT_EQ(variation.Gears.size(), 1U);
}

TEST_F(PlayedEvents, StoreCardsOffersAndBulletCardsListWhatTheyHoldAsPacksDo) {
    CreateApp({.offline = true});
    const Ref<store::StoreItemPackData> pack = Resources::Load<store::StoreItemPackData>("packs/HardCurrencyPack4");
    // Reports the item under the pack's purchase id and returns the currency and item texts of the
    // newest impression. Reading back() is right because each call here adds an impression of its
    // own.
    const auto shown = [&](const store::IBuyable& item) {
        PurchaseAnalytics::IapImpression(pack->IapId(), &item, 1, "Store_Packages");
        const JsonValue parameters =
            Find("catalog.purchases.paidcontent.ContentImpression").back().second["parameters"];
        return std::pair{parameters["currency_content"].AsString(), parameters["items"].AsString()};
    };
    // A store card of gems and generic currencies: the gems first, then each currency above 0 in its order.
    const store::StoreItems crate(0, 50, 0, std::vector<std::string>{}, {}, {}, {}, {{"shards", 4}, {"tickets", 0}},
                                  std::vector<metagame::ItemAmount>{{"sb_striker", 3}});
    const store::StoreItemPackBuyable card("crate", std::nullopt, std::nullopt, 0, "", "", false, crate, 1,
                                           std::nullopt, std::nullopt, false);
    const auto [currencies, items] = shown(card);
    // The tickets have an amount of 0 and are left out, while the 50 gems appear under "Hard".
    EXPECT_EQ(currencies, R"({"Hard":50,"shards":4})");
    EXPECT_EQ(items, R"(["SpecialBullet.BulletStriker_sb_striker.3x"])");
    // A card of special bullets.
    const store::SpecialBulletsPackBuyable bullets(
        "bullets", std::nullopt,
        store::StoreItems(0, 0, 0, std::vector<std::string>{}, {}, {}, {}, {},
                          std::vector<metagame::ItemAmount>{{"sb_piercer", 10}}),
        "", "", "", "");
    EXPECT_EQ(shown(bullets).second, R"(["SpecialBullet.BulletPiercer_sb_piercer.10x"])");
    // A special offer: the gems and the generic currencies that the server's offer holds.
    store::SpecialOfferData data{.Id = "o1", .Source = store::OfferSource::StoreOffer};
    data.Contents.gems = 30;
    data.Contents.genericCurrencies = {{"tickets", 2}};
    // The offer is built over the hard currency pack, which holds 260 gems of its own. The 30
    // expected below shows that the offer's contents are reported and not the pack's.
    const store::SpecialOfferPackBuyable offer("o1", data, pack);
    EXPECT_EQ(shown(offer).first, R"({"Hard":30,"tickets":2})");
}

TEST_F(PlayedEvents, ARewardWritesItsCurrenciesGenericOnesIncludedAndThenItsThings) {
    CreateApp({.offline = true});
    store::IapReward reward;
    reward.Gold = 100;
    reward.Gems = 5;
    reward.GenericCurrencies = {{"shards", 3}};
    reward.Gears = {"6ea20010"};
    const std::size_t before = Find(TransactionEvent).size();
    PurchaseAnalytics::ItemRewarded(nullptr, &reward);
    const auto transactions = Find(TransactionEvent);
    ASSERT_EQ(transactions.size(), before + 1);
    const JsonValue& given = transactions.back().second["parameters"];
    EXPECT_EQ(given["feature_action"].AsString(), "CollectedReward");
    // One text with a fixed order: coins, gems, then the generic currencies. The gear is reported
    // apart, through the item parameters.
    EXPECT_EQ(given["currency_gained"].AsString(), R"({"Soft":100,"Hard":5,"shards":3})");
    EXPECT_EQ(given["item_received_type"].AsString(), "Gear");
}

TEST_F(PlayedEvents, ASpecialOfferSoldForMoneyIsReportedAsASpecialOfferOfItsSource) {
    CreateApp({.offline = true});
    const auto& iap = *Resources::Load<store::StoreItemPackData>("packs/HardCurrencyPack4");
    const Ref<store::SpecialOfferPackData> pack = CreateAsset<store::SpecialOfferPackData>();
    // Binding the data gives the pack the offer's id and source. The product kind checked below is
    // "SpecialOffer." followed by the name of that source.
    pack->BindSpecialOfferData(store::SpecialOfferData{.Id = "o1", .Source = store::OfferSource::PersonalOffer});
    PurchaseAnalytics::IapImpression(iap.IapId(), pack.Get(), 1, "Store");

    const auto impressions = Find("catalog.purchases.paidcontent.ContentImpression");
    ASSERT_EQ(impressions.size(), 1);
    EXPECT_EQ(impressions[0].second["parameters"]["product_kind"].AsString(), "SpecialOffer.PersonalOffer");
    // The offer's description lists its fields in their fixed order.
    const std::string metadata = impressions[0].second["parameters"]["metadata"].AsString();
    EXPECT_TRUE(metadata.starts_with(R"({"offer":{"title":"","offer_id":"o1","layout_percent":false,)")) << metadata;
    // Starting from 0 works for the first key too, as the text opens with {"offer":{ and "title"
    // is found at 10. The next key, "offer_id", is at 21, and each later one must lie further on.
    std::size_t previous = 0;
    for (const char* key : {"title", "offer_id", "layout_percent", "layout_crossed", "layout_value", "layout_few_left",
                            "layout_recently_bought", "layout_mockPrice", "layout_mockProductId", "expire_date_unix",
                            "is_world_offer", "recommendation_id"}) {
        // The key is searched for with its quotes, so that it cannot match inside a longer name.
        const std::size_t place = metadata.find('"' + std::string(key) + '"');
        ASSERT_NE(place, std::string::npos) << key << " in " << metadata;
        EXPECT_GT(place, previous) << key << " in " << metadata;
        previous = place;
    }
}

TEST_F(PlayedEvents, ASpecialOffersSupplyCachesAreOneTextWithTheRewardsTheyHold) {
    CreateApp({.offline = true});
    const auto offers = FromJsonText<std::vector<metagame::LootBoxOffer>>(R"([
        {"lootBoxID": "box-1", "amount": 2},
        {"lootBoxID": "box-2", "amount": 1, "receipts": [{"gems": 7, "weapons": [{"id": "Hornet"}]}]}])");
    // The entries are joined with nothing between them, so "2x" runs straight into the next
    // "SupplyCacheID". The first box has no receipts and gets no rewards block. In the second,
    // gold and tokens are written although they are 0.
    EXPECT_EQ(PurchaseAnalytics::LootBoxOfferToAnalytics(offers),
              "SupplyCacheID: box-1\nAmount: 2xSupplyCacheID: box-2\nAmount: 1x\nRewards: {\n"
              "  \"weapons\": [\n    {\n      \"id\": \"Hornet\"\n    }\n  ],\n"
              "  \"gems\": 7,\n  \"gold\": 0,\n  \"tokens\": 0\n}");
}

TEST_F(PlayedEvents, AWonMissionOfTheCityBeingPlayedCountsItsHeadshotsForThePerformanceReward) {
    Boot({.primaryMissions = 3});
    // Nothing below calls the calculator; it is kept in scope while the mission is won.
    const economy::HeadshotsPerformanceMetricCalculator calculator;
    // The headshots are read for region 0 below, so that has to be the region the performance
    // reward is counting for.
    ASSERT_EQ(economy::PerformanceRewardsUtils::GetNextRegionToUnlockNumber(), 0);
    economy::PerformanceRewardSaveInfo& save = economy::PerformanceRewardSaveInfoInstance();
    // Copied out before the mission, because the reference above gives the current count whenever
    // it is asked. The one headshot of the mission then makes it one higher.
    const int before = save.GetHeadshots(0);
    WinRushHour();
    EXPECT_EQ(save.GetHeadshots(0), before + 1);
}

/// A pack bought with coins is reported once it is granted, so the diamonds it holds are in the balance after.
TEST_F(PlayedEvents, APackBoughtWithCoinsReportsTheBalanceAfterItsContentsAreGranted) {
    CreateApp();
    SkipTo(Veteran);
    Connect();
    Game().Seconds(0.5);
    App::User().SetSoftCurrency(1'000);
    const Ref<store::StoreItemPackData> pack = CreateAsset<store::StoreItemPackData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "diamondpack", "_storeInfo": {"_softCurrencyCost": 300},
        "_items": [{"_item": "items/HardCurrency", "_amount": 100}]})"),
             *pack);
    // This pack is created by the test and not loaded from the resources, so it is registered
    // before the store is asked to sell it.
    App::Store().Register(*pack);
    const int hard = App::User().HardCurrency();
    const std::size_t before = LoggedEvents().size();

    App::Store().Buy(pack.Get(), {}, store::Currency::Soft);
    Game().Frames(2);

    Texts sent;
    const std::vector<JsonValue> events = LoggedEvents();
    // Starts at the number of events there were before the purchase, which is the index of the
    // first new one.
    for (std::size_t index = before; index < events.size(); ++index) {
        const std::string id = events[index]["event"].AsString();
        const JsonValue& parameters = events[index]["parameters"];
        // Keeps the purchase and the currency changes and passes over other events, so the list
        // shows how these follow one another.
        if (id == "BuyItem") {
            sent.push_back(fmt::format("{} {} {}", id, parameters["Kind"].AsString(), parameters["Price"].AsString()));
        } else if (id.ends_with("CurrencyVar")) {
            sent.push_back(fmt::format("{} {} {} {}", id, parameters["Kind"].AsString(), parameters["Delta"].AsString(),
                                       parameters["BalanceAfter"].AsString()));
        }
    }
    EXPECT_EQ(App::User().HardCurrency(), hard + 100);
    // The 300 coins leave 1000 at 700, the 100 diamonds are then added, and the purchase is
    // reported last.
    EXPECT_EQ(sent, (Texts{"SoftCurrencyVar Others -300 700", fmt::format("HardCurrencyVar Others 100 {}", hard + 100),
                           "BuyItem Others 300"}));
}

}  // namespace
}  // namespace karvex::analytics

namespace karvex::analytics {
namespace {

TEST_F(PlayedEvents, AWeaponOfferIsFollowedFromItsShowingToItsRefusalWithItsPriceAndTheDistanceToIt) {
    CreateApp();
    SkipTo(Veteran);
    Game().Seconds(0.5);
    Ref<weapons::WeaponData> weapon;
    for (const auto& candidate : App::User().AllWeapons()) {
        // The weapon must have a coin price and no gem price, so that coins are the one currency
        // the offer can be reported in.
        if (!candidate->Owned() && candidate->SoftCurrencyCost() && !candidate->HardCurrencyCost()) {
            weapon = candidate;
            break;
        }
    }
    ASSERT_TRUE(weapon);
    const std::int64_t price = *weapon->SoftCurrencyCost();
    // A quarter of the price, in whole numbers. For a price of 1000 the player has 250, is 750
    // short, and the expected share is 0.750.
    App::User().SetSoftCurrency(price / 4);
    App::User().SetNumberOfConsecutiveLosses(2);

    // This has to come before the calls below. They are given no weapon, yet their events name it,
    // so they work on the offer that was last shown.
    Analytics::LogOfferPrint(weapon.Get(), "OneTimeOffer");
    const auto shown = Find("OfferPrint");
    ASSERT_EQ(shown.size(), 1U);
    const JsonValue& parameters = shown[0].second["parameters"];
    EXPECT_EQ(parameters["Weapon"].AsString(), weapon->Name());
    EXPECT_EQ(parameters["OfferSource"].AsString(), "OneTimeOffer");
    EXPECT_EQ(parameters["TotalMoneyNeeded"].AsString(), std::to_string(price - price / 4));
    EXPECT_EQ(parameters["ConsecutiveLosses"].AsString(), "2");
    EXPECT_EQ(parameters["TotalOfferCost"].AsString(), std::to_string(price));
    EXPECT_EQ(parameters["OfferType"].AsString(), "SoftCurrency");
    EXPECT_EQ(parameters["OfferDelta"].AsString(),
              fmt::format("{:.3f}", static_cast<float>(price - price / 4) / static_cast<float>(price)));
    EXPECT_FALSE(parameters.Contains("LevelStatus"));  // outside a level

    // Each outcome of a buy press once an offer; a refusal ends the offer, and a second one logs nothing.
    Analytics::PressedBuy("OneTimeOffer", "Soft", "Completed");
    Analytics::PressedBuy("OneTimeOffer", "Soft", "Completed");
    EXPECT_EQ(Find("PressedBuy_Completed", "Weapon", weapon->Name()).size(), 1U);
    Analytics::DeclineOfferAttempt();
    Analytics::DeclineOffer(false);
    Analytics::DeclineOffer(false);
    const auto declined = Find("OfferDeclined");
    ASSERT_EQ(declined.size(), 1U);
    EXPECT_EQ(declined[0].second["parameters"]["TotalDeclines"].AsString(), "1");
    EXPECT_EQ(declined[0].second["parameters"]["Weapon"].AsString(), weapon->Name());

    // The share is written as the player's language writes numbers, as the other numbers of the events are.
    const Culture& culture = Culture::Current();
    Culture::SetCurrent(Culture::Get("de-DE"));
    Analytics::LogOfferPrint(weapon.Get(), "OneTimeOffer");
    // Put back before the checks, so that nothing later goes on writing numbers the German way.
    Culture::SetCurrent(culture);
    EXPECT_EQ(Find("OfferPrint").back().second["parameters"]["OfferDelta"].AsString(),
              ToText(static_cast<float>(price - price / 4) / static_cast<float>(price), "F3", Culture::Get("de-DE")));
    // The expected text above comes from the same formatting code, so this checks separately that
    // a decimal comma was written, as in 0,750.
    EXPECT_NE(Find("OfferPrint").back().second["parameters"]["OfferDelta"].AsString().find(','), std::string::npos);
}

TEST_F(PlayedEvents, ASubscriptionClickAndTheAcceptanceThatFollowsItNameTheProductThePlayerChose) {
    CreateApp();
    // Type and product are kept by Analytics between calls, and the log calls below take neither
    // as an argument. Both must therefore be set first.
    Analytics::SetLastSubscriptionType(Analytics::SubscriptionType::MultiplayerSubscription);
    Analytics::SetLastSubscriptionSKU("karvex.plus.monthly");
    Analytics::LogSubscriptionPrint();
    Analytics::LogSubscriptionClick();
    Analytics::LogSubscriptionAccepted();
    Analytics::LogSubscriptionDeclined();
    Texts skus;
    Texts declines;
    for (const char* event :
         {"SubscriptionPrint", "SubscriptionClick", "SubscriptionAccepted", "SubscriptionDeclined"}) {
        const auto sent = Find(event);
        ASSERT_EQ(sent.size(), 1U) << event;
        const JsonValue& parameters = sent[0].second["parameters"];
        // A dash stands for a missing product, so that the presence and the absence of the key can
        // be checked in one list.
        skus.push_back(parameters.Contains("sku_code") ? parameters["sku_code"].AsString() : "-");
        declines.push_back(parameters["TotalDeclines"].AsString());
        EXPECT_EQ(parameters["SubscriptionType"].AsString(), "MultiplayerSubscription");
    }
    EXPECT_EQ(skus, (Texts{"-", "karvex.plus.monthly", "karvex.plus.monthly", "-"}));
    // The refusal counts itself before it is written, so it shows 1, while the three events before
    // it still show 0.
    EXPECT_EQ(declines, (Texts{"0", "0", "0", "1"}));
}

/// The one routine behind the subscription events is reached by event type, the acceptance included.
TEST_F(PlayedEvents, TheSubscriptionRoutineSendsTheEventOfTheTypeItIsGiven) {
    CreateApp();
    // The number itself is pinned, so adding or moving an enum member ahead of this one makes the
    // test fail.
    EXPECT_EQ(static_cast<int>(Analytics::EventType::SubscriptionAccepted), 38);
    Analytics::SetLastSubscriptionSKU("karvex.premium");
    Analytics::LogSubscriptionEvent(Analytics::EventType::SubscriptionNextStep);
    Analytics::LogSubscriptionEvent(Analytics::EventType::SubscriptionAccepted);
    ASSERT_EQ(Find("SubscriptionNextStep").size(), 1U);
    ASSERT_EQ(Find("SubscriptionAccepted").size(), 1U);
    EXPECT_EQ(Find("SubscriptionAccepted")[0].second["parameters"]["sku_code"].AsString(), "karvex.premium");
    // A product was set above, but the next-step event leaves it out. Of the two types sent here,
    // the acceptance alone carries it.
    EXPECT_FALSE(Find("SubscriptionNextStep")[0].second["parameters"].Contains("sku_code"));
}

/// Prints and refusals count against the kind of subscription last offered, the single-player one while none is named;
/// a print counts itself, and neither carries a product.
TEST_F(PlayedEvents, SubscriptionPrintsAndRefusalsCountAgainstTheKindLastOffered) {
    CreateApp();
    // Sent before any kind has been named, so it is reported as "NotSpecified".
    Analytics::LogSubscriptionDeclined();
    Analytics::SetLastSubscriptionType(Analytics::SubscriptionType::MultiplayerSubscription);
    Analytics::LogSubscriptionPrint();
    Analytics::LogSubscriptionPrint();

    const auto declined = Find("SubscriptionDeclined");
    const auto prints = Find("SubscriptionPrint");
    ASSERT_EQ(declined.size(), 1U);
    ASSERT_EQ(prints.size(), 2U);
    const JsonValue& refusal = declined[0].second["parameters"];
    // The second print is read, as its OffersViewed of 2 shows that the stored count goes up with
    // each print and that the print includes itself.
    const JsonValue& print = prints[1].second["parameters"];
    EXPECT_EQ(refusal["SubscriptionType"].AsString(), "NotSpecified");
    EXPECT_EQ(refusal["TotalDeclines"].AsString(), "1");
    EXPECT_EQ(refusal["OffersViewed"].AsString(), "0");
    EXPECT_EQ(print["OffersViewed"].AsString(), "2");
    EXPECT_EQ(print["TotalDeclines"].AsString(), "0");
    EXPECT_FALSE(refusal.Contains("sku_code"));
    EXPECT_FALSE(print.Contains("sku_code"));
    // Each kind has its own stored counters, told apart by the prefix of the key. One refusal
    // before the kind was set and two prints after it give 1 and 0 without the prefix, and 2 and 0
    // with it; the zeros show that neither kind moved the other's counters.
    EXPECT_EQ(Preferences::GetInt("SubscriptionPopupsDeclined"), 1);
    EXPECT_EQ(Preferences::GetInt("SubscriptionPopupsViewed"), 0);
    EXPECT_EQ(Preferences::GetInt("MultiplayerSubscriptionPopupsViewed"), 2);
    EXPECT_EQ(Preferences::GetInt("MultiplayerSubscriptionPopupsDeclined"), 0);
}

/// Each daily reward of the multiplayer subscription counts itself in the stored total, and names a weekend day by its
/// name and every other day "Weekday".
TEST_F(PlayedEvents, ACollectedDailyRewardCountsItselfAndNamesTheWeekendDays) {
    CreateApp();
    Analytics::SetLastSubscriptionType(Analytics::SubscriptionType::MultiplayerSubscription);
    // The test clock starts on Wednesday 15 January 2025; then Sunday the 19th and Saturday the 25th.
    for (const double days : {0.0, 4.0, 6.0}) {
        Game().Clock().Advance(days * 86400);
        Analytics::LogSubscriptionCollectedDailyReward();
    }
    Texts weekdays;
    Texts totals;
    for (const auto& found : Find("SubscriptionCollectedDailyReward")) {
        const JsonValue& parameters = found.second["parameters"];
        weekdays.push_back(parameters["DayOfWeekRewardCollected"].AsString());
        totals.push_back(parameters["TotalRewardsCollected"].AsString());
        EXPECT_FALSE(parameters.Contains("sku_code"));
    }
    EXPECT_EQ(weekdays, (Texts{"Weekday", "Sunday", "Saturday"}));
    EXPECT_EQ(totals, (Texts{"1", "2", "3"}));
    EXPECT_EQ(Preferences::GetInt("MultiplayerSubscriptionTotalRewardsCollected"), 3);
}

/// A purchase reports what it spent before the item; a reward is reported in hard-currency terms; an item bought
/// with a server-held currency has no kind and no variation.
TEST_F(PlayedEvents, AnItemBoughtOrRewardedIsReportedWithItsKindPriceAndTheCurrencyThatMoved) {
    CreateApp();
    SkipTo(Veteran);
    Connect();
    Game().Seconds(0.5);
    App::User().SetSoftCurrency(1'000'000);
    // Two different weapons are needed, one to buy and one to report as a reward, so that their
    // events can be told apart by item.
    std::vector<Ref<weapons::WeaponData>> unowned;
    for (const auto& candidate : App::User().AllWeapons()) {
        if (!candidate->Owned() &&
            App::Store().CanBuy(candidate, store::Currency::Soft) == store::BuyResult::Succeeded) {
            unowned.push_back(candidate);
        }
    }
    ASSERT_GE(unowned.size(), 2U);
    const Ref<weapons::WeaponData> bought = unowned[0];
    const Ref<weapons::WeaponData> rewarded = unowned[1];
    const std::int64_t price = *bought->SoftCurrencyCost();
    weapons::UpgradablePart& part = *App::User().FirstWeapon().GetPartUpgrade("Silencer");
    // Level, price and the stored upgrade list are all read before anything is bought, because the
    // purchase of the part changes them.
    const int partLevel = part.Level();
    const std::int64_t partPrice = part.SoftCurrencyCost().value();
    const std::string upgradesBefore = Preferences::GetString("PPUpgrades");
    const std::size_t before = LoggedEvents().size();

    App::Store().Buy(bought.Get(), {}, store::Currency::Soft);
    App::Store().Buy(&part, {}, store::Currency::Soft);
    // The reward and the generic purchase are reported by direct calls, without going through the
    // store. Both come after the two real purchases, and this order is the one in which the events
    // are expected.
    Analytics::LogItemRewarded(*rewarded);
    Analytics::LogNonIapItemPurchased(*bought, store::Currency::Generic);
    Game().Frames(2);

    struct Sent {
        std::string id, currency, kind, price, item;
    };
    std::vector<Sent> items;
    Texts variations;
    const std::vector<JsonValue> events = LoggedEvents();
    for (std::size_t index = before; index < events.size(); ++index) {
        const std::string id = events[index]["event"].AsString();
        const JsonValue& parameters = events[index]["parameters"];
        if (id == "BuyItem" || id == "RewardItem") {
            items.push_back({id, parameters["Currency"].AsString(), parameters["Kind"].AsString(),
                             parameters["Price"].AsString(), parameters["ItemId"].AsString()});
            // The bar marks where an item event fell among the currency changes, so that the order
            // of the two can be read from one list.
            variations.push_back("|");
        } else if (id.ends_with("CurrencyVar")) {
            variations.push_back(fmt::format("{} {} {} {}", id, parameters["Kind"].AsString(),
                                             parameters["Delta"].AsString(), parameters["BalanceAfter"].AsString()));
        }
    }
    // A weapon without a gem price is reported as a reward of price 0.
    const std::int64_t hard = rewarded->HardCurrencyCost().value_or(0);
    ASSERT_EQ(items.size(), 4U);
    const std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>> expected{
        {"BuyItem", "Soft", "Weapon", std::to_string(price), bought->Name()},
        {"BuyItem", "Soft", "Upgrade", std::to_string(partPrice), part.Name()},
        {"RewardItem", "Hard", "Weapon", std::to_string(hard), rewarded->Name()},
        {"BuyItem", "Generic", "NoKind", "0", bought->Name()}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const auto& [id, currency, kind, itemPrice, item] = expected[index];
        EXPECT_EQ(items[index].id, id) << index;
        EXPECT_EQ(items[index].currency, currency) << index;
        EXPECT_EQ(items[index].kind, kind) << index;
        EXPECT_EQ(items[index].price, itemPrice) << index;
        EXPECT_EQ(items[index].item, item) << index;
    }
    // Each variation comes before its item, with the balance after the change; the generic purchase has none.
    ASSERT_EQ(variations.size(), 7U);
    EXPECT_EQ(variations[0], fmt::format("SoftCurrencyVar Weapon {} {}", -price, 1'000'000 - price));
    EXPECT_EQ(variations[1], "|");
    // The balance carries on from the first purchase. With prices of 5000 and 800 the two events
    // show 995000 and then 994200.
    EXPECT_EQ(variations[2], fmt::format("SoftCurrencyVar Upgrade {} {}", -partPrice, 1'000'000 - price - partPrice));
    EXPECT_EQ(variations[3], "|");
    EXPECT_EQ(variations[4], fmt::format("HardCurrencyVar Weapon {} {}", -hard, App::User().HardCurrency()));
    EXPECT_EQ(variations[5], "|");
    EXPECT_EQ(variations[6], "|");
    // The level reported is the one reached by the purchase, so a part bought at level 0 is logged
    // with 1.
    EXPECT_EQ(Find("BuyItem", "ItemId", part.Name())[0].second["parameters"]["UpgradeLevel"].AsString(),
              std::to_string(partLevel + 1));
    // The bought part's name and a comma are added to the end of the stored text, and what was
    // there before is kept.
    EXPECT_EQ(Preferences::GetString("PPUpgrades"), upgradesBefore + part.Name() + ",");
}

TEST_F(PlayedEvents, AModBoxMarkedNotToBeLoggedIsSilentOnlyWhenPaidInGemsOrPvpCurrency) {
    CreateApp();
    const Ref<mods::StoreModPackData> box = Resources::Load<mods::StoreModPackData>("mods/packs/TreasureBox");
    ASSERT_TRUE(box);
    // Sets just this one field of the loaded box from JSON, in place of needing a second asset
    // with the flag off.
    ReadJson(JsonValue::Object({{"_logAnalytics", false}}), *box);
    const std::size_t before = LoggedEvents().size();

    Analytics::LogNonIapItemPurchased(*box, store::Currency::Hard);
    Analytics::LogNonIapItemPurchased(*box, store::Currency::PVP);
    // The size of the whole log is compared, so this also rules out a currency change or an event
    // of some other id.
    EXPECT_EQ(LoggedEvents().size(), before);

    // Paid in coins the box is one of the others, and is reported as they are.
    Analytics::LogNonIapItemPurchased(*box, store::Currency::Soft);
    const auto bought = Find("BuyItem", "ItemId", box->Name());
    ASSERT_EQ(bought.size(), 1U);
    EXPECT_EQ(bought[0].second["parameters"]["Kind"].AsString(), "Others");
    EXPECT_EQ(bought[0].second["parameters"]["Currency"].AsString(), "Soft");
}

}  // namespace
}  // namespace karvex::analytics
