/*
 * Drives the store's card, panel and badge views on real templates and checks what ends up in the
 * scene: label texts, textures, scales, colours and active flags. The usual path is to load a
 * template through Resources, instantiate it, wrap a buyable item in a CardInfo, hand that to
 * Activate, and then read children by their transform path. The names and nesting of the
 * template's children are therefore part of what is tested. Look-up tables are filled by hand
 * where a matching rule is at stake, and loaded as assets where their completeness is. Both
 * fixtures create an offline app before the test body runs; the second also routes monitoring
 * messages into a list that the test can read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/asset.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_items.h"
#include "game/store/packstore/views/aspect_ratio_placement.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/daily_gems_offer_view.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/piggy_bank_card_view.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/store/packstore/views/view_selectors.h"
#include "game/store/packstore/views/wonder_pack_deal_card_view.h"
#include "game/store/special_offer_data.h"
#include "support/engine/silent_monitoring.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// The selectors and panels the store ships with.
class ShippedViewSelectors : public GameTest {
protected:
    // The app is created afresh for each test, before the body loads templates or reads
    // App::User(), so a test starts without scene objects left by the one before it.
    void SetUp() override { CreateApp({.offline = true}); }
};

TEST_F(ShippedViewSelectors, TakeTheFirstEntryOfAKeyAndAnswerItsTemplateOrNone) {
    // Answers the component on the loaded template, not on an instance. The selectors are expected
    // to hand back that same template, so the checks below can compare plain pointers.
    const auto card = [](const char* path) {
        return Resources::Load<SceneObject>(std::string("store/packstore/") + path)->GetComponent<CardView>();
    };
    const Ref<CardView> weapon = card("WeaponCard"), other = card("GearCard"), gearLarge = card("GearCardLarge");
    CardViewSelector cards;
    // The first Weapon entry has no large card while the second has one. Asking for a large weapon
    // card must therefore give null: the look-up stops at the first entry whose type matches, even
    // when the slot asked for is empty, and does not go on to gearLarge. The Gear entry, with both
    // slots filled, shows that the size picks the slot.
    cards.cardViews = {
        {CardType::Weapon, weapon, {}}, {CardType::Weapon, other, gearLarge}, {CardType::Gear, other, gearLarge}};
    const struct {
        CardType type;
        CardSize size;
        CardView* expected;
    } cases[] = {
        {CardType::Weapon, CardSize::Small, weapon.Get()},
        {CardType::Weapon, CardSize::Large, nullptr},  // only the first entry of a type counts
        {CardType::Gear, CardSize::Large, gearLarge.Get()},
        {CardType::Mods, CardSize::Small, nullptr},
    };
    for (const auto& [type, size, expected] : cases)
        EXPECT_EQ(cards.Select(type, size).Get(), expected) << EnumName(type) << " " << EnumName(size);

    const Ref<PanelView> first = Resources::Load<SceneObject>("store/packstore/TitledPanel")->GetComponent<PanelView>();
    const Ref<PanelView> second =
        Resources::Load<SceneObject>("store/packstore/SmallTitledPanel")->GetComponent<PanelView>();
    // Both templates have to exist before the comparison below means anything: two null references
    // would be equal, and the check that the first entry wins would pass without any panel loaded.
    ASSERT_TRUE(first && second);
    PanelViewSelector panels;
    panels.panelViews = {{PanelType::Regular, first}, {PanelType::Regular, second}};
    EXPECT_EQ(panels.Select(PanelType::Regular).Get(), first.Get());
    EXPECT_FALSE(panels.Select(PanelType::Currency));

    const Ref<TabsViewSelector> shipped = Resources::Load<TabsViewSelector>("store/packstore/TabsViewSelector");
    TabsViewSelector tabs;
    // The one entry borrows its template from the loaded selector, while Packages is left out of
    // this table. The miss two lines down is thus decided by the table's own entries, not by what
    // the loaded asset holds.
    tabs.items = {{Category::PvP, shipped->Select(Category::PvP)}};
    EXPECT_TRUE(tabs.Select(Category::PvP));
    EXPECT_FALSE(tabs.Select(Category::Packages));

    PanelColoring coloring;
    coloring.panelColoringInfos = {{TopBarColor::Gold, Color{1, 0.6F, 0, 1}, Sprite("gold")}};
    EXPECT_EQ(coloring.Select(TopBarColor::Gold).icon, Sprite("gold"));
    // A colour without an entry gives a clear bar and no icon.
    const PanelColoring::PanelColoringInfo none = coloring.Select(TopBarColor::Tickets);
    // The answer for a missing colour does not carry the colour that was asked for: Tickets goes
    // in and Gray comes back. A caller has to tell a miss by the alpha of 0 or the empty icon, not
    // by the type.
    EXPECT_EQ(none.type, TopBarColor::Gray);
    EXPECT_EQ(none.color.a, 0);
    EXPECT_FALSE(none.icon);
}

// Panels, tabs and bar colours are walked by their enums, so a new enumerator without an entry in
// the asset fails here under its own name. Cards are walked by the entries of the table instead,
// so a card type without an entry passes this test.
TEST_F(ShippedViewSelectors, GiveEveryPanelTypeTabAndTopBarATemplateOrLookThatExists) {
    const Ref<PanelViewSelector> panels = Resources::Load<PanelViewSelector>("store/packstore/PanelViewSelector");
    for (const PanelType type : EnumValues<PanelType>()) {
        EXPECT_TRUE(panels->Select(type)) << EnumName(type);
    }
    const Ref<TabsViewSelector> tabs = Resources::Load<TabsViewSelector>("store/packstore/TabsViewSelector");
    for (const Category category : EnumValues<Category>()) {
        EXPECT_TRUE(tabs->Select(category)) << EnumName(category);
    }
    const Ref<CardViewSelector> cards = Resources::Load<CardViewSelector>(CardViewSelector::Path);
    for (const CardViewSelector::ListElem& entry : cards->cardViews) {
        // Both sizes are required of each entry, since Select answers null for a slot that is
        // empty and does not fall back to the other size.
        for (const Ref<CardView>& view : {entry.smallCard, entry.largeCard}) EXPECT_TRUE(view) << EnumName(entry.type);
    }
    const Ref<PanelColoring> coloring = Resources::Load<PanelColoring>("store/packstore/PanelColoring");
    // An alpha above 0 is the sign that an entry was found, because a colour without one is
    // answered with an alpha of 0.
    for (const TopBarColor color : EnumValues<TopBarColor>())
        EXPECT_GT(coloring->Select(color).color.a, 0) << EnumName(color);
}

TEST_F(ShippedViewSelectors, ATitledPanelTakesItsBarsLookAndSwitchesToItsTimedTitleWhileItCountsDown) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/SubtitledPanel"));
    const Ref<SubtitledPanelView> panel = object->GetComponent<SubtitledPanelView>();
    ASSERT_TRUE(panel);
    bool timed = false;
    // The callback reads the local flag by reference, so the test can change the answer later
    // without setting the callback again. It is in place before Activate, whose choice of title is
    // checked below.
    panel->isTimed = [&timed] { return timed; };
    panel->Activate(
        PanelInfo(PanelType::Subtitled, Category::HardCurrency, TopBarColor::Diamond, "HardCurrencyName", {}));
    const auto find = [&](const char* name) -> SceneObject& {
        return object->GetTransform().Find(name)->GetSceneObject();
    };
    const Ref<PanelColoring> coloring = Resources::Load<PanelColoring>("store/packstore/PanelColoring");
    EXPECT_EQ(find("Header/TopBar").GetComponent<Image>()->GetColor(), coloring->Select(TopBarColor::Diamond).color);
    EXPECT_TRUE(find("Header/Icon").ActiveSelf());
    // The text names diamonds because the panel was activated for HardCurrency. For Packages,
    // further down, GetCurrencyName is empty.
    EXPECT_EQ(find("Header/Subtitle").GetComponent<Label>()->Text(), "Your first diamonds pack counts double!");
    EXPECT_TRUE(find("Header/Title").ActiveSelf());
    EXPECT_FALSE(find("Header/TimedTitle").ActiveSelf());
    timed = true;
    // SetTimedElems makes the titles follow the callback's new answer without another Activate.
    // The two titles exclude each other: one is switched off as the other is switched on.
    panel->SetTimedElems();
    EXPECT_FALSE(find("Header/Title").ActiveSelf());
    EXPECT_TRUE(find("Header/TimedTitle").ActiveSelf());

    // A bar of no colour of its own, and a category of no currency: no icon, and no currency in the message.
    panel->Activate(PanelInfo(PanelType::Subtitled, Category::Packages, TopBarColor::Gray, "StoreTabPackages", {}));
    // This is the same instance that showed the Diamond icon a moment ago, so a second Activate
    // has to switch the icon off. Leaving it untouched for a bar without one would keep the old
    // icon on screen.
    EXPECT_FALSE(find("Header/Icon").ActiveSelf());
    EXPECT_EQ(panel->GetCurrencyName(), "");
}

TEST_F(ShippedViewSelectors, AWeaponDealNamesItsWeaponsTierAndAnItemWithoutAWeaponLeavesTheCardAsItIs) {
    // Builds a weapon card whose item differs between calls in its weapons list alone. The
    // instance is returned rather than the view, since the labels are looked up from its
    // transform.
    const auto card = [](std::vector<std::string> weapons) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/WeaponCard"));
        auto item = std::make_shared<StoreItemPackBuyable>(
            "deal", metagame::Cost{.gems = 90}, metagame::Cost{.gems = 120}, 0.25F, "currentTierAssault", "", false,
            StoreItems(0, 0, 0, weapons, {}, {}, {}, {}, {}), 1.0F, std::nullopt, std::nullopt, false);
        object->GetComponent<WeaponCardView>()->Activate(
            CardInfo(CardType::Weapon, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
        return object;
    };
    const auto text = [](const Ref<SceneObject>& object, const char* name) {
        return object->GetTransform().Find(name)->GetComponent<Label>()->Text();
    };
    const Ref<SceneObject> harrier = card({"Harrier"});
    // The item gives the weapon as "Harrier" and carries no tier text of its own, so both the
    // capitals and the tier line are made while the card is activated.
    EXPECT_EQ(text(harrier, "Title"), "HARRIER");
    EXPECT_EQ(text(harrier, "Tier"), "TIER 1 WEAPON");
    const Ref<SceneObject> none = card({});
    // With an empty weapons list there is no first weapon to name. Activate has to get through
    // that without reading one, and both labels stay empty.
    EXPECT_EQ(text(none, "Title"), "");
    EXPECT_EQ(text(none, "Tier"), "");
}

// A boost names its first bonus above 1, in the order respawn, defence, damage, fire rate, as a whole grouped percent
// before the bonus's name.
TEST_F(ShippedViewSelectors, ABoostCardNamesItsFirstBonusAsAWholePercent) {
    // A multiplier of 1 is neutral, so each case can state the bonuses it is about and leave the
    // others at 1.
    const auto params = [](float spawn, float gear, float damage, float rate) {
        gear::PvpBonusParams bonus;
        bonus.spawnSpeedBonusMult = spawn;
        bonus.gearRatingBonusMult = gear;
        bonus.damageBonusMult = damage;
        bonus.fireRateBonusMult = rate;
        return bonus;
    };
    // The percent is the multiplier less 1. 1.25 gives 25, written with a minus because a faster
    // respawn shortens the wait; 1.105 gives 10.5, which rounds up to 11; 16 gives 1,500 with its
    // group separator. The first row has two bonuses and names the earlier one. A multiplier of
    // 0.5 lies below 1, so it counts as no bonus and the text is empty.
    const struct {
        gear::PvpBonusParams bonus;
        const char* text;
    } cases[] = {
        {params(1.25F, 1.5F, 1, 1), "-25% Respawn time"},
        {params(1, 1.5F, 1.2F, 1), "+50% Defense points"},
        {params(1, 1, 1.105F, 1), "+11% Damage"},
        {params(1, 1, 1, 16), "+1,500% Fire rate"},
        {params(0.5F, 1, 1, 1), ""},
    };
    for (const auto& [bonus, text] : cases) EXPECT_EQ(BoostCardView::SkinInfoToString(bonus), text) << text;
}

// An entry's scale is used as it stands: 0 draws the picture at no size, as a look-up that finds nothing does, which
// also takes the picture away.
TEST_F(ShippedViewSelectors, TheImageMapDrawsAPictureAtItsEntrysScaleEvenAtZero) {
    const Ref<Texture> picture = Resources::Load<Texture>("packs/pictures/SoftCurrencyPack2");
    ItemToImageMap map;
    map.currencyToImageMap = {{Currency::Soft, {picture, 0.5F}}, {Currency::Hard, {picture, 0}}};
    Image& image = SceneObject::Create("Picture").AddComponent<Image>();
    const struct {
        Currency currency;
        Ref<Texture> texture;
        float scale;
    } cases[] = {{Currency::Soft, picture, 0.5F}, {Currency::Hard, picture, 0}, {Currency::PVP, {}, 0}};
    for (const auto& [currency, texture, scale] : cases) {
        // One image serves all the cases, so it gets a known picture and a scale of 2 before each.
        // No case expects a 2, which means a scale that InitImage failed to write would show, and
        // the missing PVP entry has a picture to take away.
        image.SetTexture(picture);
        image.GetTransform().SetLocalScale({2, 2, 2});
        map.InitImage(currency, image);
        EXPECT_EQ(image.GetTexture(), texture) << EnumName(currency);
        // An entry holds a single number for the scale, and it is checked on all three axes
        // because the image started at 2 on each of them.
        EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().x, scale) << EnumName(currency);
        EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().y, scale) << EnumName(currency);
        EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().z, scale) << EnumName(currency);
    }
}

// A product suffix finds the first pack whose default product code holds it; entries without a pack or a code never
// match, not even an empty suffix. A currency's icon comes from its own table, not from the picture table.
TEST_F(ShippedViewSelectors, TheImageMapFindsAPackByAPartOfItsProductCodeAndACurrencyByItsIcon) {
    const Ref<StoreItemPackData> energy = Resources::Load<StoreItemPackData>("packs/EnergyPack");
    const Ref<StoreItemPackData> three = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack3");
    const Ref<StoreItemPackData> four = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack4");
    ASSERT_TRUE(energy && three && four);
    ItemToImageMap map;
    // The first entry bears a pack's name as its fallback id but has no pack, so it would win
    // "pack4" if the fallback id were searched too. The energy entry comes before the other packs
    // and is still passed over for the empty suffix, which shows that the empty text is not taken
    // to match it. "hardcurrencypack" is part of two product codes, so the order of the entries
    // decides between them.
    map.storeItemToImageMap = {{{}, "hardcurrencypack4", {}}, {energy, "", {}}, {three, "", {}}, {four, "", {}}};
    const struct {
        const char* suffix;
        Ref<StoreItemPackData> expected;
    } cases[] = {
        {"pack4", four}, {"hardcurrencypack", three},                    // the first entry that holds it
        {"", three},     {"softcurrencypack", {}},    {"033f52a8", {}},  // a unique id is no product code
    };
    for (const auto& [suffix, expected] : cases) EXPECT_EQ(map.ForProductSuffix(suffix).item, expected) << suffix;

    const Ref<Texture> picture = Resources::Load<Texture>("packs/pictures/SoftCurrencyPack2");
    // Soft stands in both tables with different scales, 2 for the picture and 0.25 for the icon.
    // The scale that comes back tells which table was read.
    map.currencyToImageMap = {{Currency::Soft, {{}, 2}}};
    map.currencyIconToImageMap = {{Currency::Hard, {picture, 0.5F}}, {Currency::Soft, {picture, 0.25F}}};
    EXPECT_FLOAT_EQ(map.ForCurrencyIcon(Currency::Soft).imageData.scale, 0.25F);
    EXPECT_EQ(map.ForCurrencyIcon(Currency::Hard).imageData.image, picture);
    EXPECT_FLOAT_EQ(map.ForCurrency(Currency::Soft).imageData.scale, 2);
    const ItemToImageMap::CurrencyBasedImage none = map.ForCurrencyIcon(Currency::PVP);
    EXPECT_FALSE(none.imageData.image);
    EXPECT_EQ(none.imageData.scale, 0);

    // Drawn through the map, a suffix or an icon that finds nothing leaves no picture at no size.
    map.storeItemToImageMap.push_back({four, "", {picture, 0.75F}});
    // Drops the older entry for the same pack, which is at index 3 and has no picture. The look-up
    // takes the first match, so with that entry in place "pack4" would draw nothing and the entry
    // just added at the end would not be reached.
    map.storeItemToImageMap.erase(map.storeItemToImageMap.begin() + 3);
    Image& image = SceneObject::Create("Picture").AddComponent<Image>();
    // Wrapping each call in a function lets one table cover both InitImage with a suffix and
    // InitIconImage with a currency, under the same starting state and the same checks.
    const struct {
        std::function<void()> draw;
        Ref<Texture> texture;
        float scale;
    } draws[] = {
        {[&] { map.InitImage("pack4", image); }, picture, 0.75F},
        {[&] { map.InitImage("softcurrencypack", image); }, {}, 0},
        {[&] { map.InitIconImage(Currency::Soft, image); }, picture, 0.25F},
        {[&] { map.InitIconImage(Currency::PVP, image); }, {}, 0},
    };
    for (const auto& [draw, texture, scale] : draws) {
        image.SetTexture(picture);
        image.GetTransform().SetLocalScale({2, 2, 2});
        draw();
        EXPECT_EQ(image.GetTexture(), texture);
        EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().x, scale);
        EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().z, scale);
    }
}

// A pack is found by its own entry first, wherever a card's name would also match; a pack without one by its card's
// name; with neither, or with no name, the empty entry, not the first entry that names nothing.
TEST_F(ShippedViewSelectors, TheImageMapFindsAPackByItsOwnEntryThenByItsCardsNameElseByNothing) {
    const Ref<StoreItemPackData> energy = Resources::Load<StoreItemPackData>("packs/EnergyPack");
    const Ref<StoreItemPackData> three = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack3");
    const Ref<StoreItemPackData> four = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack4");
    ASSERT_TRUE(energy && three && four);
    ItemToImageMap map;
    // The scales 1 to 5 number the entries, so the scale that comes back says which of them
    // answered. For the fourth pack under the name "Gems1" no entry holds the pack, and the search
    // by name stops at the entry with scale 4, before its duplicate with 5. A scale of 0 belongs
    // to no entry here and marks a miss.
    map.storeItemToImageMap = {{{}, "Gems0", {{}, 1}},
                               {energy, "", {{}, 2}},
                               {three, "", {{}, 3}},
                               {{}, "Gems1", {{}, 4}},
                               {{}, "Gems1", {{}, 5}}};
    const struct {
        Ref<StoreItemPackData> pack;
        const char* name;
        Ref<StoreItemPackData> item;
        const char* fallbackId;
        float scale;
    } cases[] = {
        {three, "Gems0", three, "", 3},   // its own entry, though a named one comes before it
        {energy, "", energy, "", 2},      // its own entry needs no name
        {four, "Gems1", {}, "Gems1", 4},  // no entry of its own: the first that bears the card's name
        {four, "Gems2", {}, "", 0},       // neither: the empty entry
        {four, "", {}, "", 0},            // no name matches none, though the packs' entries name nothing
    };
    for (const auto& [pack, name, item, fallbackId, scale] : cases) {
        const ItemToImageMap::StoreItemBasedImage entry = map.ForStoreItem(*pack, name);
        EXPECT_EQ(entry.item, item) << pack->Name() << " " << name;
        EXPECT_EQ(entry.fallbackId, fallbackId) << pack->Name() << " " << name;
        EXPECT_FLOAT_EQ(entry.imageData.scale, scale) << pack->Name() << " " << name;
    }
}

TEST_F(ShippedViewSelectors, APriceShowsTheIconOfItsOwnCurrencyOrOfTheOneItIsGiven) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/WeaponCard"));
    const Ref<PricedCardView> view = object->GetComponent<PricedCardView>();
    ASSERT_TRUE(view);
    // Bare scene objects are enough as icons, because what is checked is which of them
    // SetCurrencyIcon leaves switched on.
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
    // The view and the three icons are shared by all the rows, so each call has to switch off the
    // icon of the row before as well as switch on its own. The CardInfo says Currency::Hard in
    // every row, yet the first row shows gold: without a given currency, the icon follows the
    // item's cost and not the card's currency.
    for (const auto& c : cases) {
        auto item = std::make_shared<StoreItemPackBuyable>("deal", c.cost, std::nullopt, 0, "deal", "", false,
                                                           StoreItems(0, 0, 0, {"Harrier"}, {}, {}, {}, {}, {}), 1.0F,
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
    // Instantiating a CardView template gives back the component of the new copy. Its scene object
    // is taken so that the concrete view and the message label can be found on it.
    const Ref<SceneObject> object =
        &Instantiate(cards->Select(CardType::NoOffersAvailable, CardSize::Small))->GetSceneObject();
    const Ref<NoOfferAvailableCardView> view = object->GetComponent<NoOfferAvailableCardView>();
    ASSERT_TRUE(view);
    // This form of CardInfo carries a localization key and a category in place of an item, since
    // there is nothing on offer to sell.
    view->Activate(CardInfo("NoSpecialBulletsOffersAvailable", CardType::NoOffersAvailable, Category::SpecialBullets));
    const Ref<Label> text = object->GetTransform().Find("Message")->GetComponent<Label>();
    EXPECT_EQ(text->Text(), ToUpper(localization::Localization::Get("NoSpecialBulletsOffersAvailable"),
                                    localization::Localization::CurrentCulture()));
    // If the look-up gave the key itself back, both sides of the check above would be the same
    // capitals and it would pass. This line rules that out by refusing the key in capitals.
    EXPECT_NE(text->Text(), "NOSPECIALBULLETSOFFERSAVAILABLE");
    view->SetMessage("As it is");
    // SetMessage writes its argument as it stands, with no look-up and no capitals; those belong
    // to the path through Activate.
    EXPECT_EQ(text->Text(), "As it is");
}

TEST_F(ShippedViewSelectors, APricedCardsBadgeShowsAboveFivePercentOrForASaleMultiplierAndNotWhileSoldOut) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/GearCard"));
    const Ref<GearCardView> view = object->GetComponent<GearCardView>();
    ASSERT_TRUE(view);
    // The two prices alone would give about 34.4 percent off, from 59 against 90. The 0.35 passed
    // beside them is what PercOff answers below, so the discount is taken from the item and not
    // worked out from its prices.
    auto item = std::make_shared<StoreItemPackBuyable>(
        "deal", metagame::Cost{.gems = 59}, metagame::Cost{.gems = 90}, 0.35F, "currentTierGear", "", false,
        StoreItems(0, 0, 0, {}, {"6ea20011"}, {}, {}, {}, {}), 1.0F, std::nullopt, std::nullopt, false);
    // Both locals are read through references by the callbacks, so the test can sell the card out
    // and put it back on sale without touching the view.
    bool available = true;
    int taps = 0;
    view->isActive = [&available] { return available; };
    view->onClick = [&taps] { ++taps; };
    view->Activate(CardInfo(CardType::Gear, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
    const auto find = [&](const char* name) -> SceneObject& {
        return object->GetTransform().Find(name)->GetSceneObject();
    };
    const auto text = [&](const char* name) { return find(name).GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Title"), "FIELD VEST");
    EXPECT_EQ(text("Rating"), "DEFENSE POINTS: 15");
    // A blank gear asset has no rating to show, and the description says so with dashes instead of
    // a 0.
    EXPECT_EQ(GearCardView::GetItemDescription(*CreateAsset<gear::GearData>()), "DEFENSE POINTS: --");
    EXPECT_TRUE(find("Badge").ActiveSelf());
    EXPECT_EQ(text("Badge/Label"), "-35%\nOFF");
    EXPECT_FLOAT_EQ(view->PercOff(), 0.35F);

    // The limit is strict: 0.04 hides the badge and 0.06 shows it, for a discount and for an extra
    // alike. The 0.05 row passes because the single-precision value is about 0.0500000007. The
    // label is written even when the badge is hidden, so it is checked in every row. With all
    // three values given, the text is that of a discount, with 40 as its number, and the
    // multiplier is left out.
    const struct {
        float off;
        float more;
        int multiplier;
        bool badge;
        const char* label;
    } cases[] = {
        {0.04F, 0, 1, false, "-4%\nOFF"},    {0.06F, 0, 1, true, "-6%\nOFF"},
        {0.05F, 0, 1, true, "-5%\nOFF"},  // a little above 0.05 once widened
        {0, 0.04F, 1, false, "+4%\nMORE"},   {0, 0.5F, 1, true, "+50%\nMORE"},
        {0, 0, 3, true, "x3\nvalue"},  // shown for the multiplier only once availability is set
        {0.25F, 0.4F, 3, true, "-40%\nOFF"},
    };
    for (const auto& [off, more, multiplier, badge, label] : cases) {
        view->SetDiscount(off, more, multiplier);
        // SetAvailable is where the badge is decided for good, so it has to follow SetDiscount for
        // the multiplier of 3 to show. Passing IsAvailable back in leaves the state itself as the
        // callback reports it.
        view->SetAvailable(view->IsAvailable());
        EXPECT_EQ(find("Badge").ActiveSelf(), badge) << off << " " << more << " x" << multiplier;
        EXPECT_EQ(text("Badge/Label"), label) << off << " " << more << " x" << multiplier;
    }

    // Sold out: the dark cover and its words, no price and no badge, and a tap does nothing.
    available = false;
    // The last row above left the badge on, so finding it off below is a change made by this call.
    view->SetAvailable(view->IsAvailable());
    EXPECT_TRUE(find("Fade").ActiveSelf());
    EXPECT_FALSE(find("Price").ActiveSelf());
    EXPECT_FALSE(find("Badge").ActiveSelf());
    EXPECT_TRUE(find("SoldOut").ActiveSelf());
    EXPECT_EQ(text("SoldOut"), "SOLD OUT");
    view->Click();
    EXPECT_EQ(taps, 0);
    available = true;
    // No SetAvailable comes between the flag and this tap, and the tap counts all the same. Click
    // therefore goes by what the isActive callback answers at that moment, not by the sold-out
    // look last given to the card.
    view->Click();
    EXPECT_EQ(taps, 1);
}

TEST_F(ShippedViewSelectors, AGearModsOrPackCardWithoutItsItemLogsItAndLeavesTheCardAsItIs) {
    std::vector<std::string> errors;
    // The listener writes into errors by reference. Being declared after the list, it is destroyed
    // before it.
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    // The item names a gear id that no gear has. Both templates get the same CardInfo of type
    // Gear, and the mods card still reports under its own name: the component on the template
    // decides what is looked up, not the type in the info.
    for (const char* name : {"store/packstore/GearCard", "store/packstore/ModsCard"}) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>(name));
        auto item = std::make_shared<StoreItemPackBuyable>(
            "deal", metagame::Cost{.gems = 59}, std::nullopt, 0, "currentTierGear", "", false,
            StoreItems(0, 0, 0, {}, {"no-such-gear"}, {}, {}, {}, {}), 1.0F, std::nullopt, std::nullopt, false);
        object->GetComponent<CardView>()->Activate(
            CardInfo(CardType::Gear, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
        EXPECT_EQ(object->GetTransform().Find("Title")->GetComponent<Label>()->Text(), "") << name;
    }
    // A pack card whose item holds no premade pack.
    const Ref<SceneObject> pack = Instantiate(Resources::Load<SceneObject>("store/packstore/PackCard"));
    pack->GetComponent<CardView>()->Activate(
        CardInfo(CardType::StarterPack, CardSize::Small, Currency::Iap,
                 std::make_shared<StoreItemPackBuyable>("pack", std::nullopt, std::nullopt, 0, "starter", "", false,
                                                        StoreItems(), 1.0F, std::nullopt, std::nullopt, false),
                 Category::Packages));
    // The whole list is compared, so each card logs exactly one error, in the order of activation,
    // and a second message from any of them would fail the test.
    EXPECT_EQ(errors, (std::vector<std::string>{"Error setting data on GearCard: Item does not exist.",
                                                "Error setting data on ModCard: Item does not exist.",
                                                "Error setting data on PackCard: data.item does not exist."}));
}

// A pack is priced whole: even an item that carries a discount shows no badge on its pack card.
TEST_F(ShippedViewSelectors, APackCardShowsNoBadgeWhateverItsItemsDiscount) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/PackCard"));
    auto item = std::make_shared<StoreItemPackBuyable>("storeStarterPack",
                                                       Resources::Load<StoreItemPackData>("packs/StarterPack"));
    // Far above the 5 percent from which a priced card shows its badge, so a hidden badge cannot
    // be put down to a discount too small. The view's own PercOff stays at 0 although the item
    // says 0.3.
    item->PercentOffer = 0.3F;
    object->GetComponent<CardView>()->Activate(
        CardInfo(CardType::StarterPack, CardSize::Large, Currency::Iap, item, Category::Packages));
    EXPECT_FALSE(object->GetTransform().Find("Badge")->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(object->GetComponent<PricedCardView>()->PercOff(), 0);
}

TEST_F(ShippedViewSelectors, ACardCountsAsSeenOnceWhenItsPanelOrAnyCurrencysIsSelected) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/TitledPanel"));
    const Ref<PanelView> panel = object->GetComponent<PanelView>();
    ASSERT_TRUE(panel);
    // The list is reached through the class, not through one panel's info, so it is set before the
    // panel is activated. It names the categories that share the currency tab, and it is what lets
    // SoftCurrency count for a HardCurrency panel below.
    PanelInfo::Subsections() = {Category::SoftCurrency, Category::HardCurrency};
    panel->Activate(
        PanelInfo(PanelType::Regular, Category::HardCurrency, TopBarColor::Diamond, "HardCurrencyName", {}));
    std::vector<Ref<SceneObject>> cards;
    int seen = 0;
    // The panel was activated with an empty list of cards, so the test puts its own under the grid
    // and registers them by hand. CategorySelected reaches the cards through CardsInPanel.
    for (int i = 0; i < 2; ++i) {
        cards.push_back(Instantiate(Resources::Load<SceneObject>("store/packstore/MessageCard"), panel->Grid()));
        const Ref<CardView> card = cards.back()->GetComponent<CardView>();
        card->OnSeen = [&seen] { ++seen; };
        panel->CardsInPanel().push_back(card);
    }
    // DailyDeals is neither the panel's own category nor one of the subsections, so no card is
    // told that it was seen.
    panel->CategorySelected(Category::DailyDeals);
    EXPECT_EQ(seen, 0);
    panel->CategorySelected(Category::SoftCurrency);  // another currency of the same tab
    EXPECT_EQ(seen, 2);
    // Both ways to mark a card again are tried, the panel's own category and a direct call on one
    // card. The count stays at 2, one for each card, because a card that is already seen does not
    // raise OnSeen a second time.
    panel->CategorySelected(Category::HardCurrency);
    panel->CardsInPanel().front()->OnPanelSelection(true);
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(panel->CardsInPanel().back()->Seen());
}

// The number is printed as passed in. The currency card turns 50 gems into 500, while this label
// leaves 800 at 800, so the argument has to be the amount as it should be shown.
TEST_F(ShippedViewSelectors, APiggyBanksGemsAreShownWholeHoweverMany) {
    // Past a million the big-number text would shorten them; the card names every gem the bank holds.
    EXPECT_EQ(PiggyBankCardView::GetRewardLabel(800), "[icon=diamond] 800");
    EXPECT_EQ(PiggyBankCardView::GetRewardLabel(1'234'560), "[icon=diamond] 1,234,560");
}

TEST_F(ShippedViewSelectors, ACurrencyPackWithABonusShowsItsAmountBeforeAndAfterToTheUnitInPlaceOfItsTitle) {
    // Gems are shown at ten times their stored amount and the bonus applies to that: 50 becomes
    // 500 before and 500 * 1.5 = 750 after. Gold is shown one to one, so 24,000 * 1.3 gives
    // 31,200. The badge is the bonus less 1 in percent, 30 and 50.
    const struct {
        bool gems;
        std::int64_t amount;
        float bonus;
        const char* before;
        const char* after;
        const char* badge;
    } cases[] = {
        // A single-precision product cut down would read 31,199.
        {false, 24000, 1.3F, "[s][icon=gold] 24,000[/s]", "[icon=gold] 31,200", "+30%\nMORE"},
        {true, 50, 1.5F, "[s][icon=diamond] 500[/s]", "[icon=diamond] 750", "+50%\nMORE"},
    };
    for (const auto& [gems, amount, bonus, before, after, badge] : cases) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/CurrencyCard"));
        profile::Profile& user = App::User();
        // The item has neither cost nor contents, just one pack item. Which currency it is depends
        // on the profile object that the pack item refers to; both references are turned into
        // LongItemData so that the conditional has a single type.
        auto item = std::make_shared<StoreItemPackBuyable>(
            "deal", std::nullopt, std::nullopt, 0, "", "", false, std::nullopt, bonus,
            std::vector<PackItem>{PackItem(gems ? Ref<core::LongItemData>(&user.HardCurrencyData())
                                                : Ref<core::LongItemData>(&user.SoftCurrencyData()),
                                           amount)},
            std::nullopt, false);
        const Ref<CurrencyCardView> view = object->GetComponent<CurrencyCardView>();
        view->Activate(CardInfo(gems ? CardType::HardCurrency : CardType::SoftCurrency, CardSize::Small, Currency::Iap,
                                item, Category::DailyDeals));
        const auto find = [&](const char* name) -> SceneObject& {
            return object->GetTransform().Find(name)->GetSceneObject();
        };
        EXPECT_EQ(view->Type(), gems ? "gem" : "gold");
        EXPECT_TRUE(find("Amounts").ActiveSelf()) << before;
        EXPECT_FALSE(find("Title").ActiveSelf()) << before;
        EXPECT_EQ(find("Amounts/Old").GetComponent<Label>()->Text(), before);
        EXPECT_EQ(find("Amounts/New").GetComponent<Label>()->Text(), after);
        EXPECT_EQ(find("Badge/Label").GetComponent<Label>()->Text(), badge);
        EXPECT_TRUE(find("Badge").ActiveSelf());
        EXPECT_FALSE(find("SaleOld").ActiveSelf());
        // Not on the server's list: the picture of its currency.
        EXPECT_EQ(
            find("Art/Picture").GetComponent<Image>()->GetTexture(),
            Resources::Load<Texture>(gems ? "packs/pictures/HardCurrencyPack2" : "packs/pictures/SoftCurrencyPack2"));
        // Without the bonus, the title says the amount once.
        item->BonusMultiplier = 1;
        view->Activate(view->Info());
        EXPECT_TRUE(find("Title").ActiveSelf());
        EXPECT_FALSE(find("Amounts").ActiveSelf());
        EXPECT_EQ(find("Title").GetComponent<Label>()->Text(), gems ? "500 DIAMONDS" : "24,000 COINS");
    }
    // Of the three types only "gem" is multiplied by ten. A type without a rule of its own, such
    // as "shard", passes through like gold.
    EXPECT_EQ(CurrencyCardView::GetDisplayAmount(12, "gem"), 120);
    EXPECT_EQ(CurrencyCardView::GetDisplayAmount(12, "gold"), 12);
    EXPECT_EQ(CurrencyCardView::GetDisplayAmount(12, "shard"), 12);
}

TEST_F(ShippedViewSelectors, APremadeCurrencyPackOfAGenericCurrencyShowsThatCurrencysCountAndLeavesThePackAsItIs) {
    const Ref<StoreItemPackData> premade = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack1");
    ASSERT_TRUE(premade);
    // The pack must have an entry, since front() on an empty list is undefined behaviour.
    ASSERT_FALSE(premade->Items().empty());
    // A copy taken before GetFirstPackItem runs. The loaded pack is shared, and comparing it with
    // this copy afterwards shows whether its first entry was changed.
    const PackItem packFirst = premade->Items().front();
    auto item = std::make_shared<StoreItemPackBuyable>(
        "shards", std::nullopt, std::nullopt, 0, "", "", false,
        StoreItems(0, 0, 0, std::vector<std::string>(), std::vector<std::string>(), {}, std::vector<std::string>(),
                   OrderedMap<std::string, int>{{"Shards", 30}, {"Tickets", 7}}, {}),
        1, std::nullopt, std::nullopt, false);
    item->PremadePack = premade;
    // The result mixes two sources: the item is that of the premade pack's first entry, and the
    // amount is that of the first generic currency, 30 for Shards and not 7 for Tickets.
    const std::optional<PackItem> first = CurrencyCardView::GetFirstPackItem(*item);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Item(), packFirst.Item());
    EXPECT_EQ(first->RawAmount(), 30);
    // The pack's own entry is not rewritten.
    EXPECT_EQ(premade->Items().front().RawAmount(), packFirst.RawAmount());

    // Without generic currencies, the premade pack's first entry as it is.
    item->Contents.reset();
    const std::optional<PackItem> plain = CurrencyCardView::GetFirstPackItem(*item);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->RawAmount(), packFirst.RawAmount());
}

// The daily deals' panel draws its currency packs with a template of their own, whose ribbon says the deal is there
// today only; every other panel's currency pack has no subtitle, whatever the category of its card.
TEST_F(ShippedViewSelectors, ACurrencyPacksRibbonIsOnTheDailyDealsTemplatesAlone) {
    const Ref<CardViewSelector> deals = Resources::Load<CardViewSelector>("store/packstore/DailyDealsCardViewSelector");
    const Ref<CardViewSelector> others = Resources::Load<CardViewSelector>(CardViewSelector::Path);
    ASSERT_TRUE(deals && others);
    // Six card types in two sizes from two selectors make 24 cards. Each gets an item of the same
    // hard currency, so the contents cannot account for a ribbon that appears on one selector's
    // cards and not on the other's.
    for (const CardType type : {CardType::HardCurrency, CardType::SoftCurrency, CardType::PvPCurrency,
                                CardType::FallbackOffer, CardType::Shards, CardType::Tickets}) {
        for (const CardSize size : {CardSize::Small, CardSize::Large}) {
            for (const bool deal : {true, false}) {
                const Ref<CardView> card = (deal ? deals : others)->Select(type, size);
                // Read from the template before it is instantiated, so that a failure names the
                // template to look at.
                const std::string name = card->GetSceneObject().Name();
                const Ref<SceneObject> object = &Instantiate(card)->GetSceneObject();
                auto item = std::make_shared<StoreItemPackBuyable>(
                    "gems", std::nullopt, std::nullopt, 0, "", "", false, std::nullopt, 1,
                    std::vector<PackItem>{PackItem(Ref<core::LongItemData>(&App::User().HardCurrencyData()), 50)},
                    std::nullopt, false);
                object->GetComponent<CurrencyCardView>()->Activate(
                    CardInfo(type, size, Currency::Iap, item, deal ? Category::DailyDeals : Category::HardCurrency));
                const Ref<Transform> subtitle = object->GetTransform().Find("Subtitle/Label");
                ASSERT_TRUE(subtitle) << name;
                EXPECT_EQ(subtitle->GetComponent<Label>()->Text(), deal ? "Today only" : "") << name;
                // The ribbon is the parent of the label, and it has to be switched off as a whole:
                // an empty text alone would leave its background showing.
                EXPECT_EQ(subtitle->Parent()->GetSceneObject().ActiveSelf(), deal) << name;
            }
        }
    }
}

TEST_F(ShippedViewSelectors, AWonderPackDealNamesItsBoxAsItIsTitledAndShowsTheBoxsPictureFromTheImageMap) {
    const Ref<StoreItemPackData> box = Resources::Load<StoreItemPackData>("mods/packs/WonderPack");
    ASSERT_TRUE(box);
    for (const char* name : {"store/packstore/WonderPackDealCard", "store/packstore/WonderPackDealCardLarge"}) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>(name));
        auto item =
            std::make_shared<StoreItemPackBuyable>("wonders", std::nullopt, std::nullopt, 0, "", "", false,
                                                   std::nullopt, 1, std::vector<PackItem>{}, std::nullopt, false);
        // This constructor takes no premade pack, so the box is set afterwards and before
        // Activate. The item has no title and no pack items of its own, which leaves the box as
        // the source of the name.
        item->PremadePack = box;
        object->GetComponent<WonderPackDealCardView>()->Activate(
            CardInfo(CardType::WonderPackDeal, CardSize::Small, Currency::Hard, item, Category::DailyDeals));
        const auto find = [&](const char* path) -> SceneObject& {
            return object->GetTransform().Find(path)->GetSceneObject();
        };
        // Compared with the box's title letter for letter: this card keeps the title's own case,
        // where the weapon and gear cards put theirs in capitals.
        EXPECT_EQ(find("Title").GetComponent<Label>()->Text(), box->Title()) << name;
        EXPECT_EQ(find("Art/Picture").GetComponent<Image>()->GetTexture(),
                  Resources::Load<Texture>("packs/pictures/WonderPack"))
            << name;
    }
}

TEST_F(ShippedViewSelectors, AnOfferWallCardShowsThePictureOfItsShapeAndSaysWhatItGives) {
    const Ref<CardViewSelector> cards = Resources::Load<CardViewSelector>(CardViewSelector::Path);
    const struct {
        CardSize size;
        const char* picture;
        bool big;
    } cases[] = {
        {CardSize::Small, "store/packstore/OfferWallBig", true},  // its art area is taller than wide
        {CardSize::Large, "store/packstore/OfferWall", false},
    };
    for (const auto& [size, picture, big] : cases) {
        const Ref<CardView> card = cards->Select(CardType::OfferWall, size);
        ASSERT_TRUE(card) << EnumName(size);
        const std::string name = card->GetSceneObject().Name();
        const Ref<SceneObject> object = &Instantiate(card)->GetSceneObject();
        const Ref<OfferWallCardView> view = object->GetComponent<OfferWallCardView>();
        ASSERT_TRUE(view) << name;
        // No item goes with the info, as an offer wall sells nothing itself. The picture and the
        // texts have to come from the view and its localization keys.
        view->Activate(CardInfo(CardType::OfferWall, Category::DailyDeals));
        const auto find = [&](const char* path) -> SceneObject& {
            return object->GetTransform().Find(path)->GetSceneObject();
        };
        const Ref<Texture> texture = Resources::Load<Texture>(picture);
        EXPECT_EQ(view->ShowsBigPicture(), big) << name;
        EXPECT_EQ(find("Art/Picture").GetComponent<Image>()->GetTexture(), texture) << name;
        // The fitter has to take the ratio of the picture that was chosen, width over height. With
        // the ratio of the other shape the art would be stretched.
        EXPECT_FLOAT_EQ(find("Art/Picture").GetComponent<view::AspectRatioFitter>()->AspectRatio(),
                        static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()))
            << name;
        const auto text = [&](const char* path) { return find(path).GetComponent<Label>()->Text(); };
        EXPECT_EQ(text("Title"), localization::Localization::Get("Earn")) << name;
        EXPECT_EQ(text("Subtitle"), localization::Localization::Get("FreeDiamonds")) << name;
        EXPECT_EQ(text("Price/Label"), "More info") << name;
        // It is never sold out.
        EXPECT_TRUE(view->IsAvailable());
        // The test sets no isActive callback on this view, and the card still counts as available
        // and keeps its dark cover off.
        EXPECT_FALSE(find("Fade").ActiveSelf());
    }
}

TEST_F(ShippedViewSelectors, AnOffersBadgeShowsItsMultipleOrItsShareSavedBesideItsWordAsItsLayoutAsks) {
    // The price is set against a mock price of 100. At 25 the multiple is 100 / 25 = 4 and the
    // share saved is 1 - 25 / 100, or 75 percent. At 100 the share saved is 0, so the badge is
    // hidden even though both flags ask for it.
    const struct {
        int price;
        bool percent;
        bool valueX;
        bool shown;
        const char* value;
    } cases[] = {
        {25, false, true, true, "x4"},  // a quarter of the price: worth four times it
        {25, true, true, true, "75%"},  // the percentage comes first, and is the share saved
        {25, false, false, false, ""},  // neither: hidden, with its word set
        {100, true, true, false, ""},   // nothing saved: hidden whatever the layout asks
    };
    for (const auto& [price, percent, valueX, shown, value] : cases) {
        const Ref<SceneObject> card =
            Instantiate(Resources::Load<SceneObject>("store/packstore/SpecialOfferCurrenciesCard"));
        const Ref<view::BadgeSpecialOffer> badge =
            card->GetTransform().Find("Badge")->GetComponent<view::BadgeSpecialOffer>();
        ASSERT_TRUE(badge);
        // Switched on first, so in the rows that expect a hidden badge it is SetBadgeValue that
        // hides it, not the state the template came with.
        badge->GetSceneObject().SetActive(true);
        SpecialOfferData offer;
        offer.Pricing.MockPrice = 100;
        offer.Pricing.Price = price;
        offer.Layout.ShowPercent = percent;
        offer.Layout.ShowValueX = valueX;
        badge->SetBadgeValue(offer);
        const auto text = [&](const char* name) {
            return card->GetTransform().Find(name)->GetSceneObject().GetComponent<Label>()->Text();
        };
        EXPECT_EQ(badge->GetSceneObject().ActiveSelf(), shown) << price << percent << valueX;
        // An empty value in a row means that the number is not checked, since the badge is hidden
        // there. The word is still checked wherever there is a saving, hidden badge or not.
        if (*value) EXPECT_EQ(text("Badge/Label"), value) << price << percent << valueX;
        if (price < 100) EXPECT_EQ(text("Badge/Word"), "value") << price << percent << valueX;
    }
}

// A currencies offer of one kind is drawn on that kind's large card over a strip of its colour; any other count on
// the small cards of what it holds, gems first, over the strip of any kind.
TEST_F(ShippedViewSelectors, ACurrencyOfferOfOneKindTakesItsLargeCardAndAnyOtherCountTheSmallOnes) {
    // What counts is how many of the three amounts are above 0. Exactly one gives the large card
    // and that kind's strip; two, three or none share one strip. In the last row -5 gold drops
    // out, which leaves tokens as the only kind, so the large card is used and not two small ones.
    const struct {
        std::int64_t gold;
        int gems;
        int tokens;
        std::vector<std::string> shown;
        std::uint32_t strip;
    } cases[] = {
        {500, 0, 0, {"Big/Soft"}, 0xc49a2f},
        {0, 3, 0, {"Big/Hard"}, 0x2f7fc4},
        {0, 0, 40, {"Big/Pvp"}, 0xc44a2f},
        {500, 0, 40, {"Small/Soft", "Small/Pvp"}, 0x6d4fd1},
        {500, 3, 40, {"Small/Hard", "Small/Soft", "Small/Pvp"}, 0x6d4fd1},
        {0, 0, 0, {}, 0x6d4fd1},
        {-5, 0, 40, {"Big/Pvp"}, 0xc44a2f},  // a negative amount is not one of the offer's currencies
    };
    // All six cards are visited in every case, so one that should be off is checked as strictly as
    // one that should be on.
    const std::vector<std::string> cards = {"Big/Soft", "Big/Hard", "Big/Pvp", "Small/Soft", "Small/Hard", "Small/Pvp"};
    for (const auto& [gold, gems, tokens, shown, strip] : cases) {
        const Ref<SceneObject> card =
            Instantiate(Resources::Load<SceneObject>("store/packstore/SpecialOfferCurrenciesCard"));
        const Ref<view::SpecialOfferCurrenciesCardView> view =
            card->GetComponent<view::SpecialOfferCurrenciesCardView>();
        ASSERT_TRUE(view);
        SpecialOfferData offer;
        offer.Contents.gold = gold;
        offer.Contents.gems = gems;
        offer.Contents.tokens = tokens;
        view->Activate(CardInfo(CardType::SpecialOfferCurrencies, CardSize::Small,
                                std::make_shared<SpecialOfferPackBuyable>(offer, nullptr), Category::FixedOffers));
        for (const std::string& name : cards) {
            // Only membership in the list is tested. The order in which a row names its cards says
            // nothing about their order on screen.
            const bool expected = std::ranges::find(shown, name) != shown.end();
            EXPECT_EQ(card->GetTransform().Find("Body/" + name)->GetSceneObject().ActiveSelf(), expected)
                << gold << " " << gems << " " << tokens << " " << name;
        }
        const Ref<SceneObject> stripObject = &card->GetTransform().Find("Strip")->GetSceneObject();
        EXPECT_TRUE(stripObject->ActiveSelf());
        const Ref<ui::CustomRotatedGradient> gradient = stripObject->GetComponent<ui::CustomRotatedGradient>();
        // The gradient component must also be enabled, because a disabled one could hold the right
        // colour without drawing it.
        ASSERT_TRUE(gradient && gradient->Enabled());
        EXPECT_EQ(gradient->Gradient().Evaluate(0).ToHex(), Color::Rgb(strip).ToHex())
            << gold << " " << gems << " " << tokens;
    }
}

TEST_F(ShippedViewSelectors, AShortfallNamesTheCardAtItsPlaceTheModBoxByItsKindAndAnythingElseByItsId) {
    // Both fields that place a card are set after construction. The id "deal-7" stays the same in
    // all three calls, so it can show up in the text only when the place is not used.
    const auto pack = [](int position, Category category) {
        StoreItemPackBuyable item("deal-7", std::nullopt, std::nullopt, 0.0F, "gear", std::string(), false,
                                  std::nullopt, 1.0F, std::nullopt, std::nullopt, false);
        item.Position = position;
        item.Category = category;
        return item;
    };
    EXPECT_EQ(PurchaseEventHub::TriggerText(pack(2, Category::DailyDeals)), "DailyDealsCard2");
    EXPECT_EQ(PurchaseEventHub::TriggerText(pack(3, Category::Special)), "SpecialCard3");
    // Position 0 means that the card has no known place, the same 0 that GetPosition answers for a
    // card it cannot find. The id takes over, although a category is set.
    EXPECT_EQ(PurchaseEventHub::TriggerText(pack(0, Category::Special)), "deal-7");
    const Ref<mods::StoreModPackData> box = Resources::Load<mods::StoreModPackData>("mods/packs/UnitBox");
    ASSERT_TRUE(box);
    // The text has nothing of the asset's path in it: a mod box is named by the kind stored in its
    // data.
    EXPECT_EQ(PurchaseEventHub::TriggerText(*box), "BigBoxOfWonder");
}

/// What the game reports to the crash reporter as messages, with their properties.
class ReportedMessages final : public SilentMonitoring {
public:
    // Keeps a reference to a list owned by the fixture. The object itself is handed over to the
    // SDK, so the list is how the test gets at what was recorded. The list must outlive any
    // message that is logged.
    explicit ReportedMessages(std::vector<std::pair<std::string, sdk::Properties>>& messages) : _messages(messages) {}

    void LogMessage(std::string_view message, sdk::Severity severity, const sdk::Properties& properties,
                    bool) override {
        // Messages of other severities are dropped, so the tests can compare the whole list
        // without naming them.
        if (severity == sdk::Severity::Error) _messages.emplace_back(message, properties);
    }

private:
    std::vector<std::pair<std::string, sdk::Properties>>& _messages;
};

class CardPlaces : public GameTest {
protected:
    // The recorder goes in through the app's prepare hook, as part of creating the app, so it is
    // in place by the time the test body runs.
    void SetUp() override {
        CreateApp({.offline = true,
                   .prepare = [this] { sdk::Install<sdk::Monitoring>(std::make_unique<ReportedMessages>(reported)); }});
    }

    std::vector<std::pair<std::string, sdk::Properties>> reported;
};

// A card's place is counted among the active cards of the nearest panels area, the card's own object first; a card
// in no such area, or not among its active cards, answers 0 and reports it at each call.
TEST_F(CardPlaces, ACardCountsAmongTheActiveCardsOfItsPanelsAreaAndReportsWhenItIsNotThere) {
    // An object is a panels area by its name: the three areas in this test share the words "Panels
    // Area" and have no component that marks them. "Loose" below is also a root, but without that
    // name it is no area.
    SceneObject& area = SceneObject::Create("Panels Area Packages");
    SceneObject& panel = SceneObject::Create("Panel", area.GetTransform());
    SceneObject& hidden = SceneObject::Create("Hidden", panel.GetTransform());
    // First in the hierarchy but inactive, so it takes up no place. The message card is then
    // first, and the two cards after it get 2 and 3.
    hidden.AddComponent<PackCardView>();
    hidden.SetActive(false);
    SceneObject::Create("Message", panel.GetTransform()).AddComponent<NoOfferAvailableCardView>();
    PackCardView& second = SceneObject::Create("Second", panel.GetTransform()).AddComponent<PackCardView>();
    view::DailyGemsOfferCardView& third =
        SceneObject::Create("Third", panel.GetTransform()).AddComponent<view::DailyGemsOfferCardView>();
    EXPECT_EQ(second.GetPosition(), 2);
    EXPECT_EQ(third.GetPosition(), 3);
    EXPECT_TRUE(reported.empty());

    // A card that is its own panels area is the first of its cards.
    PackCardView& own = SceneObject::Create("Panels Area Single").AddComponent<PackCardView>();
    EXPECT_EQ(own.GetPosition(), 1);

    PackCardView& loose = SceneObject::Create("Loose").AddComponent<PackCardView>();
    // Asked twice on purpose: a failed look-up is not remembered, and each call adds its own
    // report to the list compared below.
    EXPECT_EQ(loose.GetPosition(), 0);
    EXPECT_EQ(loose.GetPosition(), 0);
    // This card does have an active area above it and fails a step later, because it is not among
    // the active cards there. That gives the other of the two messages.
    EXPECT_EQ(hidden.GetComponent<PackCardView>()->GetPosition(), 0);
    // A panels area that is switched off is passed over, and the card is then in none.
    SceneObject& closed = SceneObject::Create("Panels Area Closed");
    PackCardView& shut = SceneObject::Create("Shut", closed.GetTransform()).AddComponent<PackCardView>();
    closed.SetActive(false);
    EXPECT_EQ(shut.GetPosition(), 0);
    const sdk::Properties pack{{"type", "PackCardView"}};
    // The order follows the calls: two for the loose card, one for the hidden card, one for the
    // card in the closed area. The type is that of the card that was asked.
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, sdk::Properties>>{
                            {"CardView.GetPosition: Couldn't find panelsArea", pack},
                            {"CardView.GetPosition: Couldn't find panelsArea", pack},
                            {"CardView.GetPosition: Couldn't find this card in the list", pack},
                            {"CardView.GetPosition: Couldn't find panelsArea", pack}}));
    // The kinds of card whose impressions name no place answer 0 and report nothing.
    reported.clear();
    // The card sits in a good area, among its active cards, and answers 0 all the same, so the 0
    // comes from its kind. Such a card still takes up a place for others, as the message card did
    // above.
    EXPECT_EQ(SceneObject::Create("Plain", panel.GetTransform()).AddComponent<NoOfferAvailableCardView>().GetPosition(),
              0);
    EXPECT_TRUE(reported.empty());
}

// The picture of one of a box's best rewards goes to the image of its kind, which shows; a kind without an image of
// its own, such as a decal, shows in the currency's.
TEST_F(CardPlaces, ALootBoxRewardsPictureShowsInTheImageOfItsKind) {
    const struct {
        const char* type;
        const char* image;
    } cases[] = {{"weapon", "Weapon"},
                 {"gear", "Gear"},
                 {"specialBullet", "Bullet"},
                 {"decal", "Currency"},
                 {"gold", "Currency"}};
    for (const auto& [type, shown] : cases) {
        LootBoxCardView::PossibleReward reward;
        std::map<std::string, Ref<Image>> images;
        for (const char* name : {"Weapon", "Gear", "Bullet", "Currency"}) {
            SceneObject& object = SceneObject::Create(name);
            images[name] = &object.AddComponent<Image>();
            // Every image starts switched off and without the test's sprite, so an image found on
            // was switched on by SetInfo.
            object.SetActive(false);
        }
        reward.weaponImage = images["Weapon"];
        reward.gearImage = images["Gear"];
        reward.specialBulletImage = images["Bullet"];
        reward.currencyImage = images["Currency"];
        reward.itemTitle = &SceneObject::Create("Title").AddComponent<Label>();
        reward.itemMaxValue = &SceneObject::Create("MaxValue").AddComponent<Label>();
        reward.SetInfo({{1, 5}, "Reward", {type, ""}, Sprite("picture"), nullptr});
        for (const auto& [name, image] : images) {
            // One flag drives both checks: the image of the kind must be on and hold the picture,
            // and the other three must be off and not hold it. A picture written to a hidden image
            // would fail as well.
            const bool mine = name == shown;
            EXPECT_EQ(image->GetSceneObject().ActiveSelf(), mine) << type << " " << name;
            EXPECT_EQ(image->GetSprite() == Sprite("picture"), mine) << type << " " << name;
        }
    }
}

}  // namespace
}  // namespace karvex::store
