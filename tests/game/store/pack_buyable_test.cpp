/*
 * Checks how a store pack derives its price, title, free state, emptiness and contents, and which
 * purchase a currency card builds from it. A pack may have its own cost and contents, a premade
 * pack behind it, or both, and most cases here settle which of the two counts. The fixture's
 * helpers build packs without a premade one, and the tests that need one load it or name a
 * product. The app runs offline, so purchases are applied straight to the local profile.
 */
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/card_type_selector.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

class PackBuyable : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }

    // Only the price, tag, contents and free term vary between tests. The 1 after the contents is
    // the bonus factor, which means no bonus.
    static StoreItemPackBuyable Deal(std::optional<metagame::Cost> cost, std::string titleTag,
                                     std::optional<StoreItems> contents, bool free = false) {
        return StoreItemPackBuyable("deal", std::move(cost), std::nullopt, 0, std::move(titleTag), std::string(), false,
                                    std::move(contents), 1, std::nullopt, std::string("offer"), free);
    }

    // Gems(0) is a cost that is present but zero, which is not the same input as no cost at all.
    static metagame::Cost Gems(int gems) {
        metagame::Cost cost;
        cost.gems = gems;
        return cost;
    }

    // Fills in gold and, if given, generic currencies; every kind of item stays empty.
    static StoreItems Holding(std::int64_t gold, OrderedMap<std::string, int> generic = {}) {
        return StoreItems(gold, 0, 0, std::vector<Ref<weapons::WeaponData>>{}, {}, {}, {}, std::move(generic), {});
    }
};

// Made from ids, a pack lists the items the lookup knows in the order named, and leaves the unknown one out; a list
// not given is an empty one.
TEST_F(PackBuyable, ContentsMadeFromIdsKeepTheKnownItemsInTheirOrder) {
    // Both weapons must be known to the lookup, or a short list below would say nothing about the
    // unknown id.
    ASSERT_TRUE(bundles::GetItemData::GetWeaponFromId("Merlin"));
    ASSERT_TRUE(bundles::GetItemData::GetWeaponFromId("Osprey"));
    const StoreItems contents(0, 0, 0, std::vector<std::string>{"Osprey", "NoSuchWeapon", "Merlin"},
                              std::vector<std::string>(), {}, std::vector<std::string>(), {}, {});
    ASSERT_EQ(contents.Weapons().size(), 2U);
    EXPECT_EQ(contents.Weapons()[0]->UniqueId(), "Osprey");
    EXPECT_EQ(contents.Weapons()[1]->UniqueId(), "Merlin");
    EXPECT_TRUE(contents.Gears().empty());
    EXPECT_TRUE(contents.TemporaryBoosts().empty());
    EXPECT_TRUE(contents.SpecialBullets().empty());
}

TEST_F(PackBuyable, ADealPricedAtNothingFallsThroughToItsPremadePacksPrice) {
    const Ref<StoreItemPackData> energy = Resources::Load<StoreItemPackData>("packs/EnergyPack");
    ASSERT_TRUE(energy);
    StoreItemPackBuyable withPremade("deal", energy);
    // A cost of zero counts as no price, so the premade pack's price shows through.
    withPremade.Cost = Gems(0);
    EXPECT_EQ(withPremade.HardCurrencyCost(), energy->HardCurrencyCost());
    // Without this the comparison above would also pass with both prices missing.
    EXPECT_TRUE(withPremade.HardCurrencyCost().has_value());
    // A price above zero takes precedence over the premade pack's.
    withPremade.Cost = Gems(40);
    EXPECT_EQ(withPremade.HardCurrencyCost(), 40);

    // With no premade pack to fall back on, zero gems leaves no gem price, and the currency
    // becomes real money.
    EXPECT_EQ(Deal(Gems(0), "gemPack", std::nullopt).HardCurrencyCost(), std::nullopt);
    EXPECT_EQ(Deal(Gems(0), "gemPack", std::nullopt).GetCurrencyType(), Currency::Iap);
    EXPECT_EQ(Deal(Gems(40), "gemPack", std::nullopt).GetCurrencyType(), Currency::Hard);
}

