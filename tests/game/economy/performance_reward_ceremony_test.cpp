#include "backend/backend.h"
#include "backend/world.h"
#include "engine/animation/animator.h"
#include "engine/widgets/label.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/economy/performancerewards/performance_reward_controller.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/economy/performancerewards/performance_reward_offer_purchase.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_buy_confirmation.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_animator.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_metric_card.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_progress_bar_animator.h"
#include "game/economy/performancerewards/ui/performance_reward_arsenal_speech_bubble.h"
#include "game/economy/performancerewards/ui/performance_reward_presenter.h"
#include "game/economy/performancerewards/ui/performance_rewards_ui_elements.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/offers/special/special_offer_card.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "shots.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::economy {
namespace {

using menus::MenusScreen;
using menus::TutorialPopups;

/// The bubble over the buy area, as the player sees it or not.
bool Showing(const PerformanceRewardArsenalSpeechBubble& bubble) {
    return bubble.GetTransform().Find("Bubble")->GetSceneObject().ActiveInHierarchy();
}

/// The sticker on the offered rifle's entry.
bool StickerShown(const PerformanceRewardArsenalSpeechBubble& bubble) {
    return bubble.GetTransform().Find("Sticker")->GetSceneObject().ActiveSelf();
}

using PerformanceRewardOffersInTheMenus = menus::MenusTest;

/// Each change of the server's configuration initialises the offers again, once the menus' own popups are closed.
TEST_F(PerformanceRewardOffersInTheMenus,
       EachChangeOfTheServersConfigurationInitialisesTheOffersOnceTheMenusPopupsAreClosed) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    App::User().SpecialFinished = &App::User().Regions()[0].SpecialLevels()[0];
    GotoMenus(MenusScreen::Home);
    Game().Wait("SpecOpsPresentation/Continue");
    ASSERT_TRUE(TutorialPopups::Instance()->IsShowingPopup());
    Game().Server().ForgetRequests();
    const auto listSyncs = [this] {
        return Game().Server().Requests("performanceRewardHandler.syncPlayerOfferList").size();
    };

    App::BackendRemoteConfig().ConfigUpdated();
    Game().Frames(1);
    App::BackendRemoteConfig().ConfigUpdated();
    Game().Seconds(1);
    EXPECT_EQ(listSyncs(), 0U) << "nothing while the presentation shows";

    Settle();
    Tap("SpecOpsPresentation/Continue");
    ASSERT_TRUE(Game().RunUntil([] { return !TutorialPopups::Instance()->IsShowingPopup(); }, 6));
    Game().Seconds(1);
    EXPECT_EQ(listSyncs(), 2U) << "one initialisation for each change";
}

