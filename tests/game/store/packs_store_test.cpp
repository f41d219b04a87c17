#include <algorithm>
#include <any>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "engine/animation/animation_clip.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_manager.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/item_lookups.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/piggy_skeleton_animation.h"
#include "game/offers/special/special_offer_card.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/offers/special/special_offer_store_card.h"
#include "game/offers/vault/dezives_vault_card.h"
#include "game/offers/vault/dezives_vault_config.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/currency_card.h"
#include "game/store/legacy/packs_store.h"
#include "game/store/legacy/packs_store_screen.h"
#include "game/store/legacy/pressure_offers.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_service.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/store_subscription.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran on the home screen, whose store configuration leaves the store to its older screen.
class OlderPacksStore : public menus::MenusTest {
protected:
    void BootToHome(int gems = 500, Progress progress = Veteran) {
        Boot(progress);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        UseTheOlderStore();
        SetGems(gems);
        Game().Seconds(1);
    }

    void UseTheOlderStore() {
        Game().Server().WithWorld([](backend::World& world) {
            world.clientConfig.Set("PackStore", JsonValue::Object({{"Enabled", false}}));
        });
        remoteconfig::RemoteConfig::ForceUpdate();
        Game().RunUntil([] { return !PackStoreConfig::Get().Enabled; });
    }

    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    static Ref<PacksStore> Store() { return FindObjectOfType<PacksStore>(); }

    /// The name of the category window on screen, or "".
    static std::string ShownWindow() {
        const Ref<PacksStore> store = Store();
        SceneObject* window = store ? store->ShownWindow() : nullptr;
        return window ? window->Name() : std::string();
    }

    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    /// Takes the rewards, and the thanks after them, as a player does.
    void CollectAll() {
        for (int i = 0; i < 10; ++i) {
            Game().Seconds(1.5);
            if (Shows("CollectRewardsPopup/Continue")) {
                Tap("CollectRewardsPopup/Continue");
            } else if (Shows("CollectRewardsPopup/GetIt")) {
                Tap("CollectRewardsPopup/GetIt");
            } else if (Shows("BuyThanks/Buttons/Ok")) {
                Tap("BuyThanks/Buttons/Ok");
            } else {
                return;
            }
        }
    }

    /// What comes on the screen in turn over some seconds: "collect" for the collect-rewards popup, "box" for a loot
    /// box's rewards screen, each as it comes; the popup's buttons and the box's claim are pressed as a player does.
    std::vector<std::string> SequenceShown(double seconds) {
        std::vector<std::string> shown;
        bool collectShown = false;
        bool boxShown = false;
        for (double waited = 0; waited < seconds; waited += 0.25) {
            Game().Seconds(0.25);
            const bool collect = Shows("CollectRewardsPopup/GetIt") || Shows("CollectRewardsPopup/Continue");
            const bool box = Shows("Claim");
            if (collect && !collectShown) shown.emplace_back("collect");
            if (box && !boxShown) shown.emplace_back("box");
            collectShown = collect;
            boxShown = box;
            if (!collect && !box) continue;
            Game().Seconds(1.5);
            Shot("older_store_loot_box_" + std::to_string(shown.size()) + ".png");
            for (const char* button : {"Claim", "CollectRewardsPopup/Continue", "CollectRewardsPopup/GetIt"}) {
                if (Shows(button)) {
                    Tap(button);
                    break;
                }
            }
        }
        return shown;
    }

    void Relaunched() {
        Relaunch();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Seconds(2);
    }
};

TEST_F(OlderPacksStore, TheDiamondsCounterOpensItOnItsDiamondsAndItsBarChangesTheWindow) {
    BootToHome();
    Tap("TopBarView/Right/Currencies/Hard");
    Game().Seconds(1);
    EXPECT_EQ(Stack(), "Home PacksStore");
    ASSERT_TRUE(Store());
    EXPECT_TRUE(std::dynamic_pointer_cast<menus::PackStoreScreenViewController>(
        Shell().ViewPresenter().GetCurrentScreenViewController()));
    EXPECT_EQ(ShownWindow(), "Diamonds");
    // The PvP-token interactor is the application's, injected as the store is made; the tokens tab follows it.
    EXPECT_EQ(Store()->BattleTokensInteractor(), &App::BattleTokensInteractor());
    EXPECT_EQ(Shows("BottomBar/Tokens"), App::BattleTokensInteractor().ShouldShow());
    Shot("older_store_diamonds.png");
    Game().ExpectText("$9.99");

    // Each tab shows its window alone; tapping the one that is on leaves it on.
    Tap("BottomBar/Coins");
    Game().Seconds(0.5);
    EXPECT_EQ(ShownWindow(), "Coins");
    Shot("older_store_coins.png");
    std::vector<Category> changes;
    Store()->StoreViewChanged.Subscribe(Store().Get(), [&](Category category) { changes.push_back(category); });
    Tap("BottomBar/Coins");
    Game().Seconds(0.5);
    EXPECT_EQ(ShownWindow(), "Coins");
    EXPECT_TRUE(changes.empty());
    Tap("BottomBar/Packages");
    Game().Seconds(0.5);
    EXPECT_EQ(ShownWindow(), "Packages");
    EXPECT_EQ(changes, std::vector<Category>{Category::Packages});
    Shot("older_store_packages.png");
    // The packages' coins are grouped in thousands as their diamonds are.
    Game().ExpectText("\u2022 25,000");
    // A category without a window here leaves the window as it is.
    Store()->SelectSubCategory(Category::DailyDeals);
    EXPECT_EQ(ShownWindow(), "Packages");
    // A category may come as an untyped object; an object of another type changes nothing.
    auto& screen =
        dynamic_cast<menus::PackStoreScreenViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
    screen.SelectSubCategoryFromObject(std::any(Category::SoftCurrency));
    EXPECT_EQ(ShownWindow(), "Coins");
    screen.SelectSubCategoryFromObject(std::any(static_cast<int>(Category::HardCurrency)));
    screen.SelectSubCategoryFromObject(std::any());
    EXPECT_EQ(ShownWindow(), "Coins");

    // The category windows are the store's own window manager's: the one shown is its only active window, and no
    // category at all hides them.
    const Ref<ui::WindowManager> windows = Store()->GetComponent<ui::WindowManager>();
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->ActiveWindows().size(), 1U);
    EXPECT_EQ(windows->ActiveWindows()[0]->Name(), "Coins");
    Store()->SetSelectedCategory(std::nullopt);
    EXPECT_TRUE(windows->ActiveWindows().empty());
    EXPECT_EQ(ShownWindow(), "");
}

