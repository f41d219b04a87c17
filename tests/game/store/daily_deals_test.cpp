/*
 * Checks the daily deals service from price conversion through fallback deals and server fetches
 * to the cards of the finished panel. The service objects are short-lived, while the deals live in
 * the app's repository, so tests put groups there and read the outcome through the service or the
 * panel. Configuration comes from an override on the default factory, shared beyond a single test.
 * Server answers are given by hand through a held communication, which lets a test look at the
 * state before and after each one.
 */
#include <gtest/gtest.h>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"

namespace karvex::store {
namespace {

// Runs the app offline and removes the configuration override after each test. The reset sits in
// TearDown so that it also happens when a fatal assertion leaves a test early; otherwise a changed
// number of deals would carry over into the next test.
class DailyDealsService : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
    void TearDown() override {
        PackStoreConfig::DefaultFactory().Override.reset();
        GameTest::TearDown();
    }

    // Builds a new service on each call, yet all of them work on the app's one repository. A group
    // set there is seen by every service, including those handed to the card factory and the
    // panel.
    static DailyDeals Deals() {
        return DailyDeals(App::MetagameStatus(), std::make_shared<PackStoreHandler>(App::MetagameCommunication()),
                          App::DailyDealsRepository());
    }
};

// The discounted cost starts at the full price, so a lower one seen later was worked out by the
// conversion. The product id is left empty, and tests that need one set it themselves.
StoreDeal PricedDeal(const std::string& id, const std::string& packType, int gems, float discount) {
    StoreDeal deal(packType, "", 1);
    deal.id = id;
    deal.purchaseInfo.originalCost.gems = gems;
    deal.purchaseInfo.discountedCost.gems = gems;
    deal.purchaseInfo.discount = discount;
    return deal;
}

TEST_F(DailyDealsService, ADealsPriceIsTakenOffItsOriginalCostOnceHoweverOftenItIsConverted) {
    StoreDeal deal = PricedDeal("d1", "gemPack", 100, 0.3F);
    // The conversion writes the discounted cost back into the deal. Working from the original cost
    // gives 70 in both rounds; working from the previous result would give 49 in the second.
    for (int round = 0; round < 2; ++round) {
        const std::shared_ptr<StoreItemPackBuyable> pack = FetchResponseToItemPack::ConvertToItemPack(deal);
        ASSERT_TRUE(pack->Cost);
        EXPECT_EQ(pack->Cost->gems, 70) << round;
        EXPECT_EQ(deal.purchaseInfo.discountedCost.gems, 70) << round;
        EXPECT_EQ(pack->UniqueId(), "d1");
    }
}

TEST_F(DailyDealsService, AGroupConvertsToThePacksThatHoldSomethingAndAnUnknownKindOfDealIsDropped) {
    StoreDealGroup group;
    EXPECT_TRUE(FetchResponseToItemPack::ConvertToItemPacks(group).empty());
    // The gear deal is of a known kind, but its reward names no gear, so its pack is empty and is
    // dropped like the unknown kind. The remaining packs keep the order of the deals.
    group.dailyDeals = {PricedDeal("gems", "gemPack", 50, 0), PricedDeal("noGear", "gear", 80, 0.5F),
                        PricedDeal("unknown", "noSuchPack", 10, 0), PricedDeal("tokens", "tokenPack", 20, 0)};
    std::vector<std::string> ids;
    for (const auto& pack : FetchResponseToItemPack::ConvertToItemPacks(group)) ids.push_back(pack->UniqueId());
    EXPECT_EQ(ids, (std::vector<std::string>{"gems", "tokens"}));
}

TEST_F(DailyDealsService, FallbacksAreNinePacksValidUntilMidnightUnlessMoreAreShownThanTheyHold) {
    DailyDeals deals = Deals();
    // Never loaded: no deals, so not valid, and asked for they are made.
    App::DailyDealsRepository().SetFallbackDeals(StoreDealGroup());
    EXPECT_FALSE(deals.FallbacksAreValid());
    StoreDealGroup& made = deals.GetFallbackDeals();
    ASSERT_EQ(made.dailyDeals.size(), 9U);
    EXPECT_TRUE(made.isLoaded);
    // The next UTC midnight: a midnight, later than now and no more than a day away.
    const DateTime now = core::TrustedClock::UtcNow();
    const DateTime expiry = made.ExpirationDate();
    // Equal ticks mean that the time of day is zero. With the two bounds below, this leaves only
    // the coming midnight.
    EXPECT_EQ(expiry.Date().Ticks(), expiry.Ticks());
    EXPECT_TRUE(now < expiry);
    EXPECT_FALSE(now.AddDays(1) < expiry);
    for (std::size_t i = 0; i < made.dailyDeals.size(); ++i) {
        const StoreDeal& deal = made.dailyDeals[i];
        const bool soft = deal.iapId.find(".softcurrencypack") != std::string::npos;
        // The first six fallbacks are other packs and the last three, from index 6, are soft
        // currency.
        EXPECT_EQ(soft, i >= 6) << deal.iapId;
        EXPECT_TRUE(deal.id.empty());
        EXPECT_FLOAT_EQ(deal.itemMultiplier, 1.2F);
        // Soft and hard currency packs both travel as gemPack; the rest are tokenPack.
        EXPECT_EQ(deal.packType,
                  soft || deal.iapId.find("hardcurrency") != std::string::npos ? "gemPack" : "tokenPack");
    }
    EXPECT_TRUE(deals.FallbacksAreValid());

    PackStoreConfig config;
    // One more than the nine that are ever made, so the group counts as invalid although it hasn't
    // expired.
    config.NumberOfDailyDealsShown = 10;
    PackStoreConfig::DefaultFactory().Override = config;
    EXPECT_FALSE(deals.FallbacksAreValid());
    // Asking again still yields nine, so making the group anew doesn't satisfy a configuration
    // that shows ten.
    EXPECT_EQ(deals.GetFallbackDeals().dailyDeals.size(), 9U);

    // An expired group is made again whatever it holds.
    PackStoreConfig::DefaultFactory().Override.reset();
    StoreDealGroup old = deals.GetFallbackDeals();
    // The deals themselves stay intact and only the date moves, so a later expiry afterwards
    // proves that the group was made again.
    old.SetExpirationDate(core::TrustedClock::UtcNow().AddDays(-1));
    App::DailyDealsRepository().SetFallbackDeals(old);
    EXPECT_FALSE(deals.FallbacksAreValid());
    EXPECT_TRUE(core::TrustedClock::UtcNow() < deals.GetFallbackDeals().ExpirationDate());
}

TEST_F(DailyDealsService, ABoughtDealIsMarkedInTheGroupInForceAndAnUnknownIdChangesNothing) {
    DailyDeals deals = Deals();
    StoreDealGroup today({PricedDeal("a", "gear", 10, 0), PricedDeal("b", "gear", 10, 0)},
                         core::TrustedClock::UtcNow().AddDays(1));
    App::DailyDealsRepository().SetTodayDeals(today);
    // Differs from the id b only in case and must mark nothing; the exact id on the next line
    // marks the second deal alone.
    deals.SetDealItemBought("B");
    deals.SetDealItemBought("b");
    const StoreDealGroup& held = deals.GetDeals(false);
    EXPECT_FALSE(held.dailyDeals[0].alreadyPurchased);
    EXPECT_TRUE(held.dailyDeals[1].alreadyPurchased);
}

TEST_F(DailyDealsService, TheServerIsAskedOnlyWhenTodaysDealsAreGoneAndItsGroupsAreTakenEvenFromARefusal) {
    metagame::HeldCommunication server;
    App::DailyDealsRepository().SetTodayDeals(
        StoreDealGroup({PricedDeal("a", "gemPack", 10, 0)}, core::TrustedClock::UtcNow().AddDays(1)));
    // Built by hand instead of through Deals, so that its requests go to the held server. They
    // wait there until Answer is called with their index.
    DailyDeals deals(App::MetagameStatus(), std::make_shared<PackStoreHandler>(server), App::DailyDealsRepository());
    std::vector<bool> answers;
    const auto record = [&answers](bool success) { answers.push_back(success); };

    // Today's deals are active: trusted at once, nothing sent.
    deals.FetchUpdateDailyDeals(record, true);
    // The callback has already run when the fetch returns, with no game time passing in between.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(server.held.empty());

    // Expired: asked, and the groups of a refused answer are still taken.
    App::DailyDealsRepository().SetTodayDeals(
        StoreDealGroup({PricedDeal("a", "gemPack", 10, 0)}, core::TrustedClock::UtcNow().AddDays(-1)));
    deals.FetchUpdateDailyDeals(record, true);
    ASSERT_EQ(server.held.size(), 1U);
    EXPECT_EQ(server.held[0].route, "metagame.packStoreHandler.fetchDailyDeals");
    const std::string tomorrow = core::TrustedClock::UtcNow().AddDays(1).ToIsoString();
    // The expiry lies a day ahead so that the received group is in force at once; an expired one
    // would make GetDeals turn to the next group.
    JsonValue answer = JsonValue::Parse(R"({"activeDeals": {"dailyDeals": [{"id": "b", "packType": "gemPack"}],
        "utcExpiresAt": ")" + tomorrow + R"("}, "nextDeals": {"dailyDeals": []}})");
    // The caller is told false, yet the deals in the answer are stored, as the lookup of b shows.
    server.Answer(0, "KVX-500", answer);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_NE(deals.GetDeals(false).GetDealById("b"), nullptr);

    // Without its next group, or with a group that has no list, an answer changes nothing.
    deals.FetchUpdateDailyDeals();
    // Called without arguments, the fetch is sent even though b is still active, so the shortcut
    // tested above depends on the second argument. Answered requests stay in the list, which is
    // why these two have the indexes 1 and 2.
    deals.FetchUpdateDailyDeals();
    ASSERT_EQ(server.held.size(), 3U);
    // Both answers carry an empty active group. Had either been taken even in part, b would be
    // gone, so its presence shows that the two groups are accepted together or not at all.
    server.Answer(1, "KVX-200", JsonValue::Parse(R"({"activeDeals": {"dailyDeals": []}})"));
    server.Answer(2, "KVX-200", JsonValue::Parse(R"({"activeDeals": {"dailyDeals": []}, "nextDeals": {}})"));
    EXPECT_NE(deals.GetDeals(false).GetDealById("b"), nullptr);
}