/// A player who has just finished the first city: its unlock of the next one is announced on the missions screen.
class PerformanceRewardCeremony : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot({.region = 1});
        menus::SkipMenuTutorials();
        GiveDiamonds(500);
    }

    void GiveDiamonds(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([gems](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    static PerformanceRewardController& Controller() {
        return *Shell().GetSceneObject().GetComponentInChildren<PerformanceRewardController>();
    }
    static PerformanceRewardPresenter& Presenter() {
        return *Shell().GetSceneObject().GetComponentInChildren<PerformanceRewardPresenter>();
    }
    /// The prize of a purchase, in the collect-rewards popup.
    static bool PrizeShowing() { return Presenter().UiElements().CollectRewardsPlayer().IsShowingPopup(); }
    static Ref<PerformanceRewardCeremonial> Ceremony() {
        return Presenter().UiElements().HasCeremonial() ? Presenter().UiElements().Ceremonial() : nullptr;
    }

    /// Announces the next city, and taps through the announcement and the boss's two dialogs.
    void UnlockTheNextCity() {
        campaign::RegionData& portSorrel = App::User().Regions()[1];
        App::User().Regions().RegionUnlocked(portSorrel);
        Open(MenusScreen::Missions);
        // The announcement, and whatever else the missions screen has to say first.
        for (int dialogs = 0; dialogs < 4 && !Game().ShowsText("Greywater is yours"); ++dialogs) {
            Tap("Ok");
            Game().Seconds(1);
        }
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }
};

TEST_F(PerformanceRewardCeremony, PlaysTheBossTheCardsAndTheOfferAndBuyingItGivesTheRifleAndThenTheDiamonds) {
    UnlockTheNextCity();
    ASSERT_TRUE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);
    Game().ExpectText("Greywater is yours");
    Shot(Game(), "pr_boss1.png");
    Tap("Ok");
    Game().ExpectText("Look at your numbers");
    Tap("Ok");
    Game().Seconds(2.4);
    ASSERT_TRUE(Ceremony());
    Game().ExpectText("CITY CLEARED");
    Shot(Game(), "pr_cards1.png");

    const auto* cards = Ceremony()->GetComponent<PerformanceRewardCeremonialAnimator>()->MetricCards();
    ASSERT_TRUE(cards);
    // Primary missions and spec ops of the city; no headshots were counted in this run.
    ASSERT_EQ(cards->size(), 2U);
    const PerformanceRewardProgressBarAnimator& bar =
        *Ceremony()->GetComponentInChildren<PerformanceRewardProgressBarAnimator>();
    EXPECT_FLOAT_EQ(bar.CurrentMax(), 0.5F);
    Game().Seconds(2.5);
    Shot(Game(), "pr_cards2.png");
    EXPECT_FLOAT_EQ(bar.CurrentMin(), 0.5F);
    EXPECT_FLOAT_EQ(bar.CurrentMax(), 1);
    const campaign::RegionData& city = App::User().Regions()[0];
    EXPECT_EQ((*cards)[0]->MetricCard().ValueField()->Text(),
              std::to_string(city.NormalLevels().Count()) + " / " + std::to_string(city.NormalLevels().Count()));
    // The grid opened with the ceremony; the counted card's frame snapped on and its sparks flew.
    const Ref<Animator> grid = Ceremony()->GetTransform().Find("Grid")->GetSceneObject().GetComponent<Animator>();
    ASSERT_TRUE(grid);
    const auto gridIsOpen = [&grid] {
        return grid->CurrentState().IsName("Shown") || grid->CurrentState().IsName("Effect");
    };
    EXPECT_TRUE(gridIsOpen()) << grid->CurrentState().name;
    const PerformanceRewardMetricCard& counted = (*cards)[0]->MetricCard();
    ASSERT_TRUE(counted.Frame() && counted.Particles());
    EXPECT_TRUE(counted.Frame()->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(counted.Frame()->CurrentState().IsName("Glow")) << counted.Frame()->CurrentState().name;
    EXPECT_TRUE(counted.Particles()->ActiveSelf());

    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 15));
    Game().Seconds(0.5);
    EXPECT_NEAR(bar.TextureOffset(), 0, 0.001);
    Shot(Game(), "pr_offer.png");
    EXPECT_TRUE(gridIsOpen()) << grid->CurrentState().name;
    EXPECT_FALSE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);
    EXPECT_TRUE(Presenter().IsTopBarRaised());
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->WeaponData->UniqueId(), "Peregrine");
    EXPECT_TRUE(Ceremony()->OfferFakePopup()->GetComponentInChildren<offers::TimerCountdown>()->IsRunning());
    // The ceremony's overlay covers the offer popup too.
    EXPECT_TRUE(Ceremony()->OfferFakePopup()->BlockMetagameOperationUi());
    const int price = offer->WeaponData->HardCurrencyCost().value();
    const int reward = offer->RewardHardCurrency();

    int beforeGrant = -1;
    int afterGrant = -1;
    Presenter().UiElements().CollectRewardsPlayer().OnDoneDisplayingRewards.Subscribe(
        [&] { beforeGrant = App::User().HardCurrency(); });
    Presenter().FinishedRewarding.Subscribe([&] { afterGrant = App::User().HardCurrency(); });
    Tap("OfferPopup/Buttons/Buy");
    Shot(Game(), "pr_confirm.png");
    Game().ExpectText("BUY THIS RIFLE?");
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_TRUE(offer->WeaponData->Owned());
    EXPECT_TRUE(offer->WasPurchased);
    EXPECT_EQ(Shell().CurrentScreenType(), MenusScreen::Arsenal);
    EXPECT_FALSE(Presenter().IsTopBarRaised());
    Shot(Game(), "pr_prize.png");
    EXPECT_FALSE(analytics::LoggedEvents("PerformanceRewardBuyOffer").empty());

    // The rifle, then the diamonds; they are added once both have been shown. The new rifle's experience may bring a
    // rank and its own diamonds meanwhile.
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    for (int steps = 0; steps < 4 && PrizeShowing(); ++steps) {
        Tap(Game().Find("CollectRewardsPopup/GetIt") && Game().Find("CollectRewardsPopup/GetIt")->ActiveInHierarchy()
                ? "CollectRewardsPopup/GetIt"
                : "CollectRewardsPopup/Continue");
    }
    Game().Seconds(1);
    EXPECT_FALSE(PrizeShowing());
    EXPECT_EQ(afterGrant, beforeGrant + reward);
    EXPECT_EQ(ServerGems(), 500 - price + reward);
}