TEST_F(OlderPacksStore, ItsVisitStartsWithTheScreenThePlayerCameFrom) {
    BootToHome();
    analytics::Analytics::Screens::LogScreenShow("Arsenal");
    analytics::Analytics::Screens::LogScreenShow("Home");
    const std::size_t before = analytics::LoggedEvents("PackageStoreInteractionStarted").size();
    Tap("TopBarView/Right/Currencies/Hard");
    Game().Seconds(1);
    ASSERT_TRUE(Store());
    const std::vector<JsonValue> started = analytics::LoggedEvents("PackageStoreInteractionStarted");
    ASSERT_GT(started.size(), before);
    // The store's object, on appearing, names the screen before the one now logged as shown.
    const std::string previous = analytics::Analytics::Screens::GetPreviousSourceScreen().value_or("none");
    EXPECT_NE(previous, analytics::Analytics::Screens::GetCurrentScreenSource().value_or("none"));
    std::vector<std::string> sources;
    for (std::size_t i = before; i < started.size(); ++i)
        sources.push_back(started[i]["parameters"]["sourceScreen"].AsString());
    EXPECT_NE(std::ranges::find(sources, previous), sources.end()) << previous;
}

TEST_F(OlderPacksStore, AGemPackBoughtThereAddsItsGemsOnceAcrossARelaunch) {
    BootToHome(10);
    PresentPackStore(Shell().ViewPresenter(), Category::HardCurrency);
    Game().Seconds(1.5);
    Tap("HardPack3/Price");
    Game().RunUntil([] { return App::User().HardCurrency() == 130; });
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);

    Relaunched();
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);
}

TEST_F(OlderPacksStore, TheVaultsExtraPurchaseGroupSeesASeventhDiamondsCardWhichSellsItsPackAndTheOtherGroupDoesNot) {
    BootToHome(10);
    const auto moveTo = [&](const std::string& group) {
        Game().Server().RunScript(JsonValue::Parse(
            R"([{"setExperimentGroup": {"test": "VaultExtraDiamonds", "group": ")" + group + R"("}}])"));
        remoteconfig::RemoteConfig::ForceUpdate();
        // Until the new configuration is there: the emptied one has no tests, and so reads as the control group.
        Game().RunUntil([&] {
            return !remoteconfig::RemoteConfig::Section("VornABTests").IsNull() &&
                   offers::DezivesVaultConfig::GetTestGroup() == group;
        });
    };
    moveTo("Control");
    EXPECT_FALSE(App::DezivesVaultInteractor().HasExtraIap());
    PresentPackStore(Shell().ViewPresenter(), Category::HardCurrency);
    Game().Seconds(1.5);
    EXPECT_TRUE(Shows("HardPack6"));
    EXPECT_FALSE(Shows("HardPack7"));
    Shot("older_store_diamonds_control.png");

    // A change of the configuration shows the card at once, in the store that is open.
    moveTo("ExtraDiamonds");
    EXPECT_TRUE(App::DezivesVaultInteractor().HasExtraIap());
    Game().Seconds(0.5);
    ASSERT_TRUE(Shows("HardPack7"));
    // It is the row's last, beyond its width: the player scrolls to it.
    Game().Drag("Diamonds/Cards", Vector2(-600, 0));
    Game().Seconds(1);
    Game().ExpectText("Treasury of diamonds");
    Game().ExpectText("$199.99");
    Shot("older_store_diamonds_extra.png");
    Tap("HardPack7/Price");
    Game().RunUntil([] { return App::User().HardCurrency() == 3210; });
    CollectAll();
    EXPECT_EQ(ServerGems(), 3210) << "the server credits the extra pack's product";

    moveTo("Control");
    Game().Seconds(0.5);
    EXPECT_FALSE(Shows("HardPack7"));
}