TEST_F(DailyDealsService, ThePanelKeepsItsNumberOfDealsFillingFromTheFallbacksAndKeepingTheLastOfTooMany) {
    // Makes a panel with its own card factory; the flag says whether battle tokens are offered.
    // Today's deals are read from the repository when the infos are generated, so they have to be
    // set before that call.
    const auto panelOf = [](bool battleTokens) {
        auto cards =
            std::make_shared<CardFactory>(std::make_shared<PurchasePipelineFactory>(), App::NewPiggyBankInteractor(),
                                          App::DezivesVaultInteractor(), Deals());
        return std::make_shared<DailyDealsPanel>(
            PanelInfo(PanelType::DailyDealRegular, Category::DailyDeals, std::string("DailyDeals")), cards, Deals(),
            App::SinglePlayerSubscriptionInteractor(), App::MultiplayerSubscriptionInteractor(), App::Store(),
            App::FirstIapDoubleClient(), battleTokens);
    };
    const auto today = [](int count) {
        std::vector<StoreDeal> list;
        for (int i = 1; i <= count; ++i) {
            StoreDeal deal = PricedDeal("d" + std::to_string(i), "gemPack", 10, 0);
            // Each deal gets a real product id under the app's bundle id, which PricedDeal leaves
            // empty.
            deal.iapId = bundles::BundleId::Id() + ".hardcurrencypack2";
            list.push_back(deal);
        }
        App::DailyDealsRepository().SetTodayDeals(StoreDealGroup(list, core::TrustedClock::UtcNow().AddDays(1)));
    };
    // With the subscription on a panel of its own, the deals have four places.
    PackStoreConfig split;
    split.SplitSubscriptionPanel = true;
    PackStoreConfig::DefaultFactory().Override = split;

    // Eight deals for four places: the first three and the last.
    today(8);
    std::shared_ptr<DailyDealsPanel> panel = panelOf(true);
    panel->GenerateDailyDealsInfos();
    std::vector<std::string> ids;
    for (const CardInfo& card : *panel->Info().CardInfos) {
        ids.push_back(card.Item->UniqueId());
        // The id was added just before, so the size of the list is the card's place counted from
        // 1.
        EXPECT_EQ(card.Position, static_cast<int>(ids.size()));
        EXPECT_EQ(card.Size, CardSize::Small);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"d1", "d2", "d3", "d8"}));

    // Two deals are completed from the fallbacks, without the token packs while those are not offered.
    today(2);
    panel = panelOf(false);
    panel->GenerateDailyDealsInfos();
    // Refers to the panel's own list, so it shouldn't be used once the infos are generated again
    // below.
    const std::vector<CardInfo>& cards = *panel->Info().CardInfos;
    ASSERT_EQ(cards.size(), 4U);
    // Today's two deals come first, and the fallbacks fill places three and four.
    EXPECT_EQ(cards[1].Item->UniqueId(), "d2");
    for (const CardInfo& card : cards) EXPECT_NE(card.Type, CardType::PvPCurrency);
    EXPECT_EQ(cards[2].Item->IapId()->DefaultSku().find(".pvp"), std::string::npos);

    // Three cards or fewer are large, the subscription's among them when it is offered here.
    PackStoreConfig config;
    config.NumberOfDailyDealsShown = 3;
    PackStoreConfig::DefaultFactory().Override = config;
    // The same panel goes from four cards to three, so the configuration is read at each
    // generation and not kept from construction.
    panel->GenerateDailyDealsInfos();
    ASSERT_EQ(panel->Info().CardInfos->size(), 3U);
    for (const CardInfo& card : *panel->Info().CardInfos) EXPECT_EQ(card.Size, CardSize::Large);
}

}  // namespace
}  // namespace karvex::store
