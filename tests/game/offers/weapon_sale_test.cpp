/*
 * Drives the weapon sale and the player-versus-player weapon offer in an offline app and checks
 * what they draw, save and load. A test puts a configuration into the global factory, triggers a
 * draw or loads a save section, and then reads the cards and the discounts that the shared weapon
 * objects carry. Because the weapons belong to the profile and not to a sale, two sale objects in
 * one test act on the same ones. The later tests override weapon prices and the player's balances,
 * so that the expected discount follows from plain arithmetic.
 */
#include <limits>

#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/metagame/records/cost.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

using weapons::WeaponData;

/// The weapon sale, offline: its draws and the discounts they put on the weapons.
class WeaponSales : public GameTest {
protected:
    // The balances are set after the skip to the veteran profile, so they replace whatever that
    // profile holds. Both are above zero, since the cards' deltas become infinite without a
    // balance, a case that one test sets up for itself.
    void SetUp() override {
        CreateApp({.offline = true});
        SkipTo(Veteran);
        App::User().SetSoftCurrency(100);
        App::User().SetHardCurrency(5);
    }

    static WeaponSale& Sale() { return App::Offers().WeaponSale(); }

    // Each call starts from a new default config, so nothing carries over from an earlier call in
    // the same test: a second call that sets Ignored alone has the default MaxSales again.
    // OnlyBetterWeapons is switched off before the change runs, which lets a test switch it back
    // on.
    static void Configure(const std::function<void(WeaponSale::OneTimeOffersConfig&)>& change) {
        WeaponSale::OneTimeOffersConfig config;
        config.OnlyBetterWeapons = false;
        change(config);
        WeaponSale::OneTimeOffersConfig::DefaultFactory().Override = config;
    }

    // The override lives in the factory and not in the fixture, so without the reset it would
    // still hold for the next test that reads this config.
    void TearDown() override { WeaponSale::OneTimeOffersConfig::DefaultFactory().Override.reset(); }
};

TEST_F(WeaponSales, ADrawPutsItsCardsOnTheWeaponsAndTheNextTakesOffOnlyTheirDiscounts) {
    Configure([](auto& config) {
        config.MaxSales = 5;
        config.WeaponsSalesPercent = 1;
    });
    Sale().GenerateAndCacheNewSales();
    ASSERT_TRUE(Sale().HasSale());
    EXPECT_NEAR(Sale().TimeRemainingToNextSale().TotalMinutes(), WeaponSale::OneTimeOffersConfig::Get().MinutesToReset,
                0.1)
        << "a fresh draw lasts its whole period";
    // A copy, because the second draw replaces the sale's own list while the weapons of the first
    // set still have to be checked.
    const std::vector<WeaponOfferCard> first = *Sale().SalesCards();
    for (const WeaponOfferCard& card : first) EXPECT_FLOAT_EQ(card.Product->Discount(), card.Discount());
    // The best card is picked by its whole percent and then compared as a fraction.
    EXPECT_FLOAT_EQ(Sale().GetBestDiscount(),
                    std::ranges::max_element(first, {}, &WeaponOfferCard::DiscountInt)->Discount());

    // Another offer's discount on one of them stays; the sale's own go with its set.
    WeaponData& kept = *first.front().Product;
    // The second argument becomes the weapon's DiscounterId. From here on the discount no longer
    // belongs to the sale, so taking the old set down has to leave this weapon alone.
    kept.SetDiscount(0.05F, "someone-else");
    // With these four categories ignored there is nothing left to draw. The second draw therefore
    // shows the removal of the first set by itself, with no new discounts to confuse it.
    Configure([](auto& config) { config.Ignored = {"DeziveRifle", "AssaultRifle", "Shotgun", "Pistol"}; });
    Sale().GenerateAndCacheNewSales();
    EXPECT_FALSE(Sale().HasSale());
    for (const WeaponOfferCard& card : first) {
        if (card.Product != &kept) EXPECT_FLOAT_EQ(card.Product->Discount(), 0) << card.Product->UniqueId();
    }
    EXPECT_EQ(kept.DiscounterId(), "someone-else");
}

