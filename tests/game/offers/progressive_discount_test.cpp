#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/errors.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/offers/progressive/progressive_discount_handler.h"
#include "game/offers/progressive/progressive_discount_views.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/post_purchase_discount.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::offers {

using menus::MenusScreen;
using store::Category;
using State = ProgressiveDiscountCurrencyCard::State;

/// A connected veteran on the home screen, who buys currency packs in the pack store.
class ProgressiveDiscountTest : public menus::MenusTest {
protected:
    void BootToHome() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Seconds(1);
    }

    void OpenStore(Category category) {
        store::PresentPackStore(Shell().ViewPresenter(), category);
        Settle();
        Game().Seconds(1);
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

    static Ref<ProgressiveDiscountMainView> Ladder() { return Popup<ProgressiveDiscountMainView>(); }

    bool LadderShows() { return Shows("ProgressiveDiscountMainView/Frame"); }

    JsonValue ServerLadder() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["postPurchaseDiscount"]; });
        return state;
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    /// The states of the popup's six cards.
    std::vector<State> CardStates() {
        std::vector<State> states;
        for (int index = 0; index < 6; ++index) {
            const Ref<SceneObject> card = Game().Find("ProgressiveDiscountMainView/Card" + std::to_string(index));
            states.push_back(card ? card->GetComponent<ProgressiveDiscountCurrencyCard>()->CurrentState()
                                  : State::Pending);
        }
        return states;
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }
};

inline store::StoreItemPackData& PackNamed(const std::string& uniqueId) {
    for (const Ref<store::StoreItemPackData>& pack : App::User().StoreItemPacks()) {
        if (pack && pack->UniqueId() == uniqueId) return *pack;
    }
    throw std::runtime_error("no pack " + uniqueId);
}

