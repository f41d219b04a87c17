/*
 * Checks the state behind the Premium and multiplayer subscriptions: expiries and their events,
 * purchases, repetition bonuses, product id choice, daily rewards and saves. The fixture runs an
 * application against a test game server; a purchase moves an item's expiry, which the wrapper
 * reports and the interactor passes on through OnChanged. The server's synced profile can replace
 * an expiry, so tests that relaunch connect and let time pass before judging it. Choosers, the
 * reward giver and config records are tested on hand-made data and recording fakes. Chooser tests
 * clear their shared config overrides when done.
 */
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "base/log.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_interfaces.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_manager.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/buyable_info.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/offer_views.h"
#include "game/subscriptions/state/reward_giver.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/base/zone_for_test.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::subscriptions {
namespace {

using core::TrustedClock;

// Holds what the tests of a running application share. Tests that buy or read the server's world
// call Open() first; those that need just the application's content or configuration call
// CreateApp() alone.
class Subscription : public GameTest {
protected:
    // The half second after Connect() lets the server's profile arrive. That matters to the tests
    // that follow: the profile gives the Premium item an expiry, the start of 1970 when nothing
    // was sold, so a purchase afterwards counts as a change and not as a silent first expiry.
    void Open() {
        CreateApp();
        SkipTo(Veteran);
        Connect();
        Game().Seconds(0.5);
    }

    // Turns the store's callback into a plain result by running the game until the answer is in.
    // The answer is shared with the callback, so a late one still has somewhere to write after
    // this method has returned. If none came, value() throws instead of giving a made-up result.
    // The two extra frames let the game react to the purchase before the caller asserts.
    store::BuyResult Buy(const std::string& pack) {
        const auto answer = std::make_shared<std::optional<store::BuyResult>>();
        App::Store().Buy(&Pack(pack), [answer](store::BuyResult result) { *answer = result; }, store::Currency::Iap);
        Game().RunUntil([&] { return answer->has_value(); });
        Game().Frames(2);
        return answer->value();
    }

    // Takes the short name: "PremiumMonthly" loads "packs/subscriptions/PremiumMonthly". The
    // result is dereferenced at once, so the name must be that of an existing pack of this type.
    static SubscriptionStoreItemPackData& Pack(const std::string& name) {
        return *Resources::Load<SubscriptionStoreItemPackData>("packs/subscriptions/" + name);
    }
    // Both accessors ask the application at each call. A reference kept across Relaunch() would
    // belong to the application that is gone.
    static SinglePlayerSubscriptionInteractor& Premium() { return App::SinglePlayerSubscriptionInteractor(); }
    static MultiplayerSubscriptionInteractor& Plus() { return App::MultiplayerSubscriptionInteractor(); }

    // Reads the expiry in Unix seconds straight from the server's world, not from the client's
    // copy. It takes the first player, so the world must already hold one, and the fixture's own
    // is expected to be it. Zero means that the server has sold no Premium.
    std::int64_t ServerPremiumExpiry() {
        std::int64_t expiry = 0;
        Game().Server().WithWorld(
            [&](backend::World& world) { expiry = world.players.begin()->second.info.premiumExpiry; });
        return expiry;
    }
};

TEST_F(Subscription, AFirstPurchaseMakesASubscriberAtOnceAndRefillsTheEnergyOnce) {
    Open();
    int changes = 0;
    Tracked listener;
    Premium().OnChanged.Subscribe(&listener, [&changes] { ++changes; });
    // Emptied so that the refill by the purchase can be seen; with full energy the check below
    // would pass without one.
    App::User().SetEnergy(0);
    ASSERT_FALSE(Premium().IsSubscriber());
    ASSERT_TRUE(Premium().CanSubscribe());

    ASSERT_EQ(Buy("PremiumMonthly"), store::BuyResult::Succeeded);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FALSE(Premium().CanSubscribe());
    // One purchase is one change, although it sets the expiry, the product and the perks.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Premium().GavePerks);
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy());
    // Compared in whole seconds, the unit in which the server keeps its expiry.
    EXPECT_EQ(Premium().EndsAt().ToUnixSeconds(), ServerPremiumExpiry());
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 1.0F);
    EXPECT_EQ(Premium().IapId(), "com.brisvale.karvex.monthlypremium.bundle.highest");
    // A running subscription cannot be bought again.
    EXPECT_FALSE(Pack("PremiumWeekly").CanBuyApply(1));

    // After a relaunch the player is still a subscriber, and a renewal refills nothing.
    Relaunch();
    Connect();
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 1.0F);
    App::User().SetEnergy(0);
    // Stands for a renewal: a later expiry set while the subscription is running. The perks were
    // given at the first purchase, so the emptied energy stays at 0.
    Premium().Item()->SetExpiresAt(Premium().EndsAt() + TimeSpan::FromDays(7));
    EXPECT_EQ(App::User().Energy(), 0);
}

// Three setters are told apart here. SetExpiresAt moves the expiry only forward, SetExpiresAtHard
// also moves it back but stays silent on an equal value, and OverrideExpiration reports even an
// equal one. The flag passed to the listener says whether the item is valid after the change.
TEST_F(Subscription, AnItemStoresItsFirstExpirySilentlyAndReportsEveryLaterChange) {
    Open();
    store::TemporaryItemData& item = *Premium().Item();
    item.Clear();  // as it was before the game server's profile gave it an expiry
    // Never emptied during the test, so each step below lists the whole history up to itself and
    // not just its own event.
    std::vector<bool> heard;
    Tracked listener;
    item.ExpirationChanged.Subscribe(&listener, [&](store::TemporaryItemData&, bool valid) { heard.push_back(valid); });

    const DateTime now = TrustedClock::UtcNow();
    const DateTime may = now + TimeSpan::FromDays(30), april = now + TimeSpan::FromDays(1);
    // The steps build on each other and their order matters. Day 30 is stored silently, day 1 is
    // then ignored, and day 31 adds a true. The hard setter goes back to day 1, still ahead, and
    // adds another true; yesterday adds a false, and overriding with yesterday again adds the last
    // false.
    const struct {
        const char* step;
        // A pointer to the member function lets one loop drive all three setters.
        void (store::TemporaryItemData::*set)(DateTime);
        DateTime value;
        DateTime kept;
        std::vector<bool> heard;
    } steps[] = {
        {"the first expiry", &store::TemporaryItemData::SetExpiresAt, may, may, {}},
        {"an earlier one", &store::TemporaryItemData::SetExpiresAt, april, may, {}},
        {"the same one", &store::TemporaryItemData::SetExpiresAt, may, may, {}},
        {"a later one",
         &store::TemporaryItemData::SetExpiresAt,
         may + TimeSpan::FromDays(1),
         may + TimeSpan::FromDays(1),
         {true}},
        {"an earlier one, hard", &store::TemporaryItemData::SetExpiresAtHard, april, april, {true, true}},
        {"the same one, hard", &store::TemporaryItemData::SetExpiresAtHard, april, april, {true, true}},
        {"one that has passed, hard",
         &store::TemporaryItemData::SetExpiresAtHard,
         now - TimeSpan::FromDays(1),
         now - TimeSpan::FromDays(1),
         {true, true, false}},
        {"the same one, overridden",
         &store::TemporaryItemData::OverrideExpiration,
         now - TimeSpan::FromDays(1),
         now - TimeSpan::FromDays(1),
         {true, true, false, false}},
    };
    for (const auto& step : steps) {
        (item.*step.set)(step.value);
        EXPECT_EQ(item.ExpiresAt(), step.kept) << step.step;
        EXPECT_EQ(heard, step.heard) << step.step;
    }

    // Cleared, it has never had an expiry again.
    item.Clear();
    item.SetExpiresAt(may);
    EXPECT_EQ(item.ExpiresAt(), may);
    // Still the four events of the steps above: the expiry set after Clear() was a first one again
    // and raised nothing.
    EXPECT_EQ(heard.size(), 4U);

    // Its save gives it back its expiry as a first one, without a change, and says whether it was valid.
    const core::SaveDocument document;
    const core::SaveValue saved = item.Save(document);
    EXPECT_TRUE(saved.AsObject()["WasValidOnLastSession"].AsBool());
    // Cleared before loading, so the expiry checked below can come only from the save.
    item.Clear();
    item.Load(saved, document);
    EXPECT_EQ(item.ExpiresAt(), may);
    EXPECT_TRUE(item.WasValid);
    EXPECT_EQ(heard.size(), 4U);
}