TEST_F(PackBuyable, APackWithoutPremadeIsTitledByItsTagWhenItSellsAGenericCurrencyForGemsElseByWhatItHolds) {
    const StoreItemPackBuyable shards = Deal(Gems(40), "ShardsTitle", Holding(0, {{"shards", 5}}));
    EXPECT_TRUE(shards.IsIAPBoughtWithOtherMethod());
    EXPECT_EQ(shards.Title(), "ShardsTitle");
    // No price this time: being free is enough for the tag to become the title.
    EXPECT_EQ(Deal(std::nullopt, "ShardsTitle", Holding(0, {{"shards", 5}}), true).Title(), "ShardsTitle");

    const StoreItemPackBuyable gold = Deal(std::nullopt, "goldPack", Holding(500));
    EXPECT_FALSE(gold.IsIAPBoughtWithOtherMethod());
    // Gold is not a generic currency, so the tag is passed over and the title is made from the 500
    // held.
    EXPECT_EQ(gold.Title(), LocalizedCurrenciesTitle::Generate(500, Currency::Soft));
}

// Whether a pack is given for nothing is the buyable's one free term: what the pack was made with, or what is set on
// it later, is what the store and the cards read.
TEST_F(PackBuyable, APackIsFreeByTheBuyablesFreeTerm) {
    StoreItemPackBuyable shards = Deal(std::nullopt, "ShardsTitle", Holding(0, {{"shards", 5}}), true);
    EXPECT_TRUE(shards.terms.free);
    EXPECT_TRUE(shards.Free());
    shards.terms.free = false;
    EXPECT_FALSE(shards.Free());
    // With no gem price and no longer free, nothing is left that would replace real money.
    EXPECT_FALSE(shards.IsIAPBoughtWithOtherMethod());

    StoreItemPackBuyable given = Deal(std::nullopt, "ShardsTitle", Holding(0, {{"shards", 5}}));
    EXPECT_FALSE(given.Free());
    given.terms.free = true;
    // Read through the interface as well, so that the store's view of the pack agrees with the
    // pack's own.
    EXPECT_TRUE(static_cast<const IBuyable&>(given).Free());
    EXPECT_TRUE(given.IsIAPBoughtWithOtherMethod());
    // The title is worked out when asked for, so it follows the term set after construction.
    EXPECT_EQ(given.Title(), "ShardsTitle");
}

TEST_F(PackBuyable, OnlyAPackOfAKindOfItemWithoutThatItemIsEmpty) {
    const struct {
        const char* tag;
        bool empty;
    } cases[] = {{"currentTierPistol", true}, {"gear", true},      {"permanentMods", true}, {"temporaryBoosts", true},
                 {"specialBullet", true},     {"goldPack", false}, {"gemPack", false},      {"freePack", false}};
    for (const auto& [tag, empty] : cases) {
        // The 500 gold does not count for the item tags: a "gear" pack with gold but no gear is
        // still empty.
        EXPECT_EQ(Deal(std::nullopt, tag, Holding(500)).IsEmpty(), empty) << tag;
        // Missing contents give the same answers, so a currency tag is not empty even when the
        // pack holds nothing.
        EXPECT_EQ(Deal(std::nullopt, tag, std::nullopt).IsEmpty(), empty) << tag;
    }
}

TEST_F(PackBuyable, ThePremadePackTakesTheQuantityAndTheContentsAreGivenOnce) {
    profile::Profile& user = App::User();
    const Ref<StoreItemPackData> gems = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack2");
    ASSERT_TRUE(gems);
    ASSERT_TRUE(gems->CanBuyApply(2));
    const int before = user.HardCurrency();
    // Buys the premade pack directly to measure what a quantity of two gives, so the test does not
    // depend on the pack's amount.
    gems->BuyApply(2);
    const int premadeGives = user.HardCurrency() - before;
    // If the premade pack gave nothing, the comparison below would hold even when the deal never
    // passed the purchase on.
    ASSERT_GT(premadeGives, 0);

    StoreItemPackBuyable pack("deal", gems);
    pack.Contents = Holding(100);
    // Both balances are read after the measuring purchase, which has already changed them.
    const std::int64_t gold = user.SoftCurrency();
    const int hard = user.HardCurrency();
    pack.BuyApply(2);
    EXPECT_EQ(user.HardCurrency() - hard, premadeGives);
    // The quantity of two reaches the premade pack only: the deal's own contents give 100 gold,
    // not 200.
    EXPECT_EQ(user.SoftCurrency() - gold, 100);
}

