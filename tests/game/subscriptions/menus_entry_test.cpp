#include <cstdlib>
#include <optional>
#include <string>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"
#include "game/ads/local_ad_network.h"
#include "game/ads/video_bonus.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/offers/offers.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/account_hold.h"
#include "game/subscriptions/popup/daily_bonus.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;
using menus::MenusScreen;

/// What the menus show a player as they are entered.
class MenusEntry : public menus::MenusTest {
protected:
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    /// As the start-up queue offers it: the reward view asks the game server, and prepares the popup when a reward
    /// waits.
    Ref<MultiplayerSubscriptionDailyBonusPopup> OfferDailyReward() {
        auto* view = FindObjectOfType<MultiplayerSubscriptionRewardView>().Get();
        EXPECT_TRUE(view);
        if (!view) return nullptr;
        bool ready = false;
        Tracked listener;
        view->Ready().Subscribe(&listener, [&ready](home::IOnlineStartupPopup&) { ready = true; });
        view->Fetch(true);
        Game().RunUntil([&] { return ready; });
        view->CreatePopup()->Show();
        Settle();
        return Popup<MultiplayerSubscriptionDailyBonusPopup>();
    }

    /// One step of a player through the login rewards: collects the day, goes through what it gave, then closes.
    void CollectTheDayAndClose() {
        for (const char* button : {"LoginRewardsPopupView/Buttons/Collect", "CollectRewardsPopup/Continue",
                                   "CollectRewardsPopup/GetIt", "LoginRewardsPopupView/Close"}) {
            const Ref<SceneObject> found = Game().Find(button);
            if (!found || !found->ActiveInHierarchy()) continue;
            try {
                return Game().Tap(button);
            } catch (const drive::DriveError&) {
                // Still opening, or under the next one: the following round taps it.
            }
        }
    }

    void Buy(const std::string& pack) {
        bool bought = false;
        App::Store().Buy(
            Resources::Load<SubscriptionStoreItemPackData>("packs/subscriptions/" + pack).Get(),
            [&bought](store::BuyResult result) { bought = store::IsSuccess(result); }, store::Currency::Iap);
        Game().RunUntil([&] { return bought; });
    }
};

TEST_F(MenusEntry, ALapsedPremiumIsWarnedOnTheNextEntryAndOffersItsPopup) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Buy("PremiumWeekly");
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    // An entry of the menus while subscribed remembers the subscription, and warns of nothing.
    Popup<SubscriptionAccountHoldUI>()->TryShowAccountHoldPopup();
    EXPECT_FALSE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
    // The week passes on the stand-in's clock and the game's.
    Game().Clock().Advance(8 * 86400);
    Relaunch();
    // It waits for the game to have started, and opens as the menus show.
    ASSERT_TRUE(Game().RunUntil([] { return Popup<SubscriptionAccountHoldUI>()->IsShowing(); }));
    Settle();
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    // The entry of the menus has warned, and the next warning waits a day.
    ASSERT_TRUE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
    EXPECT_EQ(Preferences::GetInt(SubscriptionAccountBackOffCounter::Key), 1);
    EXPECT_FALSE(SubscriptionAccountHold().CanShowWarningPopup());
    Game().ExpectText("Your Premium subscription was cancelled");
    Shot("account_hold.png");
    Tap("SubscriptionAccountHoldUI/Right");
    Game().Seconds(2);
    EXPECT_FALSE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
}

/// At a launch, the warning of a lapsed subscription, which the menus' entry shows, and the daily login rewards, which
/// open by themselves, take turns, and neither opens over the other.
TEST_F(MenusEntry, TheAccountHoldWarningAndTheLoginRewardsShowOneAtATime) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Buy("PremiumWeekly");
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    Popup<SubscriptionAccountHoldUI>()->TryShowAccountHoldPopup();
    EXPECT_FALSE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("loginRewards", JsonValue::Object({{"enabled", true}})); });
    Game().Clock().Advance(8 * 86400);
    Relaunch();
    bool warned = false;
    bool rewardsShown = false;
    bool together = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const bool warning = Popup<SubscriptionAccountHoldUI>()->IsShowing();
        const bool rewards = achievements::LoginRewardsPopupViewController::IsShowing();
        if (warned && rewardsShown && !warning && !rewards) break;
        together = together || (warning && rewards);
        warned = warned || warning;
        rewardsShown = rewardsShown || rewards;
        // Each is read for a moment, then closed.
        if (frame % 60 == 59) {
            if (warning && !rewards) {
                Game().ExpectText("Your Premium subscription was cancelled");
                Shot("account_hold_in_turn.png");
                Popup<SubscriptionAccountHoldUI>()->Dismiss();
            }
            if (rewards && !warning) CollectTheDayAndClose();
        }
        Game().Frames(1);
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(rewardsShown);
    EXPECT_FALSE(together) << "one opened over the other";
}