TEST_F(Subscription, DevevarIdadCarriesPremiumButActivatesItOnlyWhenPremiumHadAnExpiryBefore) {
    // A Premium item that has never had an expiry takes Devevar Idad's without running Premium's activation.
    Open();
    // Without this the profile's expiry from Open() would still be there, and the multiplayer
    // subscription would extend it instead of setting a first one.
    Premium().Item()->Clear();
    App::User().SetEnergy(0);
    Plus().SetEndsAt(TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    EXPECT_TRUE(Plus().IsSubscriber());
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_EQ(Premium().EndsAt(), Plus().EndsAt());
    // Premium is active but its perks were not given: the first expiry raises no change, and the
    // activation hangs on that change. The energy left at 0 shows the same.
    EXPECT_FALSE(Premium().GavePerks);
    EXPECT_EQ(App::User().Energy(), 0);

    // Connected, the game server's profile has given it an expiry (none, the start of 1970): Devevar Idad's extends it,
    // and that runs the activation, the energy refill once.
    Relaunch();
    Connect();
    Game().Seconds(0.5);
    ASSERT_FALSE(Plus().IsSubscriber()) << "the server's word: it never sold one";
    ASSERT_EQ(Premium().Item()->ExpiresAt(), DateTime::UnixEpoch());
    App::User().SetEnergy(0);
    // Set on the multiplayer item itself, with the setter that reports whatever the earlier value
    // was. Premium goes from 1970 to the same end, which is a later expiry and so a change that
    // gives the perks.
    Plus().Item()->OverrideExpiration(TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_EQ(Premium().EndsAt(), Plus().EndsAt());
    EXPECT_TRUE(Premium().GavePerks);
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy());
}

TEST_F(Subscription, TheWrapperAnswersFromTheActiveVariantAndReportsEachChangeOfItsItem) {
    Open();
    SinglePlayerSubscriptionWrapper& wrapper = Premium().Wrapper();
    // With a single variant the current subscription and the default one are the same object,
    // which the next check compares by address.
    ASSERT_EQ(wrapper.Subscriptions().size(), 1U);
    EXPECT_EQ(&wrapper.GetCurrentSubscription(), &wrapper.GetDefaultSubscription());
    EXPECT_EQ(wrapper.GetCurrentSubscription().Item(), Premium().Item());

    // Keeps the address of the reported item, so the checks below prove that it is the
    // interactor's own item and not an equal copy.
    std::vector<std::pair<bool, const store::TemporaryItemData*>> reported;
    int changes = 0;
    Tracked listener;
    wrapper.ExpirationChanged.Subscribe(&listener,
                                        [&](const SinglePlayerSubscriptionWrapper::ExpirationChangedData& data) {
                                            reported.emplace_back(data.IsActive, &data.TemporaryItemData);
                                        });
    Premium().OnChanged.Subscribe(&listener, [&changes] { ++changes; });

    ASSERT_EQ(Buy("PremiumMonthly"), store::BuyResult::Succeeded);
    const store::TemporaryItemData* item = Premium().Item().Get();
    // The purchase moved the expiry once, so one report is expected, with the item active.
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported.back(), std::make_pair(true, item));
    EXPECT_TRUE(wrapper.IsSubscriber());
    EXPECT_EQ(wrapper.GetEndsAt(), Premium().EndsAt());
    EXPECT_EQ(wrapper.GetIapId(), Premium().IapId());
    EXPECT_FLOAT_EQ(wrapper.GetRepetitionSoftCurrencyRewardBonus(), 1.0F);

    // The game server's earlier expiry ends it: the wrapper reports the item inactive and the interactor its change.
    Premium().SetPremiumExpiresAtHard(Premium().EndsAt() - TimeSpan::FromDays(400));
    // The hard setter accepts the earlier date. A month bought now less 400 days lies about a year
    // back, so this second report carries false.
    ASSERT_EQ(reported.size(), 2U);
    EXPECT_EQ(reported.back(), std::make_pair(false, item));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Premium().IsSubscriber());
    // The two bonuses part once the subscription has ended: the one that is paid falls to the
    // default 0.2, while the one for display keeps the 1.0 of the product last held.
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 0.2F);
    EXPECT_FLOAT_EQ(Premium().UiRepetitionSoftCurrencyRewardBonus(), 1.0F);

    // A bonus set through the interactor reaches every variant.
    Premium().SetRepetitionSoftCurrencyRewardBonus(0.6F);
    for (const ISinglePlayerSubscription* variant : wrapper.Subscriptions())
        EXPECT_FLOAT_EQ(variant->UiRepetitionSoftCurrencyRewardBonus(), 0.6F);
}