/// Opens the context a currency card hands its purchase.
struct ContextOfCurrencyCard : CurrencyCard {
    using CurrencyCard::CreatePurchaseContext;
    using CurrencyCard::CurrencyCard;
};

TEST_F(PackBuyable, ACurrencyCardPaysForShardsWithGemsLocallyAndForAProductWithTheServersBonus) {
    // Shards for 40 gems: no real money, a copy of the pack bought in gems.
    auto shards = std::make_shared<StoreItemPackBuyable>(Deal(Gems(40), "ShardsTitle", Holding(0, {{"shards", 5}})));
    const CardInfo shardsCard(CardType::Shards, CardSize::Small, Currency::Iap, shards, Category::Shards);
    // The card itself says Iap; it is the pack's gem price that leads to the pipeline without real
    // money.
    EXPECT_EQ(CardFactory::CurrencyPipeline(shardsCard), PurchasePipeline::Type::PackStoreCurrencyPayWithNoIAP);
    // The cast gives null if the card built another kind of context, which the assert below
    // catches.
    const auto local = std::dynamic_pointer_cast<PurchasePipeline::StandardContext>(
        ContextOfCurrencyCard(shardsCard, nullptr).CreatePurchaseContext());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->CurrencyType, Currency::Hard);
    // The purchase works on a pack of its own, so the one the card shows is not the object being
    // bought.
    EXPECT_NE(local->Items, shards);
    EXPECT_EQ(local->Items->HardCurrencyCost(), 40);

    // The same card for a product: real money.
    const auto product = [](const std::string& suffix, float bonus) {
        // The product id is the app's bundle id, a dot and the suffix. No premade pack is passed
        // in; the pack finds it from this id.
        return std::make_shared<StoreItemPackBuyable>("p", std::nullopt, std::nullopt, 0, "gemPack",
                                                      bundles::BundleId::Id() + "." + suffix, false, std::nullopt,
                                                      bonus, std::nullopt, std::nullopt, false);
    };
    const CardInfo sold(CardType::Shards, CardSize::Small, Currency::Iap, product("hardcurrencypack2", 1),
                        Category::Shards);
    EXPECT_EQ(CardFactory::CurrencyPipeline(sold), PurchasePipeline::Type::PackStoreCurrency);

    // A bonus makes it a daily deal, which the server credits with the bonus on the pack's first item.
    const std::shared_ptr<StoreItemPackBuyable> deal = product("hardcurrencypack2", 1.2F);
    // Shows that the product id led to a premade pack, which is dereferenced for the expected
    // amount below.
    ASSERT_TRUE(deal->PremadePack);
    const auto iap = std::dynamic_pointer_cast<PurchasePipeline::StoreIapContext>(
        ContextOfCurrencyCard(CardInfo(deal, Category::DailyDeals), nullptr).CreatePurchaseContext());
    ASSERT_TRUE(iap);
    EXPECT_EQ(iap->PurchaseContext, PurchaseProcessor::DailyDeals);
    // The cast drops the fraction: an amount of 56 would give 67.2 and be credited as 67.
    EXPECT_EQ(iap->CorrectAmountOfCurrencies,
              static_cast<std::int64_t>(1.2F * static_cast<float>(deal->PremadePack->Items().front().Amount())));
    // A product of the generic packs is told to the server as one of them.
    const std::shared_ptr<StoreItemPackBuyable> generic = product("iap3", 1);
    ASSERT_TRUE(generic->PremadePack);
    EXPECT_EQ(CurrencyCard::ProcessorFor(*generic), PurchaseProcessor::Generic);
    // A bonus of 1 is no bonus, so the same product that was a daily deal at 1.2 goes the default
    // way.
    EXPECT_EQ(CurrencyCard::ProcessorFor(*product("hardcurrencypack2", 1)), PurchaseProcessor::Default);

    // With no price and no premade pack a card is shown in soft currency.
    EXPECT_EQ(CardTypeSelector::SelectCardCurrencyType(Deal(std::nullopt, "goldPack", std::nullopt)), Currency::Soft);
}

}  // namespace
}  // namespace karvex::store
