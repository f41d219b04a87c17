#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/profile.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/daily_deals_repository.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/card_views.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran with gems to spend, on the home screen.
class PackStore : public menus::MenusTest {
protected:
    void BootToHome(int gems = 500) {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        SetGems(gems);
        Game().Seconds(1);
    }

    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    void OpenStore(Category category) {
        PresentPackStore(Shell().ViewPresenter(), category);
        Settle();
        Game().Seconds(1);
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    /// The store's cards that are on screen.
    static std::vector<Ref<CardView>> Cards() {
        std::vector<Ref<CardView>> shown;
        for (const Ref<CardView>& card : FindObjectsOfType<CardView>()) {
            if (card->GetSceneObject().ActiveInHierarchy()) shown.push_back(card);
        }
        return shown;
    }

    /// The fixed spot's fallback offer counts among the daily deals, but is not in their panel.
    static std::vector<Ref<CardView>> CardsOf(Category category) {
        std::vector<Ref<CardView>> cards = Cards();
        std::erase_if(cards, [&](const Ref<CardView>& card) {
            return card->Info().Category != category || card->Info().Type == CardType::FallbackOffer;
        });
        return cards;
    }

    static Ref<CardView> DealOfType(CardType type) {
        for (const Ref<CardView>& card : CardsOf(Category::DailyDeals)) {
            if (card->Info().Type == type) return card;
        }
        return {};
    }

    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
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
};

TEST_F(PackStore, TheDiamondsCounterOpensTheCurrenciesWithTheServersPacks) {
    BootToHome();
    Tap("TopBarView/Right/Currencies/Hard");
    Game().Seconds(1);
    EXPECT_EQ(Stack(), "Home PacksStore");
    Shot("store_currencies.png");
    std::vector<std::string> gems;
    for (const Ref<CardView>& card : CardsOf(Category::HardCurrency)) gems.push_back(card->Info().Item->UniqueId());
    EXPECT_EQ(gems, (std::vector<std::string>{"hardcurrencypack1", "hardcurrencypack2", "hardcurrencypack3",
                                              "hardcurrencypack4", "hardcurrencypack5", "hardcurrencypack6"}));
    EXPECT_EQ(CardsOf(Category::SoftCurrency).size(), 6U);
    Game().ExpectText("$9.99");
}

TEST_F(PackStore, AGemPackBoughtForRealMoneyAddsItsGemsOnceAcrossARelaunch) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack3");
    Game().RunUntil([] { return App::User().HardCurrency() == 130; });
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);
}

TEST_F(PackStore, ADealBoughtForGemsIsSoldOutUntilTheNextDay) {
    BootToHome(500);
    OpenStore(Category::DailyDeals);
    Shot("store_daily_deals.png");
    ASSERT_EQ(CardsOf(Category::DailyDeals).size(), 6U);
    Game().ExpectText("Ends in");

    const Ref<CardView> gear = DealOfType(CardType::Gear);
    ASSERT_TRUE(gear);
    const std::string id = gear->Info().Item->UniqueId();
    const int price = *gear->Info().Item->HardCurrencyCost();
    Tap(gear->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    CollectAll();
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_EQ(ServerGems(), 500 - price);
    const auto soldOut = [&] {
        const Ref<SceneObject> card = Game().Find("Card " + id);
        const Ref<SceneObject> label = card ? Game().Find("Card " + id + "/SoldOut") : nullptr;
        return label && label->ActiveInHierarchy();
    };
    EXPECT_TRUE(soldOut());
    Shot("store_sold_out.png");

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    OpenStore(Category::DailyDeals);
    EXPECT_TRUE(soldOut());

    Game().Clock().Advance(24 * 3600);
    Game().Seconds(2);
    const std::vector<Ref<CardView>> tomorrow = CardsOf(Category::DailyDeals);
    ASSERT_EQ(tomorrow.size(), 6U);
    for (const Ref<CardView>& card : tomorrow) {
        EXPECT_NE(card->Info().Item->UniqueId(), id);
        EXPECT_FALSE(card->Info().Item->AlreadyPurchased);
    }
}

}  // namespace
}  // namespace karvex::store