TEST_F(OlderPacksStore, TheHubsPackagesButtonShowsThePackagesWithThePiggyBankSoldOnceItCanBeBroken) {
    BootToHome(100);
    offers::NewPiggyBankConfig config;
    config.MinimumLevel = 0;
    offers::NewPiggyBankConfig::DefaultFactory().Override = config;
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    // Its popup has shown this bank already, so that the hub's side card does not open it.
    bank.HasShownInitialPopup = true;
    bank.SetCurrentAmount(bank.MaxAmount() / 2 - 1);
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Game().Seconds(1.5);
    // The hub asks for the featured offers, which this store has no window for: its packages show.
    EXPECT_EQ(ShownWindow(), "Packages");
    ASSERT_TRUE(Shows("Packages/Content/PiggyBank"));
    EXPECT_TRUE(Shows("PiggyBank/NotBuyable"));
    EXPECT_FALSE(Shows("PiggyBank/Price"));
    // The card's piggy loops its idle clip below full and its glow clip once full.
    const auto piggyClip = [&] {
        const Ref<SceneObject> pig = Game().Find("Packages/Content/PiggyBank/Art/Pig");
        const Ref<offers::PiggySkeletonAnimation> animation =
            pig ? pig->GetComponent<offers::PiggySkeletonAnimation>() : nullptr;
        return animation && animation->CurrentAnimation() && animation->IsPlaying()
                   ? animation->CurrentAnimation()->Name()
                   : std::string();
    };
    EXPECT_EQ(piggyClip(), "PiggyIdle");
    Tap("Packages/Content/PiggyBank");
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 100);

    bank.SetCurrentAmount(bank.MaxAmount());
    const int held = bank.CurrentAmount();
    Game().Seconds(0.5);
    EXPECT_TRUE(Shows("PiggyBank/Price"));
    EXPECT_TRUE(Shows("PiggyBank/FrameFull"));
    EXPECT_TRUE(Shows("PiggyBank/Expires"));
    EXPECT_EQ(piggyClip(), "PiggyGlow");
    Shot("older_store_piggy_full.png");
    Tap("Packages/Content/PiggyBank");
    Game().RunUntil([&] { return App::User().HardCurrency() == 100 + held; });
    Game().Wait("NewPiggyBankPopup/Opening");
    Tap("NewPiggyBankPopup/Opening");
    CollectAll();
    Game().Seconds(1);
    EXPECT_FALSE(bank.HasPiggyBank);
    EXPECT_FALSE(Shows("Packages/Content/PiggyBank"));
    EXPECT_EQ(ServerGems(), 100 + held);

    Relaunched();
    EXPECT_EQ(App::User().HardCurrency(), 100 + held);
    EXPECT_EQ(ServerGems(), 100 + held);
}

// The platform's review card of the piggy bank is there when the store opens in the test mode, and only then.
TEST_F(OlderPacksStore, AFullPiggyBanksCardSpendsTheAttentionThatTheStoresButtonsCallFor) {
    BootToHome(100);
    offers::NewPiggyBankConfig config;
    config.MinimumLevel = 0;
    offers::NewPiggyBankConfig::DefaultFactory().Override = config;
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    bank.HasShownInitialPopup = true;
    bank.SetCurrentAmount(bank.MaxAmount());
    Game().Seconds(0.5);
    LimitedTimeOfferFeedback& feedback = App::LimitedTimeOfferFeedback();
    ASSERT_EQ(feedback.CountActiveOffers(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                         LimitedTimeOfferFeedback::OfferType::PiggyBank),
              1);

    Open(MenusScreen::PacksStore);
    Game().Seconds(1.5);
    EXPECT_EQ(ShownWindow(), "Packages");
    ASSERT_TRUE(Shows("Packages/Content/PiggyBank"));
    // Seen, the offer runs on but no longer calls.
    EXPECT_EQ(feedback.CountActiveOffers(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                         LimitedTimeOfferFeedback::OfferType::PiggyBank),
              0);
    EXPECT_TRUE(feedback.IsOfferActive(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                       LimitedTimeOfferFeedback::OfferType::PiggyBank));
}

TEST_F(OlderPacksStore, ThePiggyBanksReviewCardShowsWhenTheStoreOpensInTheTestModeAndGoesWhenTheModeEnds) {
    BootToHome();
    const auto testMode = [this](bool on) {
        Game().Server().WithWorld(
            [on](backend::World& world) { world.clientConfig.Set("AppleTest", JsonValue::Object({{"Enabled", on}})); });
        remoteconfig::RemoteConfig::ForceUpdate();
        Game().RunUntil([on] { return App::AppleTest().Enabled() == on; });
    };
    const auto openPackages = [this] {
        Open(MenusScreen::Hub);
        Tap("Hub/GoPackages");
        Game().Seconds(1.5);
    };

    openPackages();
    EXPECT_EQ(ShownWindow(), "Packages");
    EXPECT_FALSE(Shows("Packages/Content/PiggyBankReview")) << "outside the test mode";

    testMode(true);
    GotoMenus(MenusScreen::Home);
    Settle();
    openPackages();
    ASSERT_TRUE(Shows("Packages/Content/PiggyBankReview"));
    EXPECT_TRUE(Game().ShowsText("Fill and open the piggy bank"));
    const Ref<SceneObject> price = Game().Find("PiggyBankReview/Price/Label");
    ASSERT_TRUE(price);
    EXPECT_FALSE(price->GetComponent<Label>()->Text().empty());
    Shot("older_store_piggy_review.png");

    testMode(false);
    Game().Seconds(0.5);
    EXPECT_FALSE(Shows("Packages/Content/PiggyBankReview"));
}