namespace {

TEST_F(ProgressiveDiscountTest, ABoughtGemPackOpensTheLadderWhoseStepsSellItsGemsCheaperUntilTheFreeLastOne) {
    BootToHome();
    App::User().SetHardCurrency(0);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 0; });
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack2");  // 55 gems, tier 5
    Game().RunUntil([] { return App::User().HardCurrency() == 55; });
    // The ladder waits for the purchase's own popups.
    EXPECT_FALSE(LadderShows());
    CollectAll();
    Game().RunUntil([&] { return LadderShows(); });
    Game().Seconds(1.5);
    Shot("progressive_discount_step1.png");
    EXPECT_EQ(CardStates(), (std::vector{State::Bought, State::OnFocus, State::Pending, State::Pending, State::Pending,
                                         State::Pending}));
    // Each state's clip has drawn it: the check on the bought rung, the frame and full colour on the one on offer.
    const auto shows = [this](const std::string& name) {
        const Ref<SceneObject> object = Game().Find("ProgressiveDiscountMainView/" + name);
        return object && object->ActiveInHierarchy();
    };
    const auto tint = [this](int card) {
        return Game()
            .Find("ProgressiveDiscountMainView/Card" + std::to_string(card) + "/Picture")
            ->GetComponent<Image>()
            ->GetColor();
    };
    EXPECT_TRUE(shows("Card0/Bought"));
    EXPECT_FALSE(shows("Card0/Focus"));
    EXPECT_TRUE(shows("Card1/Focus"));
    EXPECT_FALSE(shows("Card1/Bought"));
    EXPECT_FALSE(shows("Card2/Focus"));
    EXPECT_FALSE(shows("Card2/Bought"));
    EXPECT_EQ(tint(1), Color::White);
    const Ref<ClipPlayer> focusClips = Game().Find("ProgressiveDiscountMainView/Card1")->GetComponent<ClipPlayer>();
    ASSERT_TRUE(focusClips);
    EXPECT_TRUE(focusClips->IsPlaying("OnFocus"));
    EXPECT_LT(tint(0).r, 0.5F);
    EXPECT_LT(tint(2).r, 0.5F);
    // Every rung wears its tag, the one bought at full price its 0% more; every rung still to buy shows its new price
    // once: the one on offer on its button, the later ones under their old price, as each state's clip draws them.
    const auto tag = [this](int card) {
        return Game()
            .Find("ProgressiveDiscountMainView/Card" + std::to_string(card) + "/Tag/Label")
            ->GetComponent<Label>()
            ->Text();
    };
    for (int card = 0; card <= 5; ++card) EXPECT_TRUE(shows("Card" + std::to_string(card) + "/Tag")) << card;
    EXPECT_EQ(tag(0), "+0%\nMORE");
    EXPECT_EQ(tag(1), "-20%\nOFF");
    EXPECT_EQ(tag(4), "-80%\nOFF");
    EXPECT_FALSE(shows("Card0/Buy"));
    EXPECT_FALSE(shows("Card0/Later"));
    EXPECT_TRUE(shows("Card1/Buy/Label"));
    EXPECT_FALSE(shows("Card1/Later"));
    for (int card = 2; card <= 5; ++card) {
        EXPECT_FALSE(shows("Card" + std::to_string(card) + "/Buy")) << card;
        EXPECT_TRUE(shows("Card" + std::to_string(card) + "/Later")) << card;
    }
    const auto price = [this](int card, const char* part) {
        return Game()
            .Find("ProgressiveDiscountMainView/Card" + std::to_string(card) + "/" + part)
            ->GetComponent<Label>()
            ->Text();
    };
    EXPECT_NE(price(2, "Later"), price(2, "Before/Value"));
    EXPECT_THAT(price(2, "Later"), testing::HasSubstr("$")) << "the rung's own price";
    // The free rung's price, green and exclaimed, is the free text itself.
    EXPECT_EQ(Game().Find("ProgressiveDiscountMainView/Card5/Later")->GetComponent<Label>()->Text(),
              "<color=#07B90D>FREE!</color>");
    Game().ExpectText("FREE!");
    EXPECT_EQ(ServerLadder()["originalProductID"].AsString(), "com.brisvale.karvex.hardcurrencypack2");
    EXPECT_EQ(ServerLadder()["level"].AsInt(), 1);

    // Each paid step grants the opening pack's gems again, and the server follows the ladder.
    for (int step = 1; step <= 4; ++step) {
        const int gems = App::User().HardCurrency();
        Tap("ProgressiveDiscountMainView/Card" + std::to_string(step) + "/Buy");
        Game().RunUntil([&] { return App::User().HardCurrency() == gems + 55; });
        CollectAll();
        Game().RunUntil([&] { return LadderShows(); });
        Game().Seconds(1.5);
        EXPECT_EQ(ServerLadder()["level"].AsInt(), step + 1) << step;
        EXPECT_EQ(CardStates()[static_cast<std::size_t>(step) + 1], State::OnFocus) << step;
    }
    Shot("progressive_discount_step5.png");
    // The free step is claimed from the server, which grants it once and closes the ladder.
    const int gems = App::User().HardCurrency();
    Tap("ProgressiveDiscountMainView/Card5/Buy");
    Game().RunUntil([&] { return App::User().HardCurrency() == gems + 55; });
    CollectAll();
    Game().Seconds(2);
    EXPECT_FALSE(LadderShows());
    EXPECT_EQ(ServerLadder()["level"].AsInt(), 0);
    EXPECT_EQ(App::User().HardCurrency(), 55 * 6);
    EXPECT_EQ(ServerGems(), 55 * 6);
}

TEST_F(ProgressiveDiscountTest, ClosingAsksFirstAndLeavingEndsTheLadderOnBothSides) {
    BootToHome();
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack3");
    CollectAll();
    Game().RunUntil([&] { return LadderShows(); });
    Game().Seconds(1.5);
    Tap("ProgressiveDiscountMainView/Frame/Header/Close");
    Game().Seconds(1);
    EXPECT_FALSE(LadderShows());
    Shot("progressive_discount_lose.png");
    Game().ExpectText("Leave the discount?");
    // Only its own buttons close it.
    Back();
    Game().ExpectText("Leave the discount?");
    Tap("LoseProgressiveDiscountPopupView/Frame/Buttons/Return");
    Game().Seconds(1);
    EXPECT_TRUE(LadderShows());
    EXPECT_EQ(ServerLadder()["level"].AsInt(), 1);

    Tap("ProgressiveDiscountMainView/Frame/Header/Close");
    Game().Seconds(1);
    Tap("LoseProgressiveDiscountPopupView/Frame/Buttons/Exit");
    Game().Seconds(1);
    EXPECT_FALSE(LadderShows());
    EXPECT_FALSE(Shows("LoseProgressiveDiscountPopupView/Frame"));
    Game().RunUntil([&] { return ServerLadder()["level"].AsInt() == 0; });
}