TEST_F(WeaponSales, ASizeOfNothingOrLessLeavesOnlyTheCategoryCaps) {
    // Draws with the given size and returns the number of cards. The list is dereferenced, so a
    // draw must leave a set behind even for sizes of 0 and less.
    const auto drawn = [](int size) {
        Configure([size](auto& config) {
            config.MaxSales = size;
            config.WeaponsSalesPercent = 1;
        });
        Sale().GenerateAndCacheNewSales();
        return Sale().SalesCards()->size();
    };
    // A size of 100 lies far above the sum of the category caps, 2 + 2 + 1 + 1 = 6, so the caps
    // and the stock of weapons are what limit this draw. There must be more than one card, or a
    // size of 1 could not be told from no limit.
    const std::size_t uncapped = drawn(100);
    ASSERT_GT(uncapped, 1U);
    EXPECT_LE(uncapped, 6U) << "two rifles, two assault rifles, a shotgun and a pistol at most";
    // Neither 0 nor a negative size means an empty sale: both draw as many cards as a size of 100
    // does.
    for (const int size : {0, -2}) EXPECT_EQ(drawn(size), uncapped) << size;
    EXPECT_EQ(drawn(1), 1U);
}

TEST_F(WeaponSales, WithNoBalanceTheInfiniteDeltasCompareSaturatedAndTheDrawStaysWithinItsCaps) {
    App::User().SetSoftCurrency(0);
    App::User().SetHardCurrency(0);
    Configure([](auto& config) {
        config.MaxSales = 5;
        config.WeaponsSalesPercent = 1;
    });
    Sale().GenerateAndCacheNewSales();
    ASSERT_TRUE(Sale().HasSale());
    int rifles = 0;
    // With infinite deltas the order of the cards says little, so the test looks at the cap on
    // rifles and not at which cards were drawn.
    for (const WeaponOfferCard& card : *Sale().SalesCards())
        rifles += card.Product->WeaponCategory() == weapons::Category::DeziveRifle;
    EXPECT_LE(rifles, 2);

    WeaponOfferCard infinite;
    infinite.SoftDelta = std::numeric_limits<float>::infinity();
    WeaponOfferCard small;
    small.SoftDelta = 0.25F;
    WeaponOfferCard nearly;
    nearly.SoftDelta = 0.2504F;
    WeaponOfferCard lessNearly;
    lessNearly.SoftDelta = 0.2501F;
    // The result has the sign of the second delta less the first, so the larger delta sorts to the
    // front. Infinity less 0.25 is still infinity, which no int can hold, and the largest int
    // stands in for it.
    EXPECT_EQ(WeaponSale::CompareByDelta(&small, &infinite), std::numeric_limits<int>::max());
    // Converting a value that is not a number to int is undefined in C++, so this case needs an
    // answer of its own. Equal is the one that fits a card compared with itself.
    EXPECT_EQ(WeaponSale::CompareByDelta(&infinite, &infinite), 0) << "infinity less infinity is no number";
    // The deltas differ by 0.0003, which is too little for the whole-number result to show, so the
    // two cards count as equal.
    EXPECT_EQ(WeaponSale::CompareByDelta(&nearly, &lessNearly), 0);
    EXPECT_EQ(WeaponSale::CompareByDelta(nullptr, &small), -1);
}

TEST_F(WeaponSales, BuyingTheLastCardsWeaponDrawsANewSetAndTheSaleSurvivesASave) {
    Configure([](auto& config) { config.MaxSales = 1; });
    Sale().GenerateAndCacheNewSales();
    ASSERT_TRUE(Sale().HasSale());
    // With MaxSales at 1 this is the whole set, so owning its weapon leaves the sale with no card
    // that can still be bought.
    const Ref<WeaponData> bought = Sale().SalesCards()->front().Product;
    // Taken before the purchase, so the saved section still names the weapon that the live sale is
    // about to drop.
    const core::SaveValue saved = Sale().Save();
    bought->SetAmount(1);
    ASSERT_TRUE(Sale().HasSale());
    EXPECT_NE(Sale().SalesCards()->front().Product, bought);

    WeaponSale loaded(App::Offers().NewOffersSync());
    // The weapon is given back before loading. Otherwise the saved card would point to a weapon
    // that the player owns, which is the very thing that made the live sale draw again.
    bought->SetAmount(0);
    loaded.Load(saved);
    ASSERT_TRUE(loaded.HasSale());
    EXPECT_EQ(loaded.SalesCards()->front().Product, bought);
    EXPECT_GT(bought->Discount(), 0) << "loading puts the sale back on the weapons";
}