// Over the ceremony lies the blocker of operations that need the server: offline, a tap on it tries to reconnect in
// front of the player, and the reconnection is told when it comes.
TEST_F(PerformanceRewardCeremony, OfflineATapOnItTriesToReconnectInFrontOfThePlayer) {
    UnlockTheNextCity();
    Tap("Ok");
    Tap("Ok");
    Game().Seconds(2.4);
    ASSERT_TRUE(Ceremony());
    const Ref<Transform> group = Ceremony()->GetTransform().Find("Content/Blocker/DisconnectedGroup");
    ASSERT_TRUE(group);
    const Ref<SceneObject> offline(&group->GetSceneObject());
    EXPECT_FALSE(offline->ActiveInHierarchy()) << "connected, nothing but the blocker itself";
    Game().Server().SetReachable(false);
    Game().Server().DropConnections();
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 20));
    Game().Frames(2);
    ASSERT_TRUE(offline->ActiveInHierarchy());

    Tap("Blocker/DisconnectedGroup");
    Game().Seconds(0.5);
    Game().ExpectText("Reconnecting");
    Shot(Game(), "pr_offline_reconnecting.png");
    Game().Server().SetReachable(true);
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 30));
    Game().Frames(2);
    Game().ExpectText("Connected");
    EXPECT_FALSE(offline->ActiveInHierarchy());
}

TEST_F(PerformanceRewardCeremony, EarnedJustBeforeTheGameClosedIsPlayedAtTheNextLaunchWithItsOfferAndFigures) {
    // Four headshots in the city's missions, then its unlock; the game closes during the boss's first dialog.
    PerformanceRewardController::SaveInfo().AddHeadshots(0, 4);
    UnlockTheNextCity();
    Game().ExpectText("Greywater is yours");
    Relaunch();

    ASSERT_TRUE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);
    EXPECT_EQ(PerformanceRewardController::SaveInfo().GetHeadshots(0), 4);
    Open(MenusScreen::Missions);
    // The launch's own banner first; the presentation waits for it.
    for (int popups = 0; popups < 4 && !Game().ShowsText("Greywater is yours"); ++popups) {
        const Ref<SceneObject> banner = Game().Find("StartupBannersPopup");
        if (banner && banner->ActiveInHierarchy()) Back();
        Game().Seconds(1);
    }
    Game().ExpectText("Greywater is yours");
    Tap("Ok");
    Game().ExpectText("Look at your numbers");
    Tap("Ok");
    Game().Seconds(2.4);
    ASSERT_TRUE(Ceremony());
    // The primary missions, the spec ops and the headshots counted before the game closed.
    const auto* cards = Ceremony()->GetComponent<PerformanceRewardCeremonialAnimator>()->MetricCards();
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->size(), 3U);
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->WeaponData->UniqueId(), "Peregrine");
    EXPECT_FALSE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);

    // Played once: the next launch has nothing left to play.
    Relaunch();
    EXPECT_FALSE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);
}