// What the client saved gives way to the server's profile. The purchase is real at first, then the
// server's copy is moved into the past and a relaunch makes the client read it again.
TEST_F(Subscription, TheServersExpiryRulesAndOnePastLeavesTheItemInactive) {
    Open();
    ASSERT_EQ(Buy("PremiumWeekly"), store::BuyResult::Succeeded);
    ASSERT_TRUE(Premium().IsSubscriber());
    // One minute before the server's own clock, so the subscription has just ended. It is written
    // before the relaunch, so the next sync brings it.
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.info.premiumExpiry = world.UnixNow() - 60; });
    Relaunch();
    Connect();
    // Time for the profile to be synced; the saved, still running expiry could answer before that.
    Game().Seconds(1);
    EXPECT_FALSE(Premium().IsSubscriber());
    EXPECT_TRUE(Premium().CanSubscribe());
    EXPECT_FALSE(Premium().IapId());
    // Not a subscriber: the default bonus, whatever was saved, and a save keeps the default.
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 0.2F);
    // Here the display bonus is the default as well, unlike in the wrapper test, where the
    // subscription ended while the game was running and the product's bonus stayed.
    EXPECT_FLOAT_EQ(Premium().UiRepetitionSoftCurrencyRewardBonus(), 0.2F);
}

TEST_F(Subscription, TheMultiplayerSubscriptionCarriesPremiumAndStaysDormantWithoutPvp) {
    Open();
    // Whether the multiplayer subscription is enabled follows the PvP arena's switch. The purchase
    // below is made without regard to its value.
    EXPECT_EQ(Plus().IsEnabled(), App::PvpManager().IsPvpArenaEnabled());
    ASSERT_EQ(Buy("PremiumPlusWeekly"), store::BuyResult::Succeeded);
    EXPECT_TRUE(Plus().IsSubscriber());
    EXPECT_TRUE(Plus().GavePerks);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_EQ(Premium().EndsAt(), Plus().EndsAt());
    // Compared by address: the lookup must give the application's own component.
    EXPECT_EQ(&Subscriptions::GetSubscriptionInteractor(SubscriptionType::PremiumPlus), &Plus());
    EXPECT_EQ(&Subscriptions::GetSubscriptionInteractor(SubscriptionType::Premium), &Premium());
    // None has no interactor, and asking for it is an error that throws rather than a null answer.
    EXPECT_THROW(Subscriptions::GetSubscriptionInteractor(SubscriptionType::None), Error);
    // Both items remember the product in one preference: Premium, carried by Devevar Idad, names its product too.
    EXPECT_TRUE(Plus().IapId().has_value());
    EXPECT_EQ(Premium().IapId(), Plus().IapId());

    // Each lookup asks the application again, so after a relaunch it answers the new application's components.
    Relaunch();
    Connect();
    EXPECT_EQ(&Subscriptions::GetSubscriptionInteractor(SubscriptionType::PremiumPlus), &Plus());
    EXPECT_EQ(&Subscriptions::GetSubscriptionInteractor(SubscriptionType::Premium), &Premium());
    EXPECT_TRUE(Subscriptions::GetSubscriptionInteractor(SubscriptionType::PremiumPlus).IsSubscriber());
    // The game server sold no Premium, and its profile, synced once connected, says so; Devevar Idad still carries it.
    Game().Seconds(1);
    // Makes sure that the server reports no Premium, so the active Premium checked next can come
    // only from the multiplayer subscription.
    ASSERT_EQ(ServerPremiumExpiry(), 0);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_EQ(Premium().EndsAt(), Plus().EndsAt());
    EXPECT_EQ(Premium().IapId(), Plus().IapId());
}

// Objects that follow the weekly-price switch: without the Premium record Premium states no weekly price, without the
// multiplayer one Devevar Idad does; a new record of the client configuration is followed at once.
TEST_F(Subscription, TheWeeklyPriceObjectsShowOnlyWhereTheirSubscriptionsSwitchMatches) {
    CreateApp();
    Connect();
    // Adds a small scene file held in memory with one child for each case. An object is meant to
    // show when its _showOnShowPrice equals the weekly-price switch of the subscription that
    // _singlePlayer picks.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(
        std::map<std::string, std::string>{{"tests/WeeklyPriceObjects.json", R"({"children": {
            "PremiumPlain": {"DisableSceneObjectBasedOnSubscriptionConfig": {"_singlePlayer": true, "_showOnShowPrice": false}},
            "PremiumWeekly": {"DisableSceneObjectBasedOnSubscriptionConfig": {"_singlePlayer": true, "_showOnShowPrice": true}},
            "PlusWeekly": {"DisableSceneObjectBasedOnSubscriptionConfig": {"_singlePlayer": false, "_showOnShowPrice": true}}}})"}}));
    const Ref<SceneObject> root = Instantiate(Resources::Load<SceneObject>("tests/WeeklyPriceObjects"));
    ASSERT_TRUE(root);
    // Reads the object's own active flag, the one that its component switches, and not whether its
    // parents are active.
    const auto shown = [&root](const char* name) {
        return root->GetTransform().Find(name)->GetSceneObject().ActiveSelf();
    };
    EXPECT_FALSE(SinglePlayerSubscriptionInteractor::ShowWeeklyPrice());
    EXPECT_TRUE(shown("PremiumPlain"));
    EXPECT_FALSE(shown("PremiumWeekly"));
    // Shown while the Premium child with the same _showOnShowPrice is hidden: with no record the
    // multiplayer switch is on and the Premium one off.
    EXPECT_TRUE(shown("PlusWeekly"));

    // The record must be in the server's world before ForceUpdate() asks for it, or the update
    // would bring the old configuration.
    Game().Server().WithWorld([](backend::World& world) {
        world.clientConfig.Set("SinglePlayerSubscriptionInteractor", JsonValue::Object({{"ShowWeeklyPrice", true}}));
    });
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return SinglePlayerSubscriptionInteractor::ShowWeeklyPrice(); }, 10));
    // One more frame lets the objects follow the switch that has just changed.
    Game().Frames(1);
    EXPECT_FALSE(shown("PremiumPlain"));
    EXPECT_TRUE(shown("PremiumWeekly"));
    // Unmoved, since the new record names the Premium interactor alone.
    EXPECT_TRUE(shown("PlusWeekly"));
}