/// On a return to the menus, the gift for a video comes before what the start-up queue offers, and the queue waits
/// until the offer, its video and the gift's thanks have all closed: the reward of the day never opens over them.
TEST_F(MenusEntry, TheVideoBonusItsVideoAndItsThanksTakeTheirTurnBeforeTheDailyReward) {
    Boot(Veteran, {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
        JsonValue ads = world.Content("backend/ads.json");
        ads.Set("videoBonus", JsonValue::Parse(R"({"videoShowRatio": 0, "enableProbabilisticShowVideo": false})"));
        world.backendConfig.Set("ads", ads);
    });
    // Far enough in the campaign for the video bonus.
    SkipTo({.primaryMissions = 12, .specOpsMissions = 1});
    menus::SkipMenuTutorials();
    App::ForceSaveGame();
    // The odds of the video bonus are asked for as a session starts, and the first entry of a session offers none.
    Relaunch();
    const Ref<offers::StartupBannersPopup> banners = Popup<offers::StartupBannersPopup>();
    ASSERT_TRUE(Game().RunUntil([&] { return banners->IsShowing(); }, 10)) << "the day's banner comes first";
    Settle();
    banners->Dismiss(false);
    ASSERT_TRUE(Game().RunUntil([] { return Popup<MultiplayerSubscriptionDailyBonusPopup>()->IsShowing(); }, 10));
    Settle();
    CloseTheDailyReward();
    ASSERT_TRUE(Game().RunUntil([] { return App::Offers().VideoBonus().GetGift().has_value(); }, 10));
    const int gems = App::User().HardCurrency();
    GotoMenus(MenusScreen::Home);

    bool offered = false;
    bool watched = false;
    bool thanked = false;
    bool rewardOffered = false;
    std::string together;
    for (int frame = 0; frame < 60 * 40 && !rewardOffered; ++frame) {
        // A question is asked in the first of its popups that is free.
        Ref<menus::ConfirmPopup> offer;
        for (const Ref<menus::ConfirmPopup>& question : FindObjectsOfType<menus::ConfirmPopup>()) {
            if (question->IsShowing()) offer = question;
        }
        const Ref<ads::LocalAdVideo> video = FindObjectOfType<ads::LocalAdVideo>();
        const Ref<menus::GiftConfirmationPopup> thanks = Popup<menus::GiftConfirmationPopup>();
        const bool offerShown = offer && offer->IsShowing();
        const bool videoShown = video && video->IsShowing();
        const bool thanksShown = thanks && thanks->IsShowing();
        const bool reward = Popup<MultiplayerSubscriptionDailyBonusPopup>()->IsShowing();
        if (reward && (offerShown || videoShown || thanksShown)) {
            together = offerShown ? "the offer" : videoShown ? "the video" : "the thanks";
        }
        rewardOffered = rewardOffered || reward;
        // Each is read for a moment, then answered.
        if (frame % 60 == 59 && !reward) {
            // The menus made again have banners of their own.
            if (const Ref<offers::StartupBannersPopup> banner = Popup<offers::StartupBannersPopup>();
                banner->IsShowing()) {
                banner->Dismiss(false);
            } else if (offerShown && !offered) {
                Game().ExpectText(Localization::Get("VideoBonusTitle"));
                // The gift as it is shown, ten times what is stored, as the counter and the thanks show it.
                Game().ExpectText(Localization::Format(
                    "VideoBonusMessage", localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(
                                             ads::VideoBonus::HardCurrencyGift))));
                Shot("video_bonus_in_turn.png");
                offered = true;
                offer->Confirm();
            } else if (videoShown && video->SecondsLeft() == 0) {
                watched = true;
                video->OnClose();
            } else if (thanksShown) {
                Game().ExpectText(localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(
                                      ads::VideoBonus::HardCurrencyGift)) +
                                  " diamonds");
                Shot("video_bonus_thanks.png");
                thanked = true;
                thanks->Dismiss();
            }
        }
        Game().Frames(1);
    }
    EXPECT_TRUE(offered) << "no gift for a video was offered";
    EXPECT_TRUE(watched);
    EXPECT_TRUE(thanked);
    EXPECT_TRUE(rewardOffered) << "the reward of the day never came";
    EXPECT_EQ(together, "") << "the reward of the day opened over " << together;
    EXPECT_EQ(App::User().HardCurrency(), gems + ads::VideoBonus::HardCurrencyGift);
}