/// Plays the dialogs and lets the ceremony run until its offer popup shows. The rifle that the first city's ceremony
/// offers is on the weapons' sale, alone, which the server has accepted.
class PerformanceRewardOfferShown : public PerformanceRewardCeremony {
protected:
    static constexpr std::string_view OfferedRifle = "Peregrine";

    void SetUp() override {
        Boot({.region = 1});
        menus::SkipMenuTutorials();
        PutOnTheWeaponsSale(OfferedRifle);
        GiveDiamonds(500);
    }

    void TearDown() override { offers::WeaponSale::OneTimeOffersConfig::DefaultFactory().Override.reset(); }

    /// Draws a new weapons' sale of that weapon alone and waits until the server has accepted it. The sale leaves out
    /// what the player could already pay, so this comes before the diamonds that buy it.
    void PutOnTheWeaponsSale(std::string_view weaponId) {
        offers::WeaponSale::OneTimeOffersConfig config = offers::WeaponSale::OneTimeOffersConfig::Get();
        config.Enabled = true;
        config.OnlyBetterWeapons = false;
        config.WeaponsSalesPercent = 1;
        config.MaxSales = 1;
        config.Ignored.clear();
        Ref<weapons::WeaponData> weapon;
        for (const Ref<weapons::WeaponData>& each : App::User().AllWeapons()) {
            if (each->UniqueId() == weaponId) {
                weapon = each;
            } else {
                config.Ignored.push_back(each->UniqueId());
            }
        }
        ASSERT_TRUE(weapon) << weaponId;
        offers::WeaponSale::OneTimeOffersConfig::DefaultFactory().Override = config;
        offers::WeaponSale& sale = App::Offers().WeaponSale();
        sale.GenerateAndCacheNewSales();
        ASSERT_TRUE(Game().RunUntil(
            [&] {
                return sale.IsSynced() && sale.HasSale() && sale.SalesCards()->front().Product == weapon &&
                       weapon->HardCurrencyCost() < weapon->IntegralHardCurrencyCost();
            },
            10))
            << weaponId << " is not on the sale that the server accepted";
    }

    void UntilTheCeremonyEnds() {
        UnlockTheNextCity();
        Tap("Ok");
        Tap("Ok");
        ASSERT_TRUE(Game().RunUntil(
            [] {
                return Ceremony() && !Ceremony()->OfferFakePopup()->IsActiveAndEnabled() &&
                       PerformanceRewardController::SaveInfo().HasPendingCeremonial && Ceremony()->IsShowing();
            },
            5));
    }

    /// Waits until the ceremony's offer popup has shown for half a second, takes its arsenal button and waits for the
    /// arsenal.
    void FromTheOfferPopupToTheArsenal() {
        ASSERT_TRUE(
            Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
        Game().Seconds(0.5);
        Tap("OfferPopup/Buttons/Arsenal");
        Game().Seconds(1);
    }

    static Ref<PerformanceRewardArsenalSpeechBubble> Bubble() { return Presenter().UiElements().ArsenalSpeechBubble(); }
    static home::TopBarView& TopBar() { return *Presenter().UiElements().TopBarView(); }

    /// Opens the offer's confirmation, moves the offer's end on both sides to the next whole second but one, and
    /// answers the confirmation that many seconds after it. Answers the offer.
    PerformanceRewardOfferPtr ConfirmAfter(double seconds) {
        UntilTheCeremonyEnds();
        EXPECT_TRUE(
            Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
        PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
        if (!offer) return offer;
        Tap("OfferPopup/Buttons/Buy");
        Game().Wait("PerformanceRewardBuyConfirmation/Confirm");
        const std::int64_t end = App::DateTime().UtcNow().ToUnixSeconds() + 2;
        offer->ExpireTime = DateTime::FromUnixSeconds(end);
        const std::string weaponId = offer->WeaponData->UniqueId();
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue& feature = world.players.begin()->second.features["performanceRewards"];
            JsonValue offers = JsonValue::Array();
            for (JsonValue kept : feature["offers"].Items()) {
                if (kept["weaponId"].AsString() == weaponId) kept.Set("unixExpireTime", end);
                offers.Append(kept);
            }
            feature = JsonValue::Object({{"offers", offers}});
        });
        Game().RunUntil(
            [&] { return App::DateTime().UtcNow() >= DateTime::FromUnixSeconds(end) - TimeSpan::FromSeconds(0.5); }, 5);
        Game().Seconds(0.5 + seconds);
        Tap("PerformanceRewardBuyConfirmation/Confirm");
        Game().Seconds(1);
        return offer;
    }