TEST_F(Subscription, ARepetitionMissionPaysTheBonusOfTheProductBought) {
    Open();
    ASSERT_EQ(Buy("PremiumWeeklyFreeTrial"), store::BuyResult::Succeeded);  // "weeklypremium.bundle.high": 0.6
    campaign::LevelData& level = *App::User().Regions().AllLevels().front();
    // The level is the application's own data, so its type is kept here and put back at the end of
    // the test.
    const campaign::LevelType type = level.LevelType();
    // The reward is worked out from the current level, so one has to be set before the amounts are
    // read.
    App::SetCurrentLevel(&level);
    level.SetLevelType(campaign::LevelType::Repetition);
    const std::int64_t base = Premium().SoftCurrencyBaseReward();
    EXPECT_TRUE(Premium().CanApplySubscriptionReward());
    // The product is cut toward zero and not rounded: a base of 1001 at 0.6 is 600.6 and pays 600.
    // The test repeats the float arithmetic so that both sides are cut alike.
    EXPECT_EQ(Premium().SoftCurrencyReward(), static_cast<std::int64_t>(static_cast<float>(base) * 0.6F));
    const std::int64_t before = App::User().SoftCurrency();
    Premium().ApplyLevelReward();
    // The difference is the bonus alone; the mission's base reward is not paid by this call.
    EXPECT_EQ(App::User().SoftCurrency() - before, Premium().SoftCurrencyReward());
    level.SetLevelType(campaign::LevelType::Normal);
    EXPECT_FALSE(Premium().CanApplySubscriptionReward());
    // Outside a repetition mission there is no bonus, even though the subscription is still
    // running.
    EXPECT_EQ(Premium().SoftCurrencyReward(), 0);
    EXPECT_FALSE(Premium().CanSimulateSubscriptionReward());
    level.SetLevelType(type);
}

TEST_F(Subscription, TheWonScreenOfARepetitionTeasesTheBonusToOthersAndPaysItToASubscriber) {
    Open();
    campaign::LevelData& wanted = *App::User().Regions()[0].FindUniqueIdLevel("GreywaterWanted");
    // The campaign's content decides this. If the level stopped being a repetition, the panels
    // below would not be the ones under test.
    ASSERT_TRUE(wanted.IsRepetition());
    // Plays the level from its briefing to the won screen. The win is thrown as an event instead
    // of being fought for, and the five seconds after the chooser appears give the panel time to
    // finish before its amounts are read.
    const auto win = [&] {
        Play(wanted);
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        level::EventManager::ThrowEvent(level::EventType::WinMission);
        Game().Wait("WinChooser");
        Game().Seconds(5);
    };
    // Reads the number that a line displays, so the checks are on what the player sees. std::stoll
    // throws when the text does not begin with a number.
    const auto amount = [&](const std::string& line) {
        return std::stoll(Game().Find(line + "/Amount")->GetComponent<Label>()->Text());
    };
    // Asks the level that is running, so it has to be called while the won level is still loaded.
    // Its reward is part of the totals.
    const auto headshots = [] { return level::LevelController::Instance()->HeadshotsReward(); };

    // Not a subscriber: the panel with the offer, whose bonus line shows greyed what Premium would have added.
    win();
    ASSERT_TRUE(Game().Find("WinWithSubscription/Subscribe")) << "the plain panel shows";
    // The raw reward is worked out without asking whether the player subscribes, so it can serve
    // as the teaser. It has to be above zero, or the greyed line would prove nothing.
    const std::int64_t teaser = Premium().RawSoftCurrencyReward();
    ASSERT_GT(teaser, 0);
    EXPECT_EQ(amount("WinWithSubscription/BonusLine"), teaser);
    // The teased bonus is left out of the total. With 500 for the mission and 40 for headshots the
    // total is 540, whatever the greyed line says.
    EXPECT_EQ(amount("WinWithSubscription/TotalLine"), amount("WinWithSubscription/MissionLine") + headshots());
    EXPECT_NE(Game().Find("WinWithSubscription/BonusLine/Amount")->GetComponent<Label>()->GetColor(),
              Game().Find("WinWithSubscription/MissionLine/Amount")->GetComponent<Label>()->GetColor());
    // The line's caption, number and coin take the one greyed tint.
    const Color grey = Game().Find("WinWithSubscription/BonusLine/Amount")->GetComponent<Label>()->GetColor();
    EXPECT_EQ(Game().Find("WinWithSubscription/BonusLine/Name")->GetComponent<Label>()->GetColor(), grey);
    EXPECT_EQ(Game().Find("WinWithSubscription/BonusLine/Currency")->GetComponent<Image>()->GetColor(), grey);
    EXPECT_NE(Game().Find("WinWithSubscription/MissionLine/Currency")->GetComponent<Image>()->GetColor(), grey);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/won_repetition_offer.png");
    Game().Tap("WinWithSubscription/Subscribe");
    Game().Seconds(1);
    const Ref<SubscriptionPopup> offer = FindObjectOfType<SubscriptionPopup>(true);
    ASSERT_TRUE(offer && offer->IsShowing());
    EXPECT_EQ(offer->ImpressionTrigger(), "ButtonPremium");

    // Subscribing while the panel shows leaves nothing to subscribe to.
    ASSERT_EQ(Buy("PremiumMonthly"), store::BuyResult::Succeeded);
    // The panel stays as it was built, with its button still there but no longer reacting.
    EXPECT_FALSE(Game().Find("WinWithSubscription/Subscribe")->GetComponent<Button>()->Interactable());

    // A subscriber's win: the plain panel, whose bonus line counts the bonus into the total.
    win();
    // The chooser has picked the other panel, so there is no button to find.
    EXPECT_FALSE(Game().Find("WinWithSubscription/Subscribe"));
    EXPECT_EQ(amount("Win/BonusLine"), Premium().SoftCurrencyReward());
    ASSERT_GT(Premium().SoftCurrencyReward(), 0);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/won_repetition_subscriber.png");
    // Here the bonus does count: 500 for the mission, 40 for headshots and a bonus of 500 make
    // 1040.
    EXPECT_EQ(amount("Win/TotalLine"), amount("Win/MissionLine") + headshots() + Premium().SoftCurrencyReward());
}

TEST_F(Subscription, TheBonusTableHoldsItsFortySixIdsAndGivesTheDefaultToOthers) {
    CreateApp();
    const SubscriptionRepetitionSoftRewardBonusTable table;
    EXPECT_EQ(table.Size(), 46U);
    // The whole id has to match. "monthlypremium.bundle.highest.soft" gives 1.0, while the same
    // product ending in ".pvp" is not in the table and gets the default 0.2 rather than its
    // neighbour's value. For "weeklypremium.bundle.low" the default equals the listed bonus, so
    // that pair alone would not show the difference.
    const struct {
        const char* id;
        float bonus;
    } cases[] = {
        {"com.brisvale.karvex.monthlypremium.bundle.highest.soft", 1.0F},
        {"com.brisvale.karvex.yearlypremium.bundle.low.hard", 0.1F},
        {"com.quendra.karvex.kr.weeklypremium.bundle.high", 0.6F},
        {"com.brisvale.karvex.weeklypremium.bundle.low.pvp2", 0.2F},
        {"com.brisvale.karvex.yearlypremium.bundle.high.pvp", 1.0F},
        {"com.brisvale.karvex.weeklypremium.bundle.low.pvp", 0.2F},       // not in the table
        {"com.brisvale.karvex.monthlypremium.bundle.highest.pvp", 0.2F},  // nor this
        {"", 0.2F},
    };
    for (const auto& [id, bonus] : cases) EXPECT_FLOAT_EQ(table.GetSoftBonus(id), bonus) << id;
}

