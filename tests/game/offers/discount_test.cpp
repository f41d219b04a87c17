/*
 * Pins how a discount bag elects one of the discounts added to it and how that election is undone.
 * Discounts enter through TryAddDiscount, the getters answer from the elected one, and the Clear
 * calls take groups of them out again. An event discount takes part only until its end by the
 * trusted clock. The last test compares single discounts without a bag.
 */
#include "framework/core/time/trusted_clock.h"
#include "game/offers/discounts/discount_bag.h"
#include "support/engine/engine_test.h"

namespace karvex::offers {
namespace {

using Discounts = EngineTest;

// The discount is taken by value, so a constant such as goldOnly can be passed and stays as it
// was. A negative hoursLeft gives one that has already ended.
AcquisitionDiscount EventDiscount(AcquisitionDiscount discount, double hoursLeft) {
    discount.SetMetadata("event", store::DiscountSource::Upgrademania,
                         core::TrustedClock::UtcNow().AddHours(hoursLeft));
    return discount;
}

TEST_F(Discounts, TheOneThatIsLargerInMostCurrenciesIsElected) {
    AcquisitionDiscountBag bag;
    EXPECT_FALSE(bag.TryAddDiscount(AcquisitionDiscount::FromLegacyDiscount(0.9F, "")));
    EXPECT_FALSE(bag.TryAddDiscount(AcquisitionDiscount::FromLegacyDiscount(0, "nothing")));
    EXPECT_TRUE(bag.TryAddDiscount(AcquisitionDiscount::FromLegacyDiscount(0.3F, "first")));
    bag.TryAddDiscount(AcquisitionDiscount::FromLegacyDiscount(0.3F, "equal"));
    const auto goldOnly =
        AcquisitionDiscount::CreateWithDiscountForCurrencyType(0.5F, store::CurrencyType::SoftCurrency);
    // This is 0.5 against 0.3 in one currency but smaller in the others, so "first" stays elected.
    bag.TryAddDiscount(EventDiscount(goldOnly, 1));
    bag.TryAddDiscount(EventDiscount(AcquisitionDiscount::CreateWithDiscount(0.8F), -1));
    EXPECT_EQ(bag.DiscountId(), "first");
    EXPECT_EQ(bag.GetGenericCurrencyDiscount(economy::CurrencyCost{"shards", 5}), 0.3F);

    bag.TryAddDiscount(EventDiscount(AcquisitionDiscount::CreateWithDiscount(0.4F), 1));
    EXPECT_EQ(bag.SoftCurrencyCostDiscount(), 0.4F);
    // The legacy getter reads 0 while an event discount is elected. The 0.3 is still in the bag
    // and is elected again once the event's discount is cleared.
    EXPECT_EQ(bag.LegacyDiscount(), 0);

    bag.ClearUpgrademaniaDiscounts();
    EXPECT_EQ(bag.LegacyDiscount(), 0.3F);
    bag.ClearOfferDiscounts();
    EXPECT_FALSE(bag.HasAny());
}

TEST_F(Discounts, AnEventsUpgradeDiscountTakesPartToItsEndAndStaysElectedUntilTheBagIsTouched) {
    // Through the interfaces that the holders' prices read and that the producers add to.
    UpgradeDiscountBag bag;
    IUpgradeDiscountBag& upgrade = bag;
    IDiscountBag& elected = bag;
    UpgradeDiscount event = UpgradeDiscount::CreateWithDiscount(0.25F);
    event.SetMetadata("event", store::DiscountSource::Upgrademania, core::TrustedClock::UtcNow());
    ASSERT_TRUE(upgrade.TryAddDiscount(event));
    EXPECT_EQ(elected.DiscountId(), "event") << "a discount that ends this moment has not ended";
    EXPECT_EQ(upgrade.DeliveryTimeDiscount(), 0.25F);
    EXPECT_EQ(upgrade.SkipDeliveryTimeCostDiscount(), 0.25F);

    Clock().Advance(1);
    EXPECT_EQ(elected.HardCurrencyCostDiscount(), 0.25F) << "time alone holds no election";
    // At 0.1 against 0.25 this one could not win on size. Adding it holds a new election, which
    // leaves the ended one out.
    UpgradeDiscount later = UpgradeDiscount::CreateWithDiscount(0.1F);
    later.SetMetadata("later", store::DiscountSource::Upgrademania, core::TrustedClock::UtcNow().AddHours(1));
    ASSERT_TRUE(upgrade.TryAddDiscount(later));
    EXPECT_EQ(elected.DiscountId(), "later") << "the ended one no longer takes part";

    elected.ClearOfferDiscounts();
    EXPECT_FALSE(elected.HasAny());
    EXPECT_EQ(upgrade.DeliveryTimeDiscount(), 0);
}

TEST_F(Discounts, AnEventDiscountBeatsALegacyFractionOnlyWhenItIsLargerAndTheFractionIsNotNothing) {
    EXPECT_TRUE(AcquisitionDiscount::CreateWithDiscount(0.5F).IsBetterThanLegacyDiscount(0.3F));
    EXPECT_FALSE(AcquisitionDiscount::CreateWithDiscount(0.2F).IsBetterThanLegacyDiscount(0.3F));
    // A fraction of 0 gives false although 0.5 is larger, so this is not a plain comparison.
    EXPECT_FALSE(AcquisitionDiscount::CreateWithDiscount(0.5F).IsBetterThanLegacyDiscount(0));
    const auto gemsOnly =
        AcquisitionDiscount::CreateWithDiscountForCurrencyType(0.9F, store::CurrencyType::HardCurrency);
    EXPECT_FALSE(gemsOnly.IsBetterThanLegacyDiscount(0.3F)) << "larger in one currency, smaller in the other three";
}

}  // namespace
}  // namespace karvex::offers