    /// Takes the prize through the collect-rewards popup, as a player does.
    void CollectThePrize() {
        for (int steps = 0; steps < 6 && PrizeShowing(); ++steps) {
            Game().Seconds(1);
            for (const char* button : {"CollectRewardsPopup/GetIt", "CollectRewardsPopup/Continue"}) {
                const Ref<SceneObject> shown = Game().Find(button);
                if (shown && shown->ActiveInHierarchy()) {
                    Tap(button);
                    break;
                }
            }
        }
    }
};

TEST_F(PerformanceRewardOfferShown, ThatRanOutBeforeItsPopupShowedEndsAtOnceAndPutsTheTopBarBack) {
    UntilTheCeremonyEnds();
    // The ceremony of an earlier day, whose offer has expired meanwhile.
    App::PerformanceRewardOfferMetagameClient().CurrentOffer()->ExpireTime =
        App::DateTime().UtcNow() - TimeSpan::FromMinutes(1);
    ASSERT_TRUE(Game().RunUntil([] { return !PerformanceRewardController::SaveInfo().HasPendingCeremonial; }, 20));
    Game().Seconds(2);
    EXPECT_FALSE(Presenter().UiElements().HasCeremonial());
    EXPECT_FALSE(Presenter().IsTopBarRaised());
    EXPECT_TRUE(TopBar().GetTransform().Find("Left/Home")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Game().Find("OfferPopup"));
}

// The popup's price is the weapon's stored hard-currency price as the interface shows diamonds, ten for each.
TEST_F(PerformanceRewardOfferShown, ShowsTheWeaponsPriceInDisplayedDiamonds) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    const int price = offer->WeaponData->HardCurrencyCost().value();
    ASSERT_GT(price, 0);
    const Ref<Label> label = Game().Find("OfferPopup/Buttons/Buy/Label")->GetComponent<Label>();
    EXPECT_EQ(label->Text(), core::FormattedString(std::int64_t{price} * 10));
}

TEST_F(PerformanceRewardOfferShown, LeftForTheArsenalIsRemindedThereAndItsButtonsBuyTheOffer) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    Game().Seconds(0.5);
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    EXPECT_FALSE(analytics::LoggedEvents("PerformanceRewardShowOfferOnPopup").empty());

    Tap("OfferPopup/Buttons/Arsenal");
    Game().Seconds(1);
    EXPECT_EQ(Shell().CurrentScreenType(), MenusScreen::Arsenal);
    EXPECT_FALSE(Presenter().IsTopBarRaised());
    EXPECT_TRUE(TopBar().GetTransform().Find("Left/Home")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(analytics::LoggedEvents("PerformanceRewardRefuseOfferOnPopup").empty());
    EXPECT_FALSE(PerformanceRewardController::SaveInfo().HasPendingCeremonial);
    ASSERT_TRUE(Showing(*Bubble()));
    EXPECT_TRUE(StickerShown(*Bubble()));
    EXPECT_TRUE(Game().ShowsText(std::to_string(offer->RewardHardCurrency() * 10)));
    EXPECT_FALSE(analytics::LoggedEvents("PerformanceRewardShowOfferOnArsenal").empty());
    Shot(Game(), "pr_bubble.png");

    // Cancelled, the confirmation starts nothing; confirmed, the rifle is bought from the arsenal.
    Tap("BuyHard");
    Tap("PerformanceRewardBuyConfirmation/Cancel");
    EXPECT_FALSE(offer->WeaponData->Owned());
    Tap("BuyHard");
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    Game().Seconds(1);
    EXPECT_TRUE(offer->WeaponData->Owned());
    EXPECT_FALSE(Showing(*Bubble()));
    const auto bought = analytics::LoggedEvents("PerformanceRewardBuyOffer");
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought.back()["parameters"]["source"].AsString(), "Arsenal");
}