TEST_F(MenusEntry, AMultiplayerSubscriberIsOfferedTheDailyRewardAndCollectsAGear) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    // The start-up queue's reward view asks the game server, and prepares the popup when a reward waits.
    auto* view = FindObjectOfType<MultiplayerSubscriptionRewardView>().Get();
    ASSERT_TRUE(view);
    bool ready = false;
    Tracked listener;
    view->Ready().Subscribe(&listener, [&ready](home::IOnlineStartupPopup&) { ready = true; });
    view->Fetch(true);
    Game().RunUntil([&] { return ready; });
    view->CreatePopup()->Show();
    Settle();
    const Ref<MultiplayerSubscriptionDailyBonusPopup> popup = Popup<MultiplayerSubscriptionDailyBonusPopup>();
    ASSERT_TRUE(popup->IsShowing());
    Game().ExpectText("reward");
    Shot("daily_bonus.png");
    const std::size_t owned = App::GearManager().OwnedGear().size();
    Tap("Collect");
    Game().Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::GearManager().OwnedGear().size(), owned + 1);
    // The gear's own thanks names it, once the gear's content is on the device; the plain thanks otherwise.
    const Ref<gear::GearGachaBuyThanks> gearThanks = Popup<gear::GearGachaBuyThanks>();
    const Ref<store::BuyThanks> plainThanks = Popup<store::BuyThanks>();
    EXPECT_TRUE(App::GearManager().IsBundleReady() ? gearThanks->IsShowing() : plainThanks->IsShowing());
    const Ref<gear::StoreGearPackData> gearPack =
        Resources::Load<gear::StoreGearPackData>("packs/subscriptions/DailyGearBox");
    ASSERT_TRUE(gearPack && gearPack->AwardedGear());
    Game().ExpectText(gearPack->AwardedGear()->Title());
    // The collection is reported for the multiplayer subscription that the popup names.
    const std::vector<JsonValue> collected = analytics::LoggedEvents("SubscriptionCollectedDailyReward");
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected.back()["parameters"]["SubscriptionType"].AsString(), "MultiplayerSubscription");
    Shot("daily_bonus_collected.png");
}

TEST_F(MenusEntry, AGearRewardOfAnUnknownGearAwardsNothingAndItsPackNoLongerNamesTheLastGear) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    MultiplayerSubscriptionInteractor& plus = App::MultiplayerSubscriptionInteractor();
    const auto collect = [this, &plus] {
        Ref<store::StoreItemPackData> given;
        bool answered = false;
        plus.CollectDailyReward(
            [&](const Ref<store::StoreItemPackData>& pack, const std::optional<metagame::CurrencyReward>&) {
                given = pack;
                answered = true;
            });
        Game().RunUntil([&] { return answered; });
        return given;
    };
    const Ref<store::StoreItemPackData> first = collect();
    const auto* gearPack = first.As<gear::StoreGearPackData>();
    ASSERT_TRUE(gearPack);
    ASSERT_TRUE(gearPack->AwardedGear());

    const std::size_t owned = App::GearManager().OwnedGear().size();
    Game().Server().Script(
        "metagame.itemHandler.receiveSubscriptionReward",
        backend::Reply::Answer(JsonValue::Parse(R"({"reward": {"gear": {"gearId": "no-such-gear"}}})")).Times(1));
    // The pack still stands for the reward, but for no gear: its thanks must not name the one given the day before.
    EXPECT_EQ(collect(), first);
    EXPECT_FALSE(gearPack->AwardedGear());
    EXPECT_EQ(App::GearManager().OwnedGear().size(), owned);
}