TEST_F(WeaponSales, SavedCardsComeBackInOrderWithoutThoseWhoseWeaponIsGone) {
    const std::vector<Ref<WeaponData>>& weapons = App::User().AllWeapons();
    ASSERT_GE(weapons.size(), 3U);
    using Card = Offers::OfferCard<WeaponData>;
    WeaponOffersSaver saver;
    // Discounts go in as whole percents and come out as fractions: 35 reads as 0.35.
    saver.Offers = {Card::NewOffer(weapons[0], 35), Card::NewOffer(weapons[1], 50), Card::NewOffer(weapons[2], 70)};
    EXPECT_FLOAT_EQ(saver.Offers->front().Discount(), 0.35F);
    EXPECT_NE(saver.Offers->at(0).OfferId, saver.Offers->at(1).OfferId);
    EXPECT_EQ(saver.Offers->at(0).OfferId.size(), 36U) << saver.Offers->at(0).OfferId;
    const core::SaveValue saved = saver.Save();

    // The same save with the second card's weapon gone from the inventory.
    core::SaveArray cards;
    for (const core::SaveValue& card : saved.AsObject()["Offers"].AsArray()) {
        core::SaveObject entry = card.AsObject();
        // The key SaleId holds the card's OfferId, so the second card can be found by it. Its
        // ItemId is then swapped for one that names no weapon, while the rest of the entry stays
        // as saved.
        if (entry["SaleId"].AsString() == saver.Offers->at(1).OfferId) entry.Set("ItemId", "NoSuchWeapon");
        cards.Add(std::move(entry));
    }
    WeaponOffersSaver loaded;
    loaded.Load(core::SaveObject().Set("Offers", std::move(cards)));
    ASSERT_TRUE(loaded.Offers);
    ASSERT_EQ(loaded.Offers->size(), 2U);
    // The gap closes without a change of order: loaded card 0 is compared with original 0, and
    // loaded card 1 with original 2.
    for (const auto& [card, original] :
         {std::pair(loaded.Offers->at(0), saver.Offers->at(0)), std::pair(loaded.Offers->at(1), saver.Offers->at(2))}) {
        EXPECT_EQ(card.OfferId, original.OfferId);
        EXPECT_EQ(card.Product, original.Product);
        EXPECT_EQ(card.DiscountInt, original.DiscountInt);
    }

    loaded.Load(core::SaveValue("not an object"));
    EXPECT_EQ(loaded.Offers->size(), 2U) << "a value that is no object changes nothing";
    // An object without the key does replace the list, with an empty one that is still set. That
    // differs from a saver whose Offers were never set, which writes no entry at all.
    loaded.Load(core::SaveObject());
    EXPECT_TRUE(loaded.Offers && loaded.Offers->empty());
    EXPECT_EQ(WeaponOffersSaver().Save().AsObject().Count(), 0);

    const std::unique_ptr<WeaponOffersSync> sync = App::Offers().NewOffersSync();
    sync->SetIsSynced(true);
    EXPECT_TRUE(sync->Save().AsObject()["SyncStatus"].AsBool());
    // Loading overwrites the status set above, so a missing key does not leave the earlier true in
    // place.
    sync->Load(core::SaveObject());
    EXPECT_FALSE(sync->IsSynced()) << "a save without the status reads as not synced";
}

TEST_F(WeaponSales, ThePvpWeaponOffersLastShowIsSavedSoThatARelaunchDoesNotMakeItDueAgain) {
    PvpWeaponOneTimeOffer& offer = App::Offers().PvpWeaponOffer();
    EXPECT_TRUE(offer.IsTimeToShowOffer());
    offer.ResetCanShow();
    Game().Clock().Advance(60);
    // The time is loaded in the round-trip form, which has a T between date and time, and comes
    // from the trusted clock, so that the offer has just been shown.
    offer.Load(core::SaveObject().Set("LastShow", (core::TrustedClock::UtcNow()).ToString("O")));
    EXPECT_FALSE(offer.IsTimeToShowOffer());
    const core::SaveValue hub = App::Offers().Save(core::SaveDocument());
    ASSERT_TRUE(hub.AsObject().Has("PvpWeaponOffer"));
    // Written in the general date-time form, which an earlier round-trip text also loads from (above).
    const std::string written = hub.AsObject()["PvpWeaponOffer"].AsObject()["LastShow"].AsString();
    // Parsing the text and writing it again in the general form must give the same text, which
    // holds only if it was in that form already. The search for a T rules out the round-trip form.
    EXPECT_EQ(written, DateTime::Parse(written).ToString("G"));
    EXPECT_EQ(written.find('T'), std::string::npos) << written;

    // A new object with a sync of its own has no state from the offer above, so what it answers
    // comes from the loaded section.
    PvpWeaponOneTimeOffer fresh(App::Offers().NewOffersSync());
    fresh.Load(hub.AsObject()["PvpWeaponOffer"]);
    EXPECT_FALSE(fresh.IsTimeToShowOffer());
    PvpWeaponOneTimeOffer old(App::Offers().NewOffersSync());
    old.Load(core::SaveObject());
    EXPECT_TRUE(old.IsTimeToShowOffer()) << "an old save without it loads as unset";
    // The unset time makes a round trip as well: it is written under its key, and reading it back
    // must not turn it into a recent show.
    const core::SaveValue never = old.Save();
    ASSERT_TRUE(never.AsObject().Has("LastShow")) << "an offer never shown writes its unset time too";
    PvpWeaponOneTimeOffer relaunched(App::Offers().NewOffersSync());
    relaunched.Load(never);
    EXPECT_TRUE(relaunched.IsTimeToShowOffer()) << "the unset time loads as due";
}