// The Premium packs' price test: the main id, one of an A/B test at tier 5 and one sold earlier at tier 3.
using PremiumSubscriptionIapIds = EngineTest;

TEST_F(PremiumSubscriptionIapIds, ThePriceTestPicksAListedIdByItsTierAndFallsBackToTheMainId) {
    // Three ids for one pack, each with its own tier: the main one at 4, the A/B one at 5 and the
    // earlier one at 3. The tiers differ, so a chosen id tells which tier was picked.
    const auto info = FromJsonText<store::BuyableInfo>(R"({
        "_iapId": {"_defaultId": "premium.weekly", "_subscription": true, "_expectedPriceTier": 4},
        "_abTestIds": [{"_defaultId": "premium.weekly.high", "_subscription": true, "_expectedPriceTier": 5}],
        "_legacyIds": [{"_defaultId": "premium.weekly.low", "_subscription": true, "_expectedPriceTier": 3}]})");
    const std::set<std::string> both = {"premium.weekly.high", "premium.weekly.low"};
    struct Case {
        bool enabled;
        int abTestId;
        std::set<std::string> skus;
        std::string chosen;
    };
    // With both ids listed, test 1 picks the tier 5 id, test 2 the tier 3 id, and 7 or 0 match
    // nothing and leave the main one. When a single known id is listed, even test 7 sells it. A
    // list without a known id, or a record switched off, gives the main id.
    const std::vector<Case> cases = {
        {true, 2, both, "premium.weekly.low"},
        {true, 1, both, "premium.weekly.high"},
        {true, 7, both, "premium.weekly"},
        {true, 7, {"premium.weekly.high"}, "premium.weekly.high"},
        {true, 2, {"premium.weekly.low"}, "premium.weekly.low"},
        {true, 2, {"another.pack"}, "premium.weekly"},
        {true, 0, both, "premium.weekly"},
        {false, 2, both, "premium.weekly"},
    };
    auto& factory = SubscriptionPerksRemoteConfig::DefaultFactory();
    const PremiumSubscriptionIapIdChooser chooser;
    for (const Case& row : cases) {
        // Made anew for each row, so no field carries over from the row before.
        SubscriptionPerksRemoteConfig config;
        config.Enabled = row.enabled;
        config.AbTestID = row.abTestId;
        config.SKUs = row.skus;
        factory.Override = config;
        EXPECT_EQ(chooser.FindBestFitIap(info).DefaultSku(), row.chosen)
            << "enabled " << row.enabled << ", test " << row.abTestId << ", " << row.skus.size() << " listed";
    }
    // The factory is shared by the whole process. An override left here would set the perks for
    // whichever test runs next.
    factory.Override.reset();
}

TEST_F(Subscription, TheMultiplayerExpiryIsSetExactlyAndEachChangeIsHeard) {
    Open();
    int changes = 0;
    Tracked listener;
    Plus().OnChanged.Subscribe(&listener, [&changes] { ++changes; });
    const DateTime later = TrustedClock::UtcNow() + TimeSpan::FromDays(30);
    Plus().SetEndsAt(later);
    EXPECT_EQ(Plus().EndsAt(), later);
    EXPECT_TRUE(Plus().IsSubscriber());
    // Set directly, without a purchase, the new end still runs the activation that gives the
    // perks.
    EXPECT_TRUE(Plus().GavePerks);
    // Earlier too: the end is set, not only moved forward.
    const DateTime past = TrustedClock::UtcNow() - TimeSpan::FromDays(1);
    Plus().SetEndsAt(past);
    EXPECT_EQ(Plus().EndsAt(), past);
    EXPECT_FALSE(Plus().IsSubscriber());
    // One change for the move ahead and one for the move back; nothing is reported twice.
    EXPECT_EQ(changes, 2);
}

// The analytics' "subscriber_status" follows the subscription held, checked again at each change and at each menus
// load.
TEST_F(Subscription, TheSubscriberStatusFollowsTheHeldSubscriptionAndEachInteractorIsHeardOnce) {
    Open();
    // Logs an event of its own and reads the header stamped on it. The last event of that name is
    // the one just logged, so the answer is the status at this moment.
    const auto status = [] {
        analytics::modules::Analytics::LogEvent("SubscriberStatusProbe");
        return analytics::LoggedEvents("SubscriberStatusProbe").back()["headers"]["subscriber_status"].AsString();
    };
    // Raises the menus-loaded event by hand, which stands for a menus load. The listener counts
    // are taken after this first one, so that the second can be compared with them.
    App::MenusLoaded()();
    EXPECT_EQ(status(), "none");
    const std::size_t premiumListeners = Premium().OnChanged.SubscriberCount();
    const std::size_t plusListeners = Plus().OnChanged.SubscriberCount();
    App::MenusLoaded()();
    EXPECT_EQ(Premium().OnChanged.SubscriberCount(), premiumListeners) << "a second menus load subscribes nothing";
    EXPECT_EQ(Plus().OnChanged.SubscriberCount(), plusListeners);

    ASSERT_EQ(Buy("PremiumMonthly"), store::BuyResult::Succeeded);
    EXPECT_EQ(status(), "premium");
    EXPECT_TRUE(App::SubscriptionHistoryTracker().HasEverSubscribed());
    Plus().SetEndsAt(TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    // While both run, the multiplayer subscription decides the status.
    EXPECT_EQ(status(), "premium_plus") << "both held";
    Plus().SetEndsAt(TrustedClock::UtcNow() - TimeSpan::FromDays(1));
    // Only the multiplayer subscription has ended. The Premium month bought above still runs, so
    // the status falls back to "premium" and not to "none".
    EXPECT_EQ(status(), "premium") << "the expiry is heard at once";

    // A saved false never clears the flag the running game set.
    App::SubscriptionHistoryTracker().Load(
        core::SaveObject().Set(analytics::SubscriptionHistoryTracker::SaveTag::HasEverSubscribed, false),
        core::SaveDocument());
    EXPECT_TRUE(App::SubscriptionHistoryTracker().HasEverSubscribed());
    App::SubscriptionHistoryTracker().SetHasEverSubscribed(false);
    // The flag goes one way: once true, neither a loaded false nor a direct call with false turns
    // it off.
    EXPECT_TRUE(App::SubscriptionHistoryTracker().HasEverSubscribed());
}

TEST_F(Subscription, ASubscriptionBundleIsRememberedOnlyWhenABundleWasBought) {
    Open();
    ASSERT_EQ(Buy("PremiumMonthly"), store::BuyResult::Succeeded);
    EXPECT_FALSE(Premium().GotSubscriptionBundle);
    // A running subscription cannot be bought again, so the first one is ended before the bundle
    // is bought. The hard setter is needed because the plain one ignores an earlier date.
    Premium().Item()->SetExpiresAtHard(TrustedClock::UtcNow() - TimeSpan::FromDays(1));
    ASSERT_FALSE(Premium().IsSubscriber());
    ASSERT_EQ(Buy("PremiumBundleSoft"), store::BuyResult::Succeeded);
    EXPECT_TRUE(Premium().GotSubscriptionBundle);
    // Having bought a bundle once is enough to stop the offer of another.
    EXPECT_FALSE(Premium().CanShowBundleOffer());
}

TEST_F(Subscription, TheMultiplayerChooserSellsTheIdOfItsPriceTierWithinTheList) {
    CreateApp();
    const auto info = FromJsonText<store::BuyableInfo>(R"({
        "_iapId": {"_defaultId": "plus.weekly", "_subscription": true},
        "_abTestIds": [{"_defaultId": "plus.weekly.b", "_subscription": true},
                       {"_defaultId": "plus.weekly.c", "_subscription": true}]})");
    const MultiplayerSubscriptionIapIdChooser chooser;
    auto& factory = MultiplayerSubscriptionAbTestConfig::DefaultFactory();
    // The tier is a position: 0 is the main id, 1 the first A/B id and 2 the second. Beyond the
    // list the last id is sold, so 7 gives "plus.weekly.c", and a negative tier gives the main id.
    for (const auto& [tier, chosen] : std::vector<std::pair<int, std::string>>{{0, "plus.weekly"},
                                                                               {1, "plus.weekly.b"},
                                                                               {2, "plus.weekly.c"},
                                                                               {7, "plus.weekly.c"},
                                                                               {-1, "plus.weekly"}}) {
        MultiplayerSubscriptionAbTestConfig config;
        config.PriceTier = tier;
        factory.Override = config;
        EXPECT_EQ(chooser.FindBestFitIap(info).DefaultSku(), chosen) << "tier " << tier;
    }
    factory.Override.reset();
}