TEST_F(OlderPacksStore, ThePremiumTabHoldsTheStoresPremiumSection) {
    BootToHome();
    subscriptions::SingleplayerStoreSubscriptionAbTestConfig::DefaultFactory().Override =
        subscriptions::SingleplayerStoreSubscriptionAbTestConfig();
    // The section's own variants, which the headshot challenge's panel stands in for while it is on, and the Premium
    // popup rather than the perks' own screen.
    challenges::HeadshotChallengeConfig noChallenge;
    noChallenge.Enabled = false;
    challenges::HeadshotChallengeConfig::DefaultFactory().Override = noChallenge;
    subscriptions::SubscriptionPerksRemoteConfig::DefaultFactory().Override =
        subscriptions::SubscriptionPerksRemoteConfig();
    PresentPackStore(Shell().ViewPresenter(), Category::Packages);
    Game().Seconds(1.5);
    ASSERT_TRUE(Shows("BottomBar/Premium"));
    Tap("BottomBar/Premium");
    Game().Seconds(1);
    EXPECT_EQ(ShownWindow(), "Premium");
    // The first visit of a run opens the Premium popup over the store, and its closing shows the section's own options.
    const Ref<subscriptions::SubscriptionPopup> popup = Popup<subscriptions::SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FALSE(Shows("Premium/StoreWithPopup/Container"));
    Tap("SubscriptionPopup/Close");
    Game().Seconds(1);
    EXPECT_TRUE(Shows("Premium/StoreWithPopup/Container"));
    Shot("older_store_premium.png");
}

TEST_F(OlderPacksStore, APremiumPlayerIsOfferedDevevarIdadInThePremiumTabAndLeavesTheStoreOnceSubscribed) {
    BootToHome();
    ASSERT_TRUE(App::MultiplayerSubscriptionInteractor().IsEnabled());
    const auto buy = [this](const char* pack) {
        bool done = false;
        App::Store().Buy(
            Resources::Load<subscriptions::SubscriptionStoreItemPackData>(std::string("packs/subscriptions/") + pack)
                .Get(),
            [&done](BuyResult) { done = true; }, Currency::Iap);
        Game().RunUntil([&] { return done; });
    };
    buy("PremiumWeekly");
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    Game().Seconds(1);
    PresentPackStore(Shell().ViewPresenter(), Category::Packages);
    Game().Seconds(1.5);
    // Premium is held, so the tab names the multiplayer subscription and opens its window.
    ASSERT_TRUE(Shows("BottomBar/Premium"));
    Game().ExpectText("Devevar Idad");
    Tap("BottomBar/Premium");
    Game().Seconds(1);
    EXPECT_EQ(ShownWindow(), "DevevarIdad");
    Game().ExpectText("Upgrade to Devevar Idad");
    Shot("older_store_devevar_idad.png");
    // A month of it from there: the store steps back, as it does on every change of a subscription.
    Tap("DevevarIdad/Periods/Month");
    Game().RunUntil([] { return App::MultiplayerSubscriptionInteractor().IsSubscriber(); });
    Game().Seconds(2);
    EXPECT_TRUE(App::MultiplayerSubscriptionInteractor().IsSubscriber());
    EXPECT_NE(Stack(), "Home PacksStore");
}

TEST_F(OlderPacksStore, WhileTheFirstPurchaseCountsDoubleTheCardsShowBothAmountsAndTheCaptainSpeaksOnce) {
    BootToHome();
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("firstIapDouble", JsonValue::Object({{"enabled", true}}));
    });
    App::FirstIapDoubleClient().SyncCanBeShown();
    Game().RunUntil([] { return App::FirstIapDoubleClient().CanBeShown(); });
    PresentPackStore(Shell().ViewPresenter(), Category::HardCurrency);
    Game().Seconds(1.5);
    EXPECT_TRUE(Shows("DialogPopup"));
    Shot("older_store_double_captain.png");
    Tap("DialogPopup/Buttons/Ok");
    Game().Seconds(1.5);
    ASSERT_TRUE(Shows("HardPack1/TopAreaDoubleAmount"));
    EXPECT_FALSE(Shows("HardPack1/Common"));
    // The smallest pack holds 20 diamonds, shown ten times as large.
    const auto text = [&](const std::string& name) { return Game().Find(name)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("HardPack1/TopAreaDoubleAmount/OldValueLabel"), "200");
    EXPECT_EQ(text("HardPack1/TopAreaDoubleAmount/DoubleValueLabel"), "400");
    EXPECT_TRUE(Shows("Diamonds/Header/Double"));
    Shot("older_store_double.png");
    Tap("BottomBar/Coins");
    Game().Seconds(1);
    EXPECT_FALSE(Shows("DialogPopup"));
}