TEST_F(ProgressiveDiscountTest, AStepLeftBeforeItWasSeenIsNotCountedWhenTheNextLadderIsSeen) {
    const auto impressions = [] {
        std::vector<std::string> positions;
        for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
            if (event["parameters"]["offer_name"].AsString() == "Diamonds Progressive Discount")
                positions.push_back(event["parameters"]["offer_position"].AsString());
        }
        return positions;
    };
    const auto waiting = [this] {
        return Game().Find("ProgressiveDiscountMainView")->GetComponents<analytics::OfferImpressionTarget>().size();
    };
    BootToHome();
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack2");
    CollectAll();
    Game().RunUntil([&] { return LadderShows(); });
    Game().Seconds(1.5);
    EXPECT_EQ(impressions(), std::vector<std::string>{"2"});
    // The next step bought: the ladder, still up, offers step 2 and is left within the half second before its next
    // look, so that no impression of that step is logged.
    Tap("ProgressiveDiscountMainView/Card1/Buy");
    Game().Tap("CollectRewardsPopup/GetIt");
    ASSERT_TRUE(Game().RunUntil([&] { return waiting() > 0; }));
    Game().Tap("ProgressiveDiscountMainView/Frame/Header/Close");
    Tap("LoseProgressiveDiscountPopupView/Frame/Buttons/Exit");
    Game().RunUntil([&] { return ServerLadder()["level"].AsInt() == 0; });
    Game().Seconds(1);
    EXPECT_EQ(impressions(), std::vector<std::string>{"2"});

    // A new ladder, seen, is counted once, at its own first step.
    Tap("Card hardcurrencypack2");
    CollectAll();
    Game().RunUntil([&] { return LadderShows(); });
    Game().Seconds(1.5);
    EXPECT_EQ(impressions(), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(waiting(), 0U);
}

TEST_F(ProgressiveDiscountTest, OnlyQualifyingCurrencyPacksOpenTheLadderAndItsRungsAreTheDearestPacksWithinTheTarget) {
    BootToHome();
    struct Case {
        const char* pack;
        bool opens;
    };
    for (const Case& c :
         {Case{"hardcurrencypack1", false}, Case{"hardcurrencypack2", true}, Case{"softcurrencypack6", true},
          Case{"pvpcurrencypack3", true}, Case{"storeStarterPack", false}}) {
        EXPECT_EQ(ProgressiveDiscount::IsValidCurrencyPack(&PackNamed(c.pack)), c.opens) << c.pack;
    }
    // The pattern's own cases, on a product id alone.
    struct Id {
        const char* id;
        bool matches;
    };
    for (const Id& c :
         {Id{"com.brisvale.karvex.hardcurrencypack5", true}, Id{"com.quendra.karvex.kr.pvpcurrencypack", true},
          Id{"com.brisvale.karvex.hardcurrencypack5x", false}, Id{"com.brisvale.karvex.Hardcurrencypack5", false},
          Id{"com.brisvale.karvex.goldcurrencypack5", false}, Id{"com.karvex.game.hardcurrencypack5", false}}) {
        EXPECT_EQ(std::regex_match(c.id, std::regex(ProgressiveDiscount::currencyPackPattern)), c.matches) << c.id;
    }

    // Each rung sells the dearest discount pack within 0.1 of its target, and the last is a free claim.
    ProgressiveDiscountHandler handler(App::MetagameCommunication());
    ProgressiveDiscount ladder(handler);
    struct Rungs {
        const char* pack;
        std::vector<int> tiers;
    };
    for (const Rungs& c :
         {Rungs{"hardcurrencypack2", {5, 4, 3, 2, 1, 0}}, Rungs{"hardcurrencypack3", {10, 8, 6, 4, 2, 0}},
          Rungs{"hardcurrencypack5", {50, 40, 30, 20, 10, 0}}}) {
        store::StoreItemPackData& pack = PackNamed(c.pack);
        ladder.UpdateState(pack, store::IapReward(pack));
        std::vector<int> tiers;
        for (const DiscountItem& rung : ladder.Rungs()) {
            tiers.push_back(rung.Product() ? rung.Product()->IapId()->ExpectedPriceTier()
                                           : (rung.GetDiscountAmount() == 0 ? pack.IapId()->ExpectedPriceTier() : 0));
        }
        EXPECT_EQ(tiers, c.tiers) << c.pack;
        EXPECT_EQ(ladder.ProgressionStep().Value(), 1);
    }
    // A discount pack advances an open ladder and opens none; with the switch off nothing moves it.
    store::DiscountItemPackData& discount = *ladder.Rungs()[1].Product();
    EXPECT_TRUE(ladder.CanBuy(&discount));
    ladder.UpdateState(discount, {});
    EXPECT_EQ(ladder.ProgressionStep().Value(), 2);
    ladder.ProgressionStep().End();
    EXPECT_FALSE(ladder.CanBuy(&discount));
    ProgressiveDiscountConfig::DefaultFactory().Override = ProgressiveDiscountConfig{};
    ProgressiveDiscountConfig::DefaultFactory().Override->NewVersion = false;
    EXPECT_FALSE(ladder.CanBuy(&PackNamed("hardcurrencypack5")));
    ProgressiveDiscountConfig::DefaultFactory().Override.reset();
    EXPECT_TRUE(ladder.CanBuy(&PackNamed("hardcurrencypack5")));
    // The step survives only values of the ladder.
    for (const int value : {-1, 7}) {
        ladder.ProgressionStep().Sync(3);
        ladder.ProgressionStep().Sync(value);
        EXPECT_EQ(ladder.ProgressionStep().Value(), 0) << value;
    }
}

}  // namespace
}  // namespace karvex::offers