TEST_F(Subscription, TheWeeklyChooserSellsTheTrialOfTheServersTierOnlyWhileItsPriceIsOn) {
    CreateApp();
    // Three ids share tier 6: one without a trial, one A/B id with a trial and an older one with a
    // trial. The expected choice shows that the trial is required and that the A/B ids go before
    // the older ones.
    const auto info = FromJsonText<store::BuyableInfo>(R"({
        "_iapId": {"_defaultId": "weekly", "_subscription": true, "_expectedPriceTier": 4},
        "_abTestIds": [{"_defaultId": "weekly.high", "_subscription": true, "_expectedPriceTier": 6},
                       {"_defaultId": "weekly.high.trial", "_subscription": true, "_expectedPriceTier": 6,
                        "_hasFreeTrial": true}],
        "_legacyIds": [{"_defaultId": "weekly.old", "_subscription": true, "_expectedPriceTier": 6,
                        "_hasFreeTrial": true}]})");
    const WeeklySubscriptionIapIdChooser chooser;
    auto& factory = AndroidSubscriptionPriceConfig::DefaultFactory();
    // Tier 6 sells the trial while the price is on. With the price off, or at tier 5, which no id
    // has, the main id is sold.
    for (const auto& [enabled, tier, chosen] : std::vector<std::tuple<bool, int, std::string>>{
             {true, 6, "weekly.high.trial"}, {false, 6, "weekly"}, {true, 5, "weekly"}}) {
        AndroidSubscriptionPriceConfig config;
        config.Enabled = enabled;
        config.WeeklyPremiumPriceTier = tier;
        factory.Override = config;
        EXPECT_EQ(chooser.FindBestFitIap(info).DefaultSku(), chosen) << enabled << " " << tier;
    }
    factory.Override.reset();
}

// The daily reward's grant goes through the handler, managers and applier that the giver was made with.
class RecordingItemHandler final : public metagame::IItemHandler {
public:
    // The answer that ReceiveSubscriptionReward gives. A test fills it before it asks the giver to
    // consume a reward.
    metagame::SubscriptionReward reward;

    void PurchaseWeapon(const metagame::ItemPurchase&, PurchaseCallback) override {}
    void EquipWeapon(const std::string&, metagame::SuccessCallback) override {}
    void UpgradeWeapon(const std::string&, const metagame::ItemPurchase&, WeaponCallback) override {}
    void ClaimWeaponUpgrade(const std::string&, const metagame::ItemPurchase&, double, WeaponCallback) override {}
    void PurchaseGear(const metagame::ItemPurchase&, metagame::SuccessCallback) override {}
    void UpgradeGear(const metagame::ItemPurchase&, GearCallback) override {}
    void ClaimGearUpgrade(const metagame::ItemPurchase&, double, GearCallback) override {}
    void EquipGear(const std::string&, metagame::SuccessCallback) override {}
    void PurchaseConsumable(const metagame::ItemPurchase&, metagame::SuccessCallback) override {}
    void ReceiveSubscriptionReward(
        std::function<void(bool success, const metagame::SubscriptionReward&)> callback) override {
        // Answered before the call returns, so a test can check the result at once without running
        // any frames.
        callback(true, reward);
    }
    void HasSubscriptionReward(std::function<void(bool, bool, const std::string&)> callback) override {
        // Reports an available reward of the type "mod", which the giver has to turn into one of
        // its packs.
        callback(true, true, "mod");
    }
    void EquipTemporaryBoost(const gear::TemporaryBoostData&, metagame::SuccessCallback) override {}
    void SpeedUpUpgradeDelivery(const store::IBuyable&, bool, std::function<void(bool, double)>) override {}
    void PurchaseSpecialBulletOffer(const metagame::ItemPurchase&, metagame::SuccessCallback) override {}
};

class RecordingGearManager final : public gear::IGearManager {
public:
    // Left empty by the tests, so no gear id from a reward can be found in it and AwardGear has
    // nothing to be called with.
    std::vector<Ref<gear::GearData>> all;
    int awarded = 0;