TEST_F(OlderPacksStore, ALimitedPacksUnitsFallWithItsTimeLeftAndItsRowTurnsOffWhenItEnds) {
    BootToHome();
    struct Case {
        double totalHours;
        double hoursLeft;
        int units;
        const char* formatted;
    };
    const Case cases[] = {
        {10, 2.5, 3, "02:30:00"},
        {10, 10, 10, "10:00:00"},
        {10, 0, 0, "00:00:00"},
        {48, 25, 7, "01:00:00"},
        // Before its start, more time is left than it lasts: every unit is left.
        {10, 12, 10, "12:00:00"},
        // An offer of no length counts every unit until its end and none from then on.
        {0, 2, 10, "02:00:00"},
        {0, 0, 0, "00:00:00"},
    };
    for (const Case& test : cases) {
        PressureOfferInfo offer;
        offer.SetMaxUnits(test.totalHours == 48 ? 12 : 10);
        const DateTime now = core::TrustedClock::UtcNow();
        const DateTime end = now + TimeSpan::FromSeconds(test.hoursLeft * 3600 + (test.hoursLeft > 0 ? 0.5 : -1));
        offer.SetDates(end - TimeSpan::FromSeconds(test.totalHours * 3600), end);
        EXPECT_NEAR((offer.EndingDate() - end).TotalSeconds(), 0, 0.001) << test.hoursLeft;
        EXPECT_EQ(offer.UnitsLeft(), test.units) << test.hoursLeft;
        EXPECT_EQ(offer.FormattedTimeLeft(), test.formatted) << test.hoursLeft;
        EXPECT_EQ(offer.OfferActive(), test.hoursLeft > 0) << test.hoursLeft;
    }
    EXPECT_FALSE(PressureOfferInfo().RedbarTextString().has_value());

    // The sticker's number lies between a fifth of the units (at most 5) and the units (at most 50).
    const Ref<SceneObject> row = Game().Show("store/legacy/LegacyPressureRow");
    row->SetActive(true);
    const Ref<PressureStoreItemPack> pack = row->GetComponent<PressureStoreItemPack>();
    struct Range {
        int maxUnits;
        int low;
        int high;
    };
    for (const Range& range : {Range{10, 2, 9}, Range{3, 1, 2}, Range{400, 5, 49}}) {
        PressureOfferInfo offer;
        offer.SetData(Resources::Load<StoreItemPackData>("packs/HardCurrencyPack4"));
        offer.SetMaxUnits(range.maxUnits);
        offer.SetPressureStickerString("PressureOfferSticker");
        const DateTime now = core::TrustedClock::UtcNow();
        offer.SetDates(now, now + TimeSpan::FromHours(2));
        for (int draw = 0; draw < 40; ++draw) {
            pack->SetInfo(offer);
            const std::string sticker = Game().Find("LegacyPressureRow/Sticker/Label")->GetComponent<Label>()->Text();
            const int number = std::stoi(sticker.substr(sticker.find_first_of("0123456789")));
            EXPECT_GE(number, range.low) << range.maxUnits;
            EXPECT_LE(number, range.high) << range.maxUnits;
        }
    }
    EXPECT_TRUE(Shows("LegacyPressureRow/Sticker"));
    EXPECT_FALSE(Shows("LegacyPressureRow/Overlay"));
    Game().Clock().Advance(3 * 3600);
    Game().Frames(2);
    EXPECT_TRUE(Shows("LegacyPressureRow/Overlay"));
    pack->UpdateUI();
    EXPECT_FALSE(pack->Data());
    EXPECT_FALSE(pack->OfferInfo().has_value());
}

TEST_F(OlderPacksStore, ItsLimitedPackRowsAreHiddenAndEmptiedWheneverTheirBuyPanelUpdates) {
    BootToHome();
    Tap("TopBarView/Right/Currencies/Hard");
    Game().Seconds(1);
    ASSERT_EQ(Stack(), "Home PacksStore");
    Tap("BottomBar/Packages");
    Game().Seconds(1);
    ASSERT_EQ(ShownWindow(), "Packages");
    const Ref<SceneObject> content = Game().Find("Packages/Content");
    ASSERT_TRUE(content);
    const Ref<PressureStoreController> controller = content->GetComponent<PressureStoreController>();
    ASSERT_TRUE(controller);
    const Ref<PressureStoreItemPack> pack = content->GetComponentInChildren<PressureStoreItemPack>(true);
    ASSERT_TRUE(pack);
    const Ref<SceneObject> row = &pack->GetSceneObject();
    EXPECT_FALSE(row->ActiveSelf());
    EXPECT_TRUE(controller->CheckActiveOffers().empty());

    PressureOfferInfo offer;
    offer.SetData(Resources::Load<StoreItemPackData>("packs/HardCurrencyPack4"));
    offer.SetMaxUnits(10);
    const DateTime now = core::TrustedClock::UtcNow();
    offer.SetDates(now, now + TimeSpan::FromHours(2));
    // Enabled again, the controller still answers each update.
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    for (int round = 0; round < 2; ++round) {
        // Whatever the row was given, its buy panel's next update hides it and takes its offer away.
        row->SetActive(true);
        pack->SetInfo(offer);
        pack->BuyPanel()->Updated();
        EXPECT_FALSE(row->ActiveSelf()) << round;
        EXPECT_FALSE(pack->OfferInfo().has_value()) << round;
        EXPECT_FALSE(pack->Data()) << round;
    }
}

TEST_F(OlderPacksStore, ACurrencyCardTakesItsCurrencysTableThePictureOfItsSizeAndItsStamp) {
    BootToHome();
    using currencycard::CurrencyCardViewFormatter;
    using currencycard::CurrencyPackIllustrationSizeTable;
    using currencycard::CurrencyPackVisualTable;
    const auto table = [](const std::string& name) {
        return Resources::Load<CurrencyPackVisualTable>("store/legacy/" + name + "CurrencyVisualTable");
    };
    const Ref<CurrencyPackIllustrationSizeTable> sizes =
        Resources::Load<CurrencyPackIllustrationSizeTable>("store/legacy/CurrencyPackIllustrationSizeTable");
    const CurrencyCardViewFormatter formatter(table("Soft").Get(), table("Hard").Get(), table("Pvp").Get(),
                                              sizes.Get());
    const auto pack = [](const std::string& name) { return Resources::Load<StoreItemPackData>("packs/" + name); };

    const auto hard = formatter.GetViewInfo(*pack("HardCurrencyPack1"), CurrencyCardViewFormatter::StampType::None);
    EXPECT_EQ(hard.CurrencyAmount, 200);  // 20 diamonds, shown ten times as large
    EXPECT_FALSE(hard.HasStamp);
    EXPECT_EQ(hard.StampText, "");
    EXPECT_EQ(hard.IconSpriteName, "diamond");
    EXPECT_EQ(hard.Illustration.Name(), "packs/pictures/HardCurrencyPack1");
    EXPECT_EQ(hard.Price, "$1.99");

    const auto tokens =
        formatter.GetViewInfo(*pack("PvpCurrencyPack6"), CurrencyCardViewFormatter::StampType::BestValue);
    EXPECT_EQ(tokens.IconSpriteName, "token");
    EXPECT_EQ(tokens.Illustration.Name(), "packs/pictures/PvpCurrencyPack6");
    EXPECT_TRUE(tokens.HasStamp);
    EXPECT_EQ(tokens.StampText, "Best value");

    // A pack that the size table does not list has the invalid size's picture at its own scale; its first item, coins,
    // takes the soft table.
    const auto starter = formatter.GetViewInfo(*pack("StarterPack"), CurrencyCardViewFormatter::StampType::MostPopular);
    EXPECT_EQ(starter.IconSpriteName, "gold");
    EXPECT_EQ(starter.Illustration.Name(), "packs/pictures/SoftCurrencyPack1");
    EXPECT_EQ(starter.IllustrationSize, 1.0F);
    EXPECT_EQ(starter.FlareSize, 1.0F);
    EXPECT_EQ(starter.StampText, "Most popular");
    EXPECT_EQ(starter.CurrencyAmount, pack("StarterPack")->Items().front().Amount());
}