TEST_F(WeaponSales, ThePvpWeaponOfferTakesTheLargestListedDiscountThatLeavesThePlayerShortInEachCurrency) {
    const std::vector<Ref<WeaponData>> weapons = App::User().AllWeapons();
    ASSERT_GE(weapons.size(), 2U);
    const Ref<WeaponData> tokens = weapons[0];
    const Ref<WeaponData> diamonds = weapons[1];
    // Each weapon lacks the other's currency: this one costs nothing but tokens, the next one gold
    // and gems. The checks for 0 below rely on that.
    tokens->OverrideCost({.tokens = 1000});
    diamonds->OverrideCost({.gold = 5000, .gems = 200});
    // Listed discounts 10 to 70: at d the price is 1,000 × (1 − d), rounded up.
    const struct {
        int held;
        int expected;
    } rows[] = {
        {0, 70},    // short at every one: the largest
        {300, 60},  // 300 pays at 70 only
        {500, 40},  // 500 pays at 50
        {899, 10},  // short of 900 at 10
        {900, 0},   // pays at 10, and the undiscounted price is not listed
    };
    for (const auto& row : rows) {
        // A price equal to the balance can be paid, so that discount drops out. With 500 held, 50
        // % asks exactly 500 and is payable, 40 % asks 600 and is not, and 40 is the largest that
        // leaves the player short.
        App::User().SetPVPCurrency(row.held);
        EXPECT_EQ(PvpWeaponOneTimeOffer::GetWeaponPvpDiscount(tokens), row.expected) << row.held << " tokens";
    }
    EXPECT_EQ(PvpWeaponOneTimeOffer::GetWeaponPvpDiscount(diamonds), 0) << "not sold for tokens";
    EXPECT_EQ(PvpWeaponOneTimeOffer::GetWeaponPvpDiscount(nullptr), 0);

    // At 50 % the 200 gems come down to exactly 100, which the player can pay, so 40 has to be the
    // answer.
    App::User().SetHardCurrency(100);
    EXPECT_EQ(PvpWeaponOneTimeOffer::GetWeaponHardDiscount(diamonds), 40) << "200 × 0.6 = 120 is still short";
    EXPECT_EQ(PvpWeaponOneTimeOffer::GetWeaponHardDiscount(tokens), 0) << "without a diamond price it is never offered";
}

/// A sale section holding these cards: weapon id and percent.
core::SaveValue SaleOf(std::initializer_list<std::pair<const char*, int>> cards) {
    core::SaveArray list;
    for (const auto& [id, percent] : cards) {
        list.Add(
            core::SaveObject().Set("ItemId", id).Set("Discount", percent).Set("SaleId", std::string(id) + "-sale"));
    }
    // The sale reads its cards two levels down, under OffersSaver and then Offers.
    return core::SaveObject().Set("OffersSaver", core::SaveObject().Set("Offers", std::move(list)));
}