    const std::vector<Ref<gear::GearData>>& AllGearList() const override { return all; }
    gear::GearSet EquippedGear() const override { return {}; }
    void AwardGear(const Ref<gear::GearData>&) override { ++awarded; }
    void EquipGear(const Ref<gear::GearData>&) override {}
    void TriggerGearRatingChanged() override {}
    Ref<gear::IPattern> CurrentAppliedPatternInterface() const override { return nullptr; }
    void SetCurrentAppliedPatternInterface(const Ref<gear::IPattern>&) override {}
    Ref<gear::IDecal> CurrentAppliedDecalInterface() const override { return nullptr; }
    void SetCurrentAppliedDecalInterface(const Ref<gear::IDecal>&) override {}
    Ref<gear::PatternData> CurrentAppliedPattern() const override { return nullptr; }
    void SetCurrentAppliedPattern(const Ref<gear::PatternData>&) override {}
    Ref<gear::DecalData> CurrentAppliedDecal() const override { return nullptr; }
    void SetCurrentAppliedDecal(const Ref<gear::DecalData>&) override {}
};

class RecordingModManager final : public mods::IModManager {
public:
    std::size_t modsGiven = 0;
    bool weaponGiven = false;

    void GiveModPack(const std::vector<metagame::PlayerModInfo>& playerMods,
                     const std::optional<metagame::PlayerWeaponInfo>& playerWeapon, Ref<weapons::WeaponData>&,
                     std::vector<mods::ModItemPtr>&) override {
        modsGiven += playerMods.size();
        // Stays true once a weapon has come, even if later calls bring none; the mods are summed
        // over the calls in the same way.
        weaponGiven = weaponGiven || playerWeapon.has_value();
    }
};

class RecordingRewardApplier final : public store::IProfileRewardApplier {
public:
    // Kept outside the applier because the giver takes ownership of the applier. The test reads
    // the sums here, and the object has to outlive the giver that writes to it.
    struct Given {
        int diamonds = 0;
        std::int64_t gold = 0;
        int tokens = 0;
    };
    explicit RecordingRewardApplier(Given& given) : _given(given) {}

    void GiveDiamonds(int quantity) override { _given.diamonds += quantity; }
    void GiveGold(std::int64_t quantity) override { _given.gold += quantity; }
    void GiveBattleTokens(int quantity) override { _given.tokens += quantity; }
    void GiveWeapon(const std::string&) override {}
    void GiveGear(const std::string&) override {}
    void GiveTemporaryBoost(const metagame::TemporaryBoostDataOffers&) override {}
    void GiveSpecialBullet(const metagame::ItemAmount&) override {}

private:
    Given& _given;
};

TEST_F(Subscription, TheDailyRewardIsGrantedByItsFirstPartThroughTheGiversOwnManagersAndApplier) {
    CreateApp();
    RecordingItemHandler handler;
    RecordingGearManager gears;
    RecordingModManager mods;
    RecordingRewardApplier::Given given;
    // The three packs are null because this test looks at what is granted and not at the pack that
    // stands for it.
    MultiplayerSubscriptionRewardGiver giver(handler, gears, mods, nullptr, nullptr, nullptr,
                                             std::make_unique<RecordingRewardApplier>(given));
    // Consumes one reward and hands back the currency record passed to the callback. It also
    // checks that the callback has run by the time ConsumeReward returns, which holds because the
    // fake handler answers at once.
    const auto collect = [&giver] {
        std::optional<metagame::CurrencyReward> currency;
        bool answered = false;
        giver.ConsumeReward(
            [&](const Ref<store::StoreItemPackData>&, const std::optional<metagame::CurrencyReward>& c) {
                currency = c;
                answered = true;
            });
        EXPECT_TRUE(answered);
        return currency;
    };
    const metagame::CurrencyReward currency{.gold = 500, .gems = 30, .tokens = 4};

    // Gear comes first: a gear part, even one naming no known gear, leaves the currency part ungiven.
    handler.reward = {};
    handler.reward.gear = metagame::PlayerGearInfo{.gearId = "no-such-gear"};
    handler.reward.currency = currency;
    collect();
    EXPECT_EQ(gears.awarded, 0);
    // The 30 gems of the same reward were not given: the gear part was taken first and ended the
    // matter, though its id was unknown and nothing was awarded.
    EXPECT_EQ(given.diamonds, 0);

    // Currency: gems and tokens through the applier, never the gold; the caller still gets the whole record.
    handler.reward = {};
    handler.reward.currency = currency;
    const std::optional<metagame::CurrencyReward> answered = collect();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->gold, 500);
    EXPECT_EQ(given.diamonds, 30);
    EXPECT_EQ(given.tokens, 4);
    // The 500 gold is in the record handed to the caller but not passed to the applier, so a
    // caller must not take the record as a list of what was granted.
    EXPECT_EQ(given.gold, 0);
    EXPECT_EQ(mods.modsGiven, 0U);

    // Mods, with a weapon: through the mod manager.
    handler.reward = {};
    handler.reward.mods = {metagame::PlayerModInfo{.modId = "frenzy"}};
    handler.reward.weapon = metagame::PlayerWeaponInfo{.weaponId = "prize"};
    collect();
    EXPECT_EQ(mods.modsGiven, 1U);
    EXPECT_TRUE(mods.weaponGiven);
    // Still the 30 of the step before, as the sums are never reset: the mods brought no currency
    // with them.
    EXPECT_EQ(given.diamonds, 30);
}

