#include <gtest/gtest.h>

#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_items.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/view_selectors.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

TEST(PackStoreViewSelectors, TakeTheFirstEntryOfAKeyAndAnswerNoneWithout) {
    CardViewSelector cards;
    cards.cardViews = {{CardType::Weapon, "WeaponSmall", ""},
                       {CardType::Weapon, "OtherSmall", "OtherLarge"},
                       {CardType::Gear, "GearSmall", "GearLarge"}};
    const struct {
        CardType type;
        CardSize size;
        const char* expected;
    } cases[] = {
        {CardType::Weapon, CardSize::Small, "WeaponSmall"},
        {CardType::Weapon, CardSize::Large, ""},  // only the first entry of a type counts
        {CardType::Gear, CardSize::Large, "GearLarge"},
        {CardType::Mods, CardSize::Small, ""},
    };
    for (const auto& [type, size, expected] : cases)
        EXPECT_EQ(cards.Select(type, size), expected) << EnumName(type) << " " << EnumName(size);

    PanelViewSelector panels;
    panels.panelViews = {{PanelType::Regular, "First"}, {PanelType::Regular, "Second"}};
    EXPECT_EQ(panels.Select(PanelType::Regular), "First");
    EXPECT_EQ(panels.Select(PanelType::Currency), "");

    TabsViewSelector tabs;
    tabs.items = {{Category::PvP, "TokensTab"}};
    EXPECT_EQ(tabs.Select(Category::PvP), "TokensTab");
    EXPECT_EQ(tabs.Select(Category::Packages), "");

    PanelColoring coloring;
    coloring.panelColoringInfos = {{TopBarColor::Gold, Color{1, 0.6F, 0, 1}, Sprite("gold")}};
    EXPECT_EQ(coloring.Select(TopBarColor::Gold).icon, Sprite("gold"));
    // A colour without an entry gives a clear bar and no icon.
    const PanelColoring::PanelColoringInfo none = coloring.Select(TopBarColor::Tickets);
    EXPECT_EQ(none.type, TopBarColor::Gray);
    EXPECT_EQ(none.color.a, 0);
    EXPECT_FALSE(none.icon);
}

/// The selectors and panels the store ships with.
class ShippedViewSelectors : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
};

TEST_F(ShippedViewSelectors, GiveEveryPanelTypeTabAndTopBarATemplateOrLookThatExists) {
    const Ref<PanelViewSelector> panels = Resources::Load<PanelViewSelector>("store/packstore/PanelViewSelector");
    for (const PanelType type : EnumValues<PanelType>()) {
        const std::string view = panels->Select(type);
        EXPECT_TRUE(Resources::Load<SceneObject>(view)->GetComponent<PanelView>()) << EnumName(type) << " " << view;
    }
    const Ref<TabsViewSelector> tabs = Resources::Load<TabsViewSelector>("store/packstore/TabsViewSelector");
    for (const Category category : EnumValues<Category>()) {
        const std::string view = tabs->Select(category);
        EXPECT_TRUE(Resources::Load<SceneObject>(view)->GetComponent<PackStoreTabView>()) << EnumName(category);
    }
    const Ref<CardViewSelector> cards = Resources::Load<CardViewSelector>(CardViewSelector::Path);
    for (const CardViewSelector::ListElem& entry : cards->cardViews) {
        for (const std::string& view : {entry.smallCard, entry.largeCard})
            EXPECT_TRUE(Resources::Load<SceneObject>(view)->GetComponent<CardView>()) << EnumName(entry.type);
    }
    const Ref<PanelColoring> coloring = Resources::Load<PanelColoring>("store/packstore/PanelColoring");
    for (const TopBarColor color : EnumValues<TopBarColor>())
        EXPECT_GT(coloring->Select(color).color.a, 0) << EnumName(color);
}

TEST_F(ShippedViewSelectors, ATitledPanelTakesItsBarsLookAndSwitchesToItsTimedTitleWhileItCountsDown) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/SubtitledPanel"));
    const Ref<SubtitledPanelView> panel = object->GetComponent<SubtitledPanelView>();
    ASSERT_TRUE(panel);
    bool timed = false;
    panel->isTimed = [&timed] { return timed; };
    panel->Activate(
        PanelInfo(PanelType::Subtitled, Category::HardCurrency, TopBarColor::Diamond, "HardCurrencyName", {}));
    const auto find = [&](const char* name) -> SceneObject& {
        return object->GetTransform().Find(name)->GetSceneObject();
    };
    const Ref<PanelColoring> coloring = Resources::Load<PanelColoring>("store/packstore/PanelColoring");
    EXPECT_EQ(find("Header/TopBar").GetComponent<Image>()->GetColor(), coloring->Select(TopBarColor::Diamond).color);
    EXPECT_TRUE(find("Header/Icon").ActiveSelf());
    EXPECT_EQ(find("Subtitle").GetComponent<Label>()->Text(), "Your first diamonds pack counts double!");
    EXPECT_TRUE(find("Header/Title").ActiveSelf());
    EXPECT_FALSE(find("Header/TimedTitle").ActiveSelf());
    timed = true;
    panel->SetTimedElems();
    EXPECT_FALSE(find("Header/Title").ActiveSelf());
    EXPECT_TRUE(find("Header/TimedTitle").ActiveSelf());

    // A bar of no colour of its own, and a category of no currency: no icon, and no currency in the message.
    panel->Activate(PanelInfo(PanelType::Subtitled, Category::Packages, TopBarColor::Gray, "StoreTabPackages", {}));
    EXPECT_FALSE(find("Header/Icon").ActiveSelf());
    EXPECT_EQ(panel->GetCurrencyName(), "");
}