// The arsenal's marks read the best card: its percent, its category (the lower of equal ones) and, among the cards
// of available weapons, its weapon (the lower category's of equal ones).
TEST_F(WeaponSales, TheBestCardGivesTheDiscountTheLowerOfEqualCategoriesAndAnAvailableWeapon) {
    const Ref<WeaponData> lanner = App::User().Inventory().FindUniqueId("Lanner").As<WeaponData>();
    ASSERT_TRUE(lanner);
    // The second half of the test depends on this: a Lanner that were available would itself be
    // the best weapon there.
    ASSERT_FALSE(lanner->Available()) << "kept for its event";

    WeaponSale sale(App::Offers().NewOffersSync());
    // The shotgun Badger stands before the rifle Kite at the same 30 %, so a choice by position in
    // the list would give the wrong category and the wrong weapon.
    sale.Load(SaleOf({{"Badger", 30}, {"Kite", 30}, {"Hornet", 20}}));
    ASSERT_EQ(sale.SalesCards()->size(), 3U);
    EXPECT_FLOAT_EQ(sale.GetBestDiscount(), 0.3F);
    EXPECT_EQ(sale.GetBestSaleCategory(), weapons::Category::DeziveRifle) << "the shotgun's 30 % comes first";
    EXPECT_EQ(sale.GetBestDiscountWeapon()->UniqueId(), "Kite");

    // The second load replaces the first set. The 40 % card still decides the best discount and
    // category, while the best weapon falls to the next card, at 30 %.
    sale.Load(SaleOf({{"Lanner", 40}, {"Badger", 30}, {"Hornet", 20}}));
    EXPECT_FLOAT_EQ(sale.GetBestDiscount(), 0.4F);
    EXPECT_EQ(sale.GetBestSaleCategory(), weapons::Category::DeziveRifle);
    EXPECT_EQ(sale.GetBestDiscountWeapon()->UniqueId(), "Badger") << "the unavailable rifle's card is passed over";
}

// The gear rating walks the map in its order: every threshold it reaches replaces the weapon chosen so far, also by
// none, and a weapon no better than the player's best rifle is not offered.
TEST_F(WeaponSales, ThePvpWeaponOffersWeaponIsTheLastReachedTiersFirstTokenWeaponAboveTheBestRifle) {
    const Ref<WeaponData> best = App::User().BestDeziveOwned();
    ASSERT_TRUE(best);
    Ref<WeaponData> offered;
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        // Keeps the last match, which is an unowned weapon of a higher tier than the best rifle.
        // Both conditions matter, since a weapon of the same tier would not be offered.
        if (!weapon->Owned() && weapon->MaxTier() > best->MaxTier()) offered = weapon;
    }
    ASSERT_TRUE(offered);
    const int tier = offered->MaxTier();
    // It is the only weapon of its tier sold for tokens, and the best rifle is sold for tokens too.
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->MaxTier() == tier && weapon != offered) weapon->OverrideCost({.gold = 1000});
    }
    offered->OverrideCost({.gems = 200, .tokens = 1000});
    // A token price on the best rifle makes sure that the row with its own tier is turned down for
    // the tier and not for a missing price.
    best->OverrideCost({.tokens = 1000});
    // With no tokens the player is short at each listed discount, so an offer is never missing
    // because its weapon can already be paid for.
    App::User().SetPVPCurrency(0);
    // The thresholds are texts in the config's map. One equals the rating and counts as reached,
    // and the other lies one above it and does not.
    const std::string rating = std::to_string(PvpWeaponOneTimeOffer::GetPlayerCurrentGearVal());
    const std::string above = std::to_string(PvpWeaponOneTimeOffer::GetPlayerCurrentGearVal() + 1);

    const struct {
        OrderedMap<std::string, std::int32_t> gearToTier;
        bool offers;
        const char* why;
    } rows[] = {
        {{{"0", tier}}, true, "a reached tier with a token weapon above the best rifle"},
        {{{"0", tier}, {above, 999}}, true, "a threshold above the rating is not reached"},
        {{{"0", tier}, {rating, 999}}, false, "a later reached tier without a token weapon replaces it by none"},
        {{{"0", 999}, {rating, tier}}, true, "the later reached tier decides"},
        {{{"0", best->MaxTier()}}, false, "no better than the best rifle"},
        {{{above, tier}}, false, "no threshold reached"},
    };
    for (const auto& row : rows) {
        PvpWeaponOneTimeOffer::PvpWeaponOfferConfig config;
        config.GearToTier = row.gearToTier;
        PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::DefaultFactory().Override = config;
        const std::optional<WeaponOfferCard> card = App::Offers().PvpWeaponOffer().GenerateOffer();
        // Without a card the left side is false, so one comparison serves the rows that offer and
        // those that do not. The last check also rules out a card for some other weapon.
        EXPECT_EQ(card && card->Product == offered, row.offers) << row.why;
        // The balance of 0 would allow the largest discount, 70, and a paying user gets 50
        // instead.
        if (row.offers && card) EXPECT_EQ(card->DiscountInt, App::Ads().PayingUser() ? 50 : 70) << row.why;
        if (!row.offers) EXPECT_FALSE(card) << row.why;
    }
    // The fixture's TearDown resets the sale's config and not this one. The loop holds EXPECT
    // checks, which do not return, so a failing row still leads here.
    PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::DefaultFactory().Override.reset();
}

}  // namespace
}  // namespace karvex::offers