namespace karvex::store {
namespace {

/// The older single post-purchase discount, which shows while the ladder is switched off.
class PostPurchaseDiscountTest : public offers::ProgressiveDiscountTest {
protected:
    void SwitchToTheOlderDiscount() {
        offers::ProgressiveDiscountConfig config;
        config.NewVersion = false;
        offers::ProgressiveDiscountConfig::DefaultFactory().Override = config;
        offers::FirstIapDoubleConfig older;
        older.ShouldShowPostPurchaseDiscount = true;
        offers::FirstIapDoubleConfig::DefaultFactory().Override = older;
    }

    static Ref<PostPurchaseDiscountManager> Discount() { return PostPurchaseDiscountManager::Instance(); }
    bool DiscountShows() { return Shows("PostPurchaseDiscountManager/Frame/Body/Root"); }
};

TEST_F(PostPurchaseDiscountTest, AGemPackIsOfferedAgainCheaperAndEachPurchaseFromTheOfferOffersTheNextStep) {
    BootToHome();
    SwitchToTheOlderDiscount();
    App::User().SetHardCurrency(0);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 0; });
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack3");  // 120 gems, tier 10
    Game().RunUntil([] { return App::User().HardCurrency() == 120; });
    CollectAll();
    Game().RunUntil([&] { return DiscountShows(); });
    EXPECT_FALSE(LadderShows());
    Shot("post_purchase_discount.png");
    EXPECT_EQ(Discount()->TimesPurchased(), 1);
    // The badge is made from its own template in its place on the pack's picture.
    const Ref<SceneObject> spot = Game().Find("PostPurchaseDiscountManager/Frame/Body/Root/Picture/BadgeSpot");
    ASSERT_TRUE(spot);
    const Ref<DiscountBadge> badge = spot->GetComponentInChildren<DiscountBadge>();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->GetComponentInChildren<Label>()->Text(), "20%");
    Game().ExpectText("1,200");
    const Ref<IBuyable> offered = Discount()->Panel()->Item();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->IapId()->ExpectedPriceTier(), 8);

    // Bought from the offer, the pack's gems come again, and the next step is offered after the thanks.
    Tap("PostPurchaseDiscountManager/Frame/Buttons/Prices/BuyIap");
    Game().RunUntil([] { return App::User().HardCurrency() == 240; });
    EXPECT_EQ(ServerGems(), 240);
    CollectAll();
    Game().RunUntil([&] { return DiscountShows(); });
    EXPECT_EQ(Discount()->TimesPurchased(), 2);

    // Closing gives up the offer.
    Tap("PostPurchaseDiscountManager/Frame/Header/Close");
    Game().Seconds(1);
    EXPECT_FALSE(DiscountShows());
    offers::ProgressiveDiscountConfig::DefaultFactory().Override.reset();
    offers::FirstIapDoubleConfig::DefaultFactory().Override.reset();
}