TEST_F(ShippedViewSelectors, AWeaponDealNamesItsWeaponsTierAndAnItemWithoutAWeaponLeavesTheCardAsItIs) {
    const auto card = [](std::vector<std::string> weapons) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/WeaponCard"));
        auto item = std::make_shared<StoreItemPackBuyable>(
            "deal", metagame::Cost{.gems = 90}, metagame::Cost{.gems = 120}, 0.25F, "currentTierAssault", "", false,
            StoreItems(0, 0, 0, weapons, {}, {}, {}), 1.0F, std::nullopt, std::nullopt, false);
        object->GetComponent<WeaponCardView>()->Activate(
            CardInfo(CardType::Weapon, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
        return object;
    };
    const auto text = [](const Ref<SceneObject>& object, const char* name) {
        return object->GetTransform().Find(name)->GetComponent<Label>()->Text();
    };
    const Ref<SceneObject> harrier = card({"Harrier"});
    EXPECT_EQ(text(harrier, "Title"), "HARRIER");
    EXPECT_EQ(text(harrier, "Tier"), "TIER 1 WEAPON");
    const Ref<SceneObject> none = card({});
    EXPECT_EQ(text(none, "Title"), "");
    EXPECT_EQ(text(none, "Tier"), "");
}

TEST_F(ShippedViewSelectors, APriceShowsTheIconOfItsOwnCurrencyOrOfTheOneItIsGiven) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/WeaponCard"));
    const Ref<PricedCardView> view = object->GetComponent<PricedCardView>();
    ASSERT_TRUE(view);
    const Ref<SceneObject> gold = &SceneObject::Create("Gold"), gem = &SceneObject::Create("Gem"),
                           token = &SceneObject::Create("Token");
    const struct {
        std::optional<metagame::Cost> cost;
        std::optional<Currency> given;
        bool gold, gem, token;
    } cases[] = {
        {metagame::Cost{.gold = 500}, std::nullopt, true, false, false},
        {metagame::Cost{.gems = 90}, std::nullopt, false, true, false},
        {metagame::Cost{.tokens = 3}, std::nullopt, false, false, true},
        // Gold goes before diamonds when an item costs both.
        {metagame::Cost{.gold = 500, .gems = 90}, std::nullopt, true, false, false},
        // Sold for money: no currency icon.
        {std::nullopt, std::nullopt, false, false, false},
        // A currency given wins over the item's own.
        {metagame::Cost{.gems = 90}, Currency::PVP, false, false, true},
        {metagame::Cost{.gems = 90}, Currency::Iap, false, false, false},
    };
    for (const auto& c : cases) {
        auto item = std::make_shared<StoreItemPackBuyable>("deal", c.cost, std::nullopt, 0, "deal", "", false,
                                                           StoreItems(0, 0, 0, {"Harrier"}, {}, {}, {}), 1.0F,
                                                           std::nullopt, std::nullopt, false);
        view->Activate(CardInfo(CardType::Weapon, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
        view->SetCurrencyIcon(gold, gem, token, c.given);
        const std::string trace = (c.cost ? std::to_string(c.cost->gold) + "/" + std::to_string(c.cost->gems) + "/" +
                                                std::to_string(c.cost->tokens)
                                          : std::string("money")) +
                                  (c.given ? " as " + std::string(EnumName(*c.given)) : std::string());
        EXPECT_EQ(gold->ActiveSelf(), c.gold) << trace;
        EXPECT_EQ(gem->ActiveSelf(), c.gem) << trace;
        EXPECT_EQ(token->ActiveSelf(), c.token) << trace;
    }
    // An icon the card lacks is passed over.
    view->SetCurrencyIcon({}, gem, {}, Currency::Hard);
    EXPECT_TRUE(gem->ActiveSelf());
}

TEST_F(ShippedViewSelectors, ANoOfferCardWarnsInItsKeysWordsInCapitals) {
    const Ref<CardViewSelector> cards = Resources::Load<CardViewSelector>(CardViewSelector::Path);
    const Ref<SceneObject> object =
        Instantiate(Resources::Load<SceneObject>(cards->Select(CardType::NoOffersAvailable, CardSize::Small)));
    const Ref<NoOfferAvailableCardView> view = object->GetComponent<NoOfferAvailableCardView>();
    ASSERT_TRUE(view);
    CardInfo info(CardType::NoOffersAvailable, Category::SpecialBullets);
    info.ValueKey = "NoSpecialBulletsOffersAvailable";
    view->Activate(info);
    const Ref<Label> text = object->GetTransform().Find("Message")->GetComponent<Label>();
    EXPECT_EQ(text->Text(), ToUpper(localization::Localization::Get("NoSpecialBulletsOffersAvailable"),
                                    localization::Localization::CurrentCulture()));
    EXPECT_NE(text->Text(), "NOSPECIALBULLETSOFFERSAVAILABLE");
    view->SetMessage("As it is");
    EXPECT_EQ(text->Text(), "As it is");
}

}  // namespace
}  // namespace karvex::store