// The giver keeps its packs as the mod and gear packs they are: one of another kind is reported and stands for
// nothing, rather than showing a reward that nothing filled.
TEST_F(Subscription, TheRewardGiverKeepsItsPacksByTheirKindAndLeavesOutAPackOfAnother) {
    CreateApp();
    RecordingItemHandler handler;
    RecordingGearManager gears;
    RecordingModManager mods;
    RecordingRewardApplier::Given given;
    const Ref<store::StoreItemPackData> unitBox = Resources::Load<store::StoreItemPackData>("mods/packs/UnitBox");
    const Ref<store::StoreItemPackData> treasureBox =
        Resources::Load<store::StoreItemPackData>("mods/packs/TreasureBox");
    const Ref<store::StoreItemPackData> gearBox =
        Resources::Load<store::StoreItemPackData>("packs/subscriptions/DailyGearBox");
    ASSERT_TRUE(unitBox && treasureBox && gearBox);
    std::vector<std::string> errors;
    // Has to exist before the givers are made, since a pack of the wrong kind is reported while
    // the giver is being constructed.
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    const auto told = [&errors](std::string_view text) {
        return std::ranges::count_if(errors,
                                     [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    metagame::SubscriptionReward oneMod;
    oneMod.mods = {metagame::PlayerModInfo{.modId = "frenzy"}};
    metagame::SubscriptionReward gear;
    gear.gear = metagame::PlayerGearInfo{.gearId = "vest"};

    const MultiplayerSubscriptionRewardGiver right(handler, gears, mods, unitBox, treasureBox, gearBox,
                                                   std::make_unique<RecordingRewardApplier>(given));
    // A reward of one mod is shown by the unit box, which is the fourth argument of the
    // constructor; gear is shown by the sixth.
    EXPECT_EQ(right.UpdateCurrentStoreItemPack(oneMod), unitBox);
    EXPECT_EQ(right.UpdateCurrentStoreItemPack(gear), gearBox);
    EXPECT_EQ(told("is not a"), 0);

    // The gear box and the unit box have changed places, so each of them is of the wrong kind
    // where it stands, while the treasure box in the middle is right. Hence one error of each
    // sort.
    MultiplayerSubscriptionRewardGiver swapped(handler, gears, mods, gearBox, treasureBox, unitBox,
                                               std::make_unique<RecordingRewardApplier>(given));
    EXPECT_EQ(told("is not a mod pack"), 1);
    EXPECT_EQ(told("is not a gear pack"), 1);
    EXPECT_FALSE(swapped.UpdateCurrentStoreItemPack(oneMod));
    EXPECT_FALSE(swapped.UpdateCurrentStoreItemPack(gear));
    // Starts as a real pack, so a null afterwards proves that the callback ran and passed one.
    Ref<store::StoreItemPackData> shown = unitBox;
    swapped.HasReward([&](bool, const Ref<store::StoreItemPackData>& pack) { shown = pack; });
    EXPECT_FALSE(shown) << "the type \"mod\" names no pack";
}

TEST_F(Subscription, TheMultiplayerSubscriptionMakesItsRewardGiverOnceAfterCreation) {
    Open();
    // The giver exists from the first frame: a claim before any other ask reaches the game server.
    bool answered = false;
    Plus().HasDailyRewardAvailable([&answered](bool, const Ref<store::StoreItemPackData>&) { answered = true; });
    // The answer comes from the game server and not within the call, so frames have to run until
    // it is there.
    Game().RunUntil([&] { return answered; });
    EXPECT_TRUE(answered);
}

TEST(MultiplayerSubscriptionSave, ASaveWithoutTheDailyRewardDateLoadsTheSmallestDateWestOfUtcToo) {
    // Five hours behind UTC in winter. A smallest date that was shifted between local time and UTC
    // on loading would no longer equal the one that a fresh object saves.
    const ZoneForTest zone("EST5EDT");
    const core::SaveDocument document;
    MultiplayerSubscriptionInteractor fresh;
    // Serves as the expected value, so the test does not have to spell out how the smallest date
    // is written.
    const core::SaveValue untouched = fresh.Save(document);

    MultiplayerSubscriptionInteractor loaded;
    // This save holds another field but no reward date, which is the case under test.
    loaded.Load(core::SaveObject().Set(MultiplayerSubscriptionInteractor::SaveTag::GavePerks, true), document);
    const core::SaveValue saved = loaded.Save(document);
    EXPECT_EQ(saved.AsObject()[MultiplayerSubscriptionInteractor::SaveTag::LastDailyRewardDate].AsString(),
              untouched.AsObject()[MultiplayerSubscriptionInteractor::SaveTag::LastDailyRewardDate].AsString());

    // A date that was saved comes back unchanged.
    MultiplayerSubscriptionInteractor again;
    const DateTime day(2026, 3, 14, 0, 0, 0, DateTimeKind::Utc);
    again.Load(core::SaveObject().Set(MultiplayerSubscriptionInteractor::SaveTag::LastDailyRewardDate,
                                      core::KarvexUtils::Serialize(day)),
               document);
    EXPECT_EQ(
        again.Save(document).AsObject()[MultiplayerSubscriptionInteractor::SaveTag::LastDailyRewardDate].AsString(),
        core::KarvexUtils::Serialize(day));
}

TEST(SubscriptionPerks, TheNewPerksAreOnOnlyWithTheConfigurationOnAndTheirWriterLeavesThatSwitchAlone) {
    // Both switches have to be on. The middle row asks for the new perks under a configuration
    // that is off, and they stay off.
    for (const auto& [enabled, newPerks, on] :
         std::vector<std::tuple<bool, bool, bool>>{{true, true, true}, {false, true, false}, {true, false, false}}) {
        SubscriptionPerksRemoteConfig config;
        config.Enabled = enabled;
        config.SetNewPerksEnabled(newPerks);
        EXPECT_EQ(config.NewPerksEnabled(), on) << enabled << " " << newPerks;
        // The setter must not turn the whole configuration on as a side effect.
        EXPECT_EQ(config.Enabled, enabled);
    }
    // A record the server has not sent has everything off.
    EXPECT_FALSE(SubscriptionPerksRemoteConfig().NewPerksEnabled());
    EXPECT_EQ(SubscriptionPerksRemoteConfig().AbTestID, 0);
}

TEST(PremiumPlusPopup, ARecordDiffersByItsCountsOrAChargeRateNotApproximatelyTheSame) {
    PremiumPlusPopupConfig base;
    base.FreeEnergyRefillsPerPeriod = 2;
    base.FreeEnergyRefillsCooldownInDays = 7;
    base.EnergySpeedUpChargeRate = 0.25F;
    // With nothing to compare against, a record counts as different.
    EXPECT_TRUE(base.IsDifferent(nullptr));
    EXPECT_FALSE(base.IsDifferent(&base));
    PremiumPlusPopupConfig other = base;
    other.EnergySpeedUpChargeRate = 0.25F + 1e-9F;
    EXPECT_FALSE(base.IsDifferent(&other)) << "approximately the same rate";
    other.EnergySpeedUpChargeRate = 0.26F;
    EXPECT_TRUE(base.IsDifferent(&other));
    // Starts again from the base, so that the next check rests on a single changed field.
    other = base;
    other.FreeEnergyRefillsPerPeriod = 3;
    EXPECT_TRUE(base.IsDifferent(&other));
    other = base;
    other.FreeEnergyRefillsCooldownInDays = 1;
    EXPECT_TRUE(base.IsDifferent(&other));
}

TEST(AndroidSubscriptionPrice, ARecordDiffersByItsSwitchOrItsTier) {
    const AndroidSubscriptionPriceConfig base;
    AndroidSubscriptionPriceConfig switched;
    switched.Enabled = true;
    AndroidSubscriptionPriceConfig tiered;
    tiered.WeeklyPremiumPriceTier = 5;
    // IsDifferent takes a pointer. Passing through a const reference lets the first check below
    // compare with a temporary record, which lives until the call is over.
    const auto differs = [](const auto& held, const auto& other) { return held.IsDifferent(&other); };
    EXPECT_FALSE(differs(base, AndroidSubscriptionPriceConfig{}));
    EXPECT_TRUE(differs(base, switched));
    EXPECT_TRUE(differs(base, tiered));
}

}  // namespace
}  // namespace karvex::subscriptions