TEST_F(OlderPacksStore, ItsModBoxShowsTheBoxOnceTheModsAreThereAndIsOpenedOnTheServerBeforeItIsPaid) {
    // Gear, and with it the mod boxes, comes with PvP.
    BootToHome(500, {.primaryMissions = 5, .specOpsMissions = 3});
    // With the box's rifle owned, the server always gives mods.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.GrantWeapon("Harrier"); });
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Settle();
    ASSERT_TRUE(Shows("Packages/Content/ModBox"));
    const Ref<Image> picture = Game().Find("Packages/Content/ModBox/Art/Picture")->GetComponent<Image>();
    ASSERT_TRUE(Game().RunUntil([&] { return picture->GetTexture() != nullptr; }, 10)) << "the box's picture";
    Game().ExpectText(localization::Localization::Get("ModTreasureBoxTitle"));
    Shot("older_store_mod_box.png");

    Tap("Packages/Content/ModBox/Buy");
    Game().Wait("ConfirmHard");
    Tap("ConfirmHard");
    Game().Wait("ModPackStoreBuyThanks");
    EXPECT_FALSE(App::ModManager().OwnedMods().empty());
    EXPECT_LT(App::User().HardCurrency(), 500);
    EXPECT_EQ(ServerGems(), App::User().HardCurrency());
    const int gems = ServerGems();
    FindObjectOfType<mods::ModPackStoreBuyThanks>()->SkipAnimation();
    Game().Wait("ModPackStoreBuyThanks/Reveal/Content", 5);
    Game().Seconds(1.5);
    Shot("older_store_mod_box_reveal.png");
    FindObjectOfType<mods::ModPackStoreBuyThanks>()->Dismiss();
    Settle();
    EXPECT_EQ(ServerGems(), gems) << "paid once";
}

TEST_F(OlderPacksStore, ItsVaultCardShowsTheVaultsStateAndOpensItForGemsOnceItCanBeOpened) {
    // With the first city's second spec-ops mission won, the vault is unlocked.
    BootToHome(500, {.primaryMissions = 9, .specOpsMissions = 2});
    offers::DezivesVaultInteractor& vault = App::DezivesVaultInteractor();
    ASSERT_TRUE(vault.HasCurrentVaultItem());
    ASSERT_TRUE(vault.IsUnlocked());
    // Under half of the first tier's 30 points: nothing to open yet.
    vault.DepositVault(13.701F);
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Settle();
    ASSERT_TRUE(Shows("Packages/Content/DezivesVault"));
    EXPECT_FALSE(Shows("DezivesVault/Open"));
    EXPECT_TRUE(Shows("DezivesVault/NotBuyable"));
    EXPECT_FALSE(Shows("DezivesVault/Expires"));
    Game().ExpectText("45%");
    Game().ExpectText("VAULT 1");
    const auto* card = Game().Find("Packages/Content/DezivesVault")->GetComponent<offers::DezivesVaultCard>().Get();
    ASSERT_TRUE(card);
    EXPECT_NEAR(card->ProgressFill(), 13.701F / 30, 0.002F) << "the bar has caught up with the fill";
    Tap("Packages/Content/DezivesVault");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("Confirm"));
    EXPECT_EQ(App::User().HardCurrency(), 500);

    // From half full it opens for the tier's 15 gems, shown as 150, after asking.
    vault.DepositVault(6.3F);
    Game().Seconds(0.5);
    EXPECT_TRUE(Shows("DezivesVault/Open"));
    Game().ExpectText("66%");
    Game().ExpectText("150");
    const int held = vault.HardCurrencyRewardCurrentVault();
    Game().ExpectText(std::to_string(held * 10));
    Shot("older_store_vault_half.png");
    // The card opens the vault from its open button, not from a tap elsewhere on it.
    Tap("Packages/Content/DezivesVault");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("Confirm"));
    Tap("Packages/Content/DezivesVault/Open");
    Game().Wait("Confirm");
    Tap("Confirm");
    Game().RunUntil([&] { return vault.Tier() == 1; }, 10);
    EXPECT_EQ(vault.Tier(), 1);
    CollectAll();
    Game().Seconds(7);
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
    EXPECT_EQ(ServerGems(), 500 - 15 + held);
    // The next tier starts empty.
    ASSERT_TRUE(Shows("Packages/Content/DezivesVault"));
    EXPECT_FALSE(Shows("DezivesVault/Open"));
    Game().ExpectText("VAULT 2");
    Game().ExpectText("0%");
}