// The offered rifle is sold for diamonds only: the arsenal's money button, while the bubble holds it, says so in the
// dialog's title and text and buys nothing. This rifle has no money price, so the arsenal hides that button; its
// press is the bubble's handler that the button is given.
TEST_F(PerformanceRewardOfferShown, InTheArsenalItsMoneyButtonSaysItIsSoldForDiamondsOnly) {
    UntilTheCeremonyEnds();
    FromTheOfferPopupToTheArsenal();
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(Showing(*Bubble()));
    const std::int64_t money = App::User().SoftCurrency();

    ASSERT_TRUE(Bubble()->SoftCurrency);
    Bubble()->OnSoftCurrencyClick();
    Game().Seconds(0.5);
    Game().ExpectText("Diamonds only");
    Game().ExpectText("This offer is paid in diamonds, and gives some of them back.");
    EXPECT_FALSE(Game().Find("PerformanceRewardBuyConfirmation/Confirm")) << "no purchase is started";
    EXPECT_FALSE(offer->WeaponData->Owned());
    EXPECT_EQ(App::User().SoftCurrency(), money);
}

// A bubble made while the arsenal already shows the offered rifle (the server's answer arriving after the player went
// there) shows at once, and its buttons must buy the offer from that first showing on, not the bare rifle.
TEST_F(PerformanceRewardOfferShown, FirstShownOverTheArsenalItsButtonsBuyTheOffer) {
    UntilTheCeremonyEnds();
    FromTheOfferPopupToTheArsenal();
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    ASSERT_EQ(Shell().CurrentScreenType(), MenusScreen::Arsenal);

    Presenter().UiElements().DestroySpeechBubble();
    Game().Frames(1);
    Presenter().SetOffer(offer, true);
    ASSERT_TRUE(Showing(*Bubble()));
    Tap("BuyHard");
    EXPECT_TRUE(
        Game().RunUntil([&] { return static_cast<bool>(Game().Find("PerformanceRewardBuyConfirmation/Confirm")); }, 5));
    EXPECT_FALSE(offer->WeaponData->Owned());
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    Game().Seconds(1);
    EXPECT_TRUE(offer->WeaponData->Owned());
    const auto bought = analytics::LoggedEvents("PerformanceRewardBuyOffer");
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought.back()["parameters"]["source"].AsString(), "Arsenal");
}

// The offer's end decides on both sides: a confirmation answered half a second before it buys the rifle with its
// reward, on the device as on the server; one left open until half a second after it sells nothing, where the device
// gave a reward that the server did not.
TEST_F(PerformanceRewardOfferShown, ConfirmedJustBeforeItsEndItIsBoughtWithItsRewardOnBothSides) {
    const PerformanceRewardOfferPtr offer = ConfirmAfter(-0.5);
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->WeaponData->Owned());
    CollectThePrize();
    EXPECT_FALSE(PrizeShowing());
    const int price = offer->PaidHardCurrency.value_or(0);
    ASSERT_GT(offer->RewardHardCurrency(), 0);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price + offer->RewardHardCurrency());
    EXPECT_EQ(ServerGems(), App::User().HardCurrency());
}