TEST_F(PostPurchaseDiscountTest, TheStepsAimAtCheaperTiersAndTheBadgeRoundsThePercentDown) {
    BootToHome();
    SwitchToTheOlderDiscount();
    const Ref<PostPurchaseDiscountManager> popup = Discount();
    ASSERT_TRUE(popup);
    struct Case {
        const char* pack;
        int timesPurchased;
        int step;
        int tier;
    };
    // Templates of tiers 80 to 1: the first at most the target, else the last.
    for (const Case& c :
         {Case{"hardcurrencypack1", 0, 1, 1}, Case{"hardcurrencypack2", 0, 1, 4}, Case{"hardcurrencypack2", 2, 3, 2},
          Case{"hardcurrencypack2", 7, 5, 1}, Case{"hardcurrencypack3", 0, 1, 8}, Case{"hardcurrencypack3", 8, 9, 1},
          Case{"hardcurrencypack5", 3, 4, 30}}) {
        StoreItemPackData& pack = offers::PackNamed(c.pack);
        DiscountItemPackData* chosen = popup->SetDiscountBuyable(pack, c.timesPurchased);
        ASSERT_TRUE(chosen) << c.pack;
        EXPECT_EQ(popup->TimesPurchased(), c.step) << c.pack << " " << c.timesPurchased;
        EXPECT_EQ(chosen->IapId()->ExpectedPriceTier(), c.tier) << c.pack << " " << c.timesPurchased;
        EXPECT_EQ(chosen->Original().Get(), &pack);
    }
    // A first purchase of the cheapest tier gets no offer; a discount pack stands for its original.
    EXPECT_FALSE(PostPurchaseDiscountManager::CanSetDiscount(offers::PackNamed("discountpack1"), 0));
    EXPECT_TRUE(PostPurchaseDiscountManager::CanSetDiscount(offers::PackNamed("discountpack1"), 1));
    EXPECT_TRUE(PostPurchaseDiscountManager::CanSetDiscount(offers::PackNamed("hardcurrencypack1"), 0));
    DiscountItemPackData* discount = popup->SetDiscountBuyable(offers::PackNamed("hardcurrencypack5"), 0);
    EXPECT_EQ(PostPurchaseDiscountManager::FindOriginal(discount, 1), &offers::PackNamed("hardcurrencypack5"));
    EXPECT_THROW(PostPurchaseDiscountManager::FindOriginal(&offers::PackNamed("hardcurrencypack5"), 1),
                 InvalidCastError);
    // The pack's picture is the one the store's image map holds under the pack's id, whichever card showed it; a
    // pack the map does not name shows none.
    const Ref<Image> picture = popup->GetTransform().Find("Frame/Body/Root/Picture")->GetComponent<Image>();
    for (const char* id : {"hardcurrencypack7", "softcurrencypack2", "pvpcurrencypack4"}) {
        StoreItemPackData& pack = offers::PackNamed(id);
        popup->UpdateUI(*popup->SetDiscountBuyable(pack, 0), pack);
        ASSERT_TRUE(picture->GetTexture()) << id;
        EXPECT_EQ(ToLower(picture->GetTexture()->Name()), id);
    }
    StoreItemPackData& unnamed = offers::PackNamed("iap1");  // a shards pack
    popup->UpdateUI(*popup->SetDiscountBuyable(unnamed, 0), unnamed);
    EXPECT_FALSE(picture->GetTexture());
    // Only while the ladder is off, and for daily deals only if the pack store allows it.
    EXPECT_TRUE(PostPurchaseDiscountManager::CanShow(PurchaseProcessor::Default));
    offers::ProgressiveDiscountConfig::DefaultFactory().Override.reset();
    EXPECT_FALSE(PostPurchaseDiscountManager::CanShow(PurchaseProcessor::Default));
    offers::FirstIapDoubleConfig::DefaultFactory().Override.reset();
}

}  // namespace
}  // namespace karvex::store