TEST_F(OlderPacksStore, ASpecialOfferCardShowsItsItemsPricesAndTimeLeftAndTheGameInstallsNoOfferForItsPresenter) {
    BootToHome(500);
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Settle();
    // The presenter of the packages waits on a retriever that never holds an offer.
    const Ref<offers::SpecialOfferCardPresenter> presenter =
        Game().Find("Packages/Content")->GetComponent<offers::SpecialOfferCardPresenter>();
    ASSERT_TRUE(presenter);
    EXPECT_FALSE(presenter->ActiveCard());
    EXPECT_FALSE(Game().Find("SpecialOfferStoreCard*"));
    // The game's only retriever has nothing to give, however it is asked.
    const auto* retriever =
        dynamic_cast<const offers::NullSpecialOfferRetriever*>(&App::SpecialOfferDependenciesHolder().OfferRetriever());
    ASSERT_TRUE(retriever);
    EXPECT_FALSE(retriever->HasValidOffer());
    EXPECT_TRUE(retriever->GetAvailableOffers().empty());
    EXPECT_FALSE(retriever->GetOffer("specialoffer30"));

    // Two weapons, 500 gems and 1,000 coins, sold for real money and seen by many.
    SpecialOfferData offer;
    offer.Layout.TitleId = "SpecialOfferMarksmanKitTitle";
    offer.Layout.ShowHighDemandTag = true;
    offer.Layout.ShowRecentlyBought = 10;
    offer.Layout.ShowPercent = true;
    offer.Layout.ShowCrossedPrice = true;
    offer.Layout.ShowValueX = true;
    offer.Layout.AvailablePurchases = 3;
    offer.Layout.ExpiresAt = core::TrustedClock::UtcNow().ToUnixSeconds() + 3600;
    offer.Contents.weapons = {"Osprey", "Harrier"};
    offer.Contents.gems = 500;
    offer.Contents.gold = 1000;
    offer.Pricing = SpecialOfferPricing(bundles::BundleId::Id() + ".specialoffer30",
                                        bundles::BundleId::Id() + ".specialoffer10", 0, 0);
    const Ref<SceneObject> packages = Game().Find("Packages/Content");
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("offers/special/SpecialOfferStoreCard"),
                                                Ref(&packages->GetTransform()));
    object->GetTransform().SetAsFirstSibling();
    const Ref<offers::SpecialOfferCard> card = object->GetComponent<offers::SpecialOfferCard>();
    int taps = 0;
    card->SetupUserInterface(offer, [&] { ++taps; });
    Settle();
    Game().ExpectText("MARKSMAN KIT");
    Game().ExpectText("Osprey");
    Game().ExpectText("Harrier");
    Game().ExpectText("5,000");  // the gems, shown ten times as large
    Game().ExpectText("1,000");
    Game().ExpectText("Limit: 3");
    // The store's prices of the product and of the one it is compared with, and what that saves.
    Game().ExpectText(offer.Pricing.DisplayableDiscountedPrice());
    Game().ExpectText(offer.Pricing.DisplayableOldPrice());
    ASSERT_GT(offer.Pricing.Discount(), 0.F);
    Game().ExpectText(
        "x" + std::to_string(offers::SpecialOfferCardBottomPopulator::ValueMultiplier(offer.Pricing.Discount())));
    // Four item cards and three plus signs between them, wide enough for the big foot sold for money.
    EXPECT_EQ(object->GetComponentsInChildren<offers::SpecialOfferCurrencyCardPopulator>().size(), 2U);
    EXPECT_EQ(object->GetComponentsInChildren<offers::SpecialOfferWeaponCardPopulator>().size(), 2U);
    EXPECT_FALSE(card->UseShortLayout());
    EXPECT_EQ(card->PressureMode(), offers::SpecialOfferCard::PressureType::RecentlyPurchasedAnimation);
    EXPECT_TRUE(Shows("SpecialOfferStoreCard/Bottoms/BigIap"));
    EXPECT_FALSE(Shows("SpecialOfferStoreCard/Bottoms/BigDiamonds"));
    EXPECT_TRUE(Shows("SpecialOfferStoreCard/RecentlyBought"));
    EXPECT_FALSE(Shows("SpecialOfferStoreCard/HighDemand"));
    const std::string recent = Game().Find("SpecialOfferStoreCard/RecentlyBought/Label")->GetComponent<Label>()->Text();
    const int bought = std::stoi(recent);
    EXPECT_GE(bought, 8);
    EXPECT_LE(bought, 12);
    EXPECT_EQ(recent, std::to_string(bought) + " bought recently");
    EXPECT_FALSE(Game().Find("SpecialOfferStoreCard/Bottoms/BigIap/Time/Left")->GetComponent<Label>()->Text().empty());
    Shot("older_store_special_offer_card.png");
    Tap("SpecialOfferStoreCard");
    EXPECT_EQ(taps, 1);
    Destroy(Ref<Object>(object));
    Settle();

    // A lone currency for gems, ending in two seconds: a short card with the diamond foot and the steady tag; at
    // its end the foot gives way to the ended note.
    SpecialOfferData small;
    small.Layout.TitleId = "SpecialOfferDiamondCrateTitle";
    small.Layout.ShowHighDemandTag = true;
    small.Layout.AvailablePurchases = 1;
    small.Layout.ExpiresAt = core::TrustedClock::UtcNow().ToUnixSeconds() + 4;
    small.Contents.gold = 20000;
    small.Pricing = SpecialOfferPricing("", "", 300, 150);
    const Ref<SceneObject> shortObject = Instantiate(
        Resources::Load<SceneObject>("offers/special/SpecialOfferStoreCard"), Ref(&packages->GetTransform()));
    shortObject->GetTransform().SetAsFirstSibling();
    const Ref<offers::SpecialOfferCard> shortCard = shortObject->GetComponent<offers::SpecialOfferCard>();
    shortCard->SetupUserInterface(small, {});
    Game().Seconds(0.5);
    EXPECT_TRUE(shortCard->UseShortLayout());
    EXPECT_EQ(shortCard->PressureMode(), offers::SpecialOfferCard::PressureType::StaticHighDemand);
    EXPECT_TRUE(Shows("SpecialOfferStoreCard/HighDemand"));
    EXPECT_FALSE(Shows("SpecialOfferStoreCard/RecentlyBought"));
    EXPECT_TRUE(Shows("SpecialOfferStoreCard/Bottoms/ShortDiamonds"));
    Game().ExpectText("Only 1 left");
    Game().ExpectText("150");
    Shot("older_store_special_offer_card_short.png");
    Game().Seconds(5);
    EXPECT_FALSE(Shows("SpecialOfferStoreCard/Bottoms"));
    EXPECT_TRUE(Shows("SpecialOfferStoreCard/Ended"));
}