TEST_F(PerformanceRewardOfferShown, ConfirmedJustAfterItsEndNothingIsBoughtOnEitherSide) {
    const PerformanceRewardOfferPtr offer = ConfirmAfter(0.5);
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->WeaponData->Owned());
    EXPECT_FALSE(Game().Find("PerformanceRewardBuyConfirmation/Confirm") &&
                 Game().Find("PerformanceRewardBuyConfirmation/Confirm")->ActiveInHierarchy());
    EXPECT_FALSE(PrizeShowing());
    CollectThePrize();
    EXPECT_EQ(App::User().HardCurrency(), 500);
    EXPECT_EQ(ServerGems(), 500);
}

TEST_F(PerformanceRewardOfferShown, BoughtWhileTheServerIsDownIsKeptAndReportedAtTheNextConnection) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->WeaponData->UniqueId(), OfferedRifle);
    // The rifle is on the weapons' sale, which the server has accepted: both take its price less the sale.
    const int price = offer->WeaponData->HardCurrencyCost().value();
    ASSERT_LT(price, offer->WeaponData->IntegralHardCurrencyCost().value());
    Game().Server().SetReachable(false);
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 20));

    Tap("OfferPopup/Buttons/Buy");
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    EXPECT_TRUE(offer->WeaponData->Owned());
    EXPECT_EQ(App::User().SelectedWeapon(), offer->WeaponData);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_TRUE(PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer());
    for (int steps = 0; steps < 4 && PrizeShowing(); ++steps) {
        Tap(Game().Find("CollectRewardsPopup/GetIt") && Game().Find("CollectRewardsPopup/GetIt")->ActiveInHierarchy()
                ? "CollectRewardsPopup/GetIt"
                : "CollectRewardsPopup/Continue");
    }
    Game().Seconds(1);
    EXPECT_FALSE(PrizeShowing());

    Game().Server().SetReachable(true);
    Connect();
    ASSERT_TRUE(Game().RunUntil(
        [] { return !PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer(); }, 20));
    EXPECT_EQ(Game().Server().Requests("syncTutorialOfflinePurchasedOffer").size(), 1U);
    EXPECT_EQ(ServerGems(), 500 - price + offer->RewardHardCurrency());
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

TEST_F(PerformanceRewardOfferShown, BoughtOfflineAfterTheWeaponsSaleEndedCostsTheFullPriceOnBothSides) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->WeaponData->UniqueId(), OfferedRifle);
    const int fullPrice = offer->WeaponData->IntegralHardCurrencyCost().value();
    ASSERT_LT(offer->WeaponData->HardCurrencyCost().value(), fullPrice) << "on the sale that the server accepted";
    Game().Server().SetReachable(false);
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 20));

    // Seven hours on, past the sale's six: the game's next session makes a new sale without the rifle, which the
    // player can pay, and the server's copy of the old one has ended though the game could not tell it so.
    Game().Server().WithWorld(
        [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromHours(7); });
    Game().Pause();
    Game().Clock().Advance(7 * 3600);
    Game().Resume();
    ASSERT_EQ(offer->WeaponData->HardCurrencyCost().value(), fullPrice) << "off sale on the device";
    // The new session greets the player with the day's currency banner first.
    Game().Seconds(1);
    if (const Ref<SceneObject> banner = Game().Find("StartupBannersPopup"); banner && banner->ActiveInHierarchy())
        Tap("StartupBannersPopup/Decline");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().Find("OfferPopup/Buttons/Buy") != nullptr; }, 10));

    Tap("OfferPopup/Buttons/Buy");
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    EXPECT_TRUE(offer->WeaponData->Owned());
    EXPECT_EQ(App::User().HardCurrency(), 500 - fullPrice);
    for (int steps = 0; steps < 4 && PrizeShowing(); ++steps) {
        Tap(Game().Find("CollectRewardsPopup/GetIt") && Game().Find("CollectRewardsPopup/GetIt")->ActiveInHierarchy()
                ? "CollectRewardsPopup/GetIt"
                : "CollectRewardsPopup/Continue");
    }

    Game().Server().SetReachable(true);
    Connect();
    ASSERT_TRUE(Game().RunUntil(
        [] { return !PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer(); }, 20));
    EXPECT_EQ(ServerGems(), 500 - fullPrice + offer->RewardHardCurrency());
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

