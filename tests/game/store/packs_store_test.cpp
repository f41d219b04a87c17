#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/profile/profile.h"
#include "game/store/legacy/currency_card.h"
#include "game/store/legacy/packs_store.h"
#include "game/store/legacy/packs_store_screen.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/subscriptions/perks/store_subscription.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran on the home screen, whose store configuration leaves the store to its older screen.
class OlderPacksStore : public menus::MenusTest {
protected:
    void BootToHome(int gems = 500) {
        Boot(Veteran);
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
    // A category without a window here leaves the window as it is.
    Store()->SelectSubCategory(Category::DailyDeals);
    EXPECT_EQ(ShownWindow(), "Packages");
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

TEST_F(OlderPacksStore, TheHubsPackagesButtonShowsThePackagesWithThePiggyBankSoldOnceItCanBeBroken) {
    BootToHome(100);
    offers::NewPiggyBankConfig config;
    config.MinimumLevel = 0;
    offers::NewPiggyBankConfig::DefaultFactory().Override = config;
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    bank.SetCurrentAmount(bank.MaxAmount() / 2 - 1);
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Game().Seconds(1.5);
    // The hub asks for the featured offers, which this store has no window for: its packages show.
    EXPECT_EQ(ShownWindow(), "Packages");
    ASSERT_TRUE(Shows("Packages/Content/PiggyBank"));
    EXPECT_TRUE(Shows("PiggyBank/NotBuyable"));
    EXPECT_FALSE(Shows("PiggyBank/Price"));
    Tap("Packages/Content/PiggyBank");
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 100);

    bank.SetCurrentAmount(bank.MaxAmount());
    const int held = bank.CurrentAmount();
    Game().Seconds(0.5);
    EXPECT_TRUE(Shows("PiggyBank/Price"));
    EXPECT_TRUE(Shows("PiggyBank/FrameFull"));
    EXPECT_TRUE(Shows("PiggyBank/Expires"));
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

}  // namespace
}  // namespace karvex::store