// A loot box that comes with a pack bought in the older store opens in the pack's own collect-rewards sequence, after
// what the pack gave outright, and once.
TEST_F(OlderPacksStore, ALootBoxThatComesWithACurrencyPackOpensOnceInItsCollectRewards) {
    BootToHome(10);
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue products = world.Content("backend/products.json");
        products.Set("com.brisvale.karvex.hardcurrencypack3",
                     JsonValue::Parse(R"({"gems": 120, "lootBoxes": [{"lootBoxID": "supply-cache-elite",
                                          "lootBoxVisualID": "elite", "amount": 1}]})"));
        world.SetContent("backend/products.json", products);
    });
    economy::LootBoxService& boxes = App::ServicesProvider().GetLootBoxService();
    PresentPackStore(Shell().ViewPresenter(), Category::HardCurrency);
    Game().Seconds(1.5);
    Tap("HardPack3/Price");
    EXPECT_EQ(SequenceShown(12), (std::vector<std::string>{"collect", "box"}));
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 0) << "nothing left to open";
    EXPECT_FALSE(Shows("CollectRewardsPopup/GetIt") || Shows("CollectRewardsPopup/Continue") || Shows("Claim"));
    // The gems of the pack and those the box drew, on the server as in the game.
    EXPECT_GE(App::User().HardCurrency(), 130);
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

// The same for a special offer bought through the older store's card: its presenter shows the offer's rewards and its
// loot box after them. The game installs no offer for that card, so the served offer is bought here through the
// offers' own buyer, as the card's tap does.
TEST_F(OlderPacksStore, ASpecialOffersLootBoxOpensOnceAfterTheOffersRewardsOnTheOlderCard) {
    BootToHome(10);
    StoreService& service = App::ServicesProvider().GetStoreService();
    service.LoadOffers();
    const auto served = [&]() -> const SpecialOfferData* {
        for (const SpecialOfferData& offer : service.GetOffers()) {
            if (offer.Id == "supply-drop") return &offer;
        }
        return nullptr;
    };
    ASSERT_TRUE(Game().RunUntil([&] { return served() != nullptr; }, 10));
    const SpecialOfferData offer = *served();
    ASSERT_EQ(offer.Contents.lootBoxes.size(), 1U);
    economy::LootBoxService& boxes = App::ServicesProvider().GetLootBoxService();
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Settle();
    economy::CollectRewardsPopupPlayer& player =
        economy::CollectRewardsPopupPlayer::Of(*FindObjectOfType<ui::PopupFactory>());
    int bought = 0;
    App::SpecialOfferDependenciesHolder().OfferBuyer().BuySpecialOffer(
        offer,
        [&](const SpecialOfferData& what, bool success) {
            ASSERT_TRUE(success);
            ++bought;
            offers::SpecialOfferCardPresenter::CollectRewards(player, what);
        },
        {});
    EXPECT_EQ(SequenceShown(12), (std::vector<std::string>{"collect", "box"}));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 0) << "nothing left to open";
    EXPECT_GE(App::User().HardCurrency(), 10 + 150);
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

// And for a pack bought from the popup that offers packs to a player short of diamonds: its loot box opens after the
// diamonds, in the same sequence.
TEST_F(OlderPacksStore, ALootBoxThatComesWithAPackOfTheShortfallPopupOpensOnceInItsCollectRewards) {
    BootToHome(10);
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue products = world.Content("backend/products.json");
        products.Set("com.brisvale.karvex.hardcurrencypack3",
                     JsonValue::Parse(R"({"gems": 120, "lootBoxes": [{"lootBoxID": "supply-cache-elite",
                                          "lootBoxVisualID": "elite", "amount": 1}]})"));
        world.SetContent("backend/products.json", products);
    });
    Game().Server().Script("metagame.notEnoughCurrencyHandler.getOptions", backend::Reply::Answer(JsonValue::Parse(R"(
        {"options": [{"uniqueId": "hardcurrencypack3", "valueMultiplier": 1, "amount": 120}]})")));
    economy::LootBoxService& boxes = App::ServicesProvider().GetLootBoxService();
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 100, "BuyWeapon", {}});
    Game().Seconds(1.5);
    Game().ExpectText("Case of diamonds");
    Tap("Center/Buy");
    EXPECT_EQ(SequenceShown(12), (std::vector<std::string>{"collect", "box"}));
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 0) << "nothing left to open";
    EXPECT_GE(App::User().HardCurrency(), 130);
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

}  // namespace
}  // namespace karvex::store