TEST_F(MenusEntry, ADailyRewardThatTheServerRefusesToGiveClosesThePopupAndIsNotReportedAsCollected) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    const Ref<MultiplayerSubscriptionDailyBonusPopup> popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    const std::size_t owned = App::GearManager().OwnedGear().size();
    Game().Server().Script("metagame.itemHandler.receiveSubscriptionReward",
                           backend::Reply::Refuse("KVX-SUB-004").Times(1));
    Tap("Collect");
    Game().Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::GearManager().OwnedGear().size(), owned);
    EXPECT_TRUE(analytics::LoggedEvents("SubscriptionCollectedDailyReward").empty());
}

TEST_F(MenusEntry, TheDailyRewardIsOfferedByTheStartUpQueueOnEveryEntryOfTheMenusNotOnlyTheFirst) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    // Leaving the menus empties the queue's list; the menus built again register the reward view again.
    GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return Popup<MultiplayerSubscriptionDailyBonusPopup>()->IsShowing(); }, 20));
    Game().ExpectText("reward");
}

TEST_F(MenusEntry, OnceEveryGearIsOwnedTheDailyRewardOpensAModBoxThenABoxOfSeveralThenGivesGems) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        player.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
        for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
            if (gear && !player.FindGear(gear->UniqueId())) player.GrantGear(gear->UniqueId());
        }
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return App::ModManager().IsCached(); }, 10);

    // A box of one mod opens as the mod store's does, and its mod is the player's.
    Ref<MultiplayerSubscriptionDailyBonusPopup> popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Shot("daily_bonus_mod_box.png");
    Tap("Collect");
    const Ref<mods::ModStoreBuyThanks> single = Popup<mods::ModStoreBuyThanks>();
    Game().RunUntil([&] { return single->IsShowing(); }, 5);
    EXPECT_FALSE(popup->IsShowing());
    ASSERT_EQ(App::ModManager().OwnedMods().size(), 1U);
    single->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().ExpectText(App::ModManager().OwnedMods().front()->ModInfo()->Title());
    Game().Seconds(0.5);
    Shot("daily_bonus_mod_reveal.png");
    Tap("Reveal/Content/Buttons/Elsewhere/Close");
    Game().RunUntil([&] { return !single->IsShowing(); }, 5);

    // The next day a box of several: the pack's reveal names them all, or its rifle came instead.
    Game().Clock().Advance(86400);
    popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Tap("Collect");
    const Ref<mods::ModPackStoreBuyThanks> pack = Popup<mods::ModPackStoreBuyThanks>();
    const Ref<store::BuyWeaponThanks> rifle = Popup<store::BuyWeaponThanks>();
    Game().RunUntil([&] { return pack->IsShowing() || rifle->IsShowing(); }, 5);
    if (pack->IsShowing()) {
        // A mod of a kind already owned joins its entry, so the reveal, not the collection, counts the box.
        const auto& awarded = Resources::Load<mods::StoreModPackData>("mods/packs/TreasureBox")->AwardedMods();
        EXPECT_EQ(awarded.size(), 3U);
        pack->SkipAnimation();
        Game().Wait("Reveal/Content", 5);
        for (const mods::ModItemPtr& mod : awarded) Game().ExpectText(mod->ModInfo()->Title());
        Game().Seconds(0.5);
        Shot("daily_bonus_pack_reveal.png");
        pack->Dismiss();
    } else {
        Game().ExpectText("Harrier");
        rifle->Dismiss();
    }
    Settle();

    // Then gems and tokens, with no thanks of a box.
    Game().Clock().Advance(86400);
    const int gems = App::User().HardCurrency();
    popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Tap("Collect");
    Game().Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(single->IsShowing());
    EXPECT_FALSE(pack->IsShowing());
    EXPECT_GT(App::User().HardCurrency(), gems);
}

}  // namespace
}  // namespace karvex::subscriptions