TEST_F(PerformanceRewardOfferShown, BoughtOfflineOnTheWeaponsSaleAndReportedAfterItEndedCostsTheSalePriceOnBothSides) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->WeaponData->UniqueId(), OfferedRifle);
    const int price = offer->WeaponData->HardCurrencyCost().value();
    ASSERT_LT(price, offer->WeaponData->IntegralHardCurrencyCost().value()) << "on the sale that the server accepted";
    Game().Server().SetReachable(false);
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 20));

    Tap("OfferPopup/Buttons/Buy");
    Tap("PerformanceRewardBuyConfirmation/Confirm");
    const std::int64_t boughtAt = App::DateTime().UtcNow().ToUnixSeconds();
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    for (int steps = 0; steps < 4 && PrizeShowing(); ++steps) {
        Tap(Game().Find("CollectRewardsPopup/GetIt") && Game().Find("CollectRewardsPopup/GetIt")->ActiveInHierarchy()
                ? "CollectRewardsPopup/GetIt"
                : "CollectRewardsPopup/Continue");
    }

    // Seven hours pass before the game reaches the server again: the sale's six have run out meanwhile.
    Game().Server().WithWorld(
        [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromHours(7); });
    Game().Pause();
    Game().Clock().Advance(7 * 3600);
    Game().Resume();
    Game().Server().SetReachable(true);
    Connect();
    ASSERT_TRUE(Game().RunUntil(
        [] { return !PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer(); }, 20));
    const auto reports = Game().Server().Requests("syncTutorialOfflinePurchasedOffer");
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_NEAR(static_cast<double>(reports[0].body["purchasedAt"].AsInt64()), static_cast<double>(boughtAt), 2)
        << "the report says when the rifle was bought";
    EXPECT_EQ(ServerGems(), 500 - price + offer->RewardHardCurrency()) << "the sale's price, as the device took";
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

/// The same offer to a player who keeps the few diamonds that a new player starts with.
class PerformanceRewardOfferToAPoorPlayer : public PerformanceRewardOfferShown {
protected:
    void SetUp() override {
        Boot({.region = 1});
        menus::SkipMenuTutorials();
    }
};

TEST_F(PerformanceRewardOfferToAPoorPlayer, PressedInTheArsenalTheBubbleSaysThatDiamondsAreMissingAndBuysNothing) {
    UntilTheCeremonyEnds();
    ASSERT_TRUE(Game().RunUntil([] { return Ceremony() && Ceremony()->OfferFakePopup()->IsActiveAndEnabled(); }, 20));
    const PerformanceRewardOfferPtr offer = App::PerformanceRewardOfferMetagameClient().CurrentOffer();
    ASSERT_TRUE(offer);
    const int gems = App::User().HardCurrency();
    ASSERT_LT(gems, offer->WeaponData->HardCurrencyCost().value());
    Tap("OfferPopup/Buttons/Arsenal");
    Game().Seconds(1);
    ASSERT_TRUE(Showing(*Bubble()));
    std::vector<store::ShowNotEnoughCurrencyInfo> told;
    const Subscription heard = App::Store().NotEnoughCurrency.Subscribe(
        [&](const store::ShowNotEnoughCurrencyInfo& info) { told.push_back(info); });

    Tap("BuyHard");
    Game().Seconds(1);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].Currency, store::Currency::Hard);
    EXPECT_EQ(told[0].AmountNeeded, offer->WeaponData->HardCurrencyCost().value());
    EXPECT_FALSE(Game().Find("PerformanceRewardBuyConfirmation/Confirm")) << "no purchase is started";
    EXPECT_FALSE(offer->WeaponData->Owned());
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_TRUE(analytics::LoggedEvents("PerformanceRewardBuyOffer").empty());
    Shot(Game(), "pr_bubble_poor.png");
    App::Store().NotEnoughCurrency.Unsubscribe(heard);
}

}  // namespace
}  // namespace karvex::economy
