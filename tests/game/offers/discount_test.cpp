#include "framework/core/time/trusted_clock.h"
#include "game/offers/discounts/discount_bag.h"
#include "support/engine/engine_test.h"

namespace karvex::offers {
namespace {

using Discounts = EngineTest;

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
    bag.TryAddDiscount(EventDiscount(goldOnly, 1));
    bag.TryAddDiscount(EventDiscount(AcquisitionDiscount::CreateWithDiscount(0.8F), -1));
    EXPECT_EQ(bag.DiscountId(), "first");
    EXPECT_EQ(bag.GetGenericCurrencyDiscount(economy::CurrencyCost{"shards", 5}), 0.3F);

    bag.TryAddDiscount(EventDiscount(AcquisitionDiscount::CreateWithDiscount(0.4F), 1));
    EXPECT_EQ(bag.SoftCurrencyCostDiscount(), 0.4F);
    EXPECT_EQ(bag.LegacyDiscount(), 0);

    bag.ClearUpgrademaniaDiscounts();
    EXPECT_EQ(bag.LegacyDiscount(), 0.3F);
    bag.ClearOfferDiscounts();
    EXPECT_FALSE(bag.HasAny());
}

TEST_F(Discounts, AnEventDiscountBeatsALegacyFractionOnlyWhenItIsLargerAndTheFractionIsNotNothing) {
    EXPECT_TRUE(AcquisitionDiscount::CreateWithDiscount(0.5F).IsBetterThanLegacyDiscount(0.3F));
    EXPECT_FALSE(AcquisitionDiscount::CreateWithDiscount(0.2F).IsBetterThanLegacyDiscount(0.3F));
    EXPECT_FALSE(AcquisitionDiscount::CreateWithDiscount(0.5F).IsBetterThanLegacyDiscount(0));
    const auto gemsOnly =
        AcquisitionDiscount::CreateWithDiscountForCurrencyType(0.9F, store::CurrencyType::HardCurrency);
    EXPECT_FALSE(gemsOnly.IsBetterThanLegacyDiscount(0.3F)) << "larger in one currency, smaller in the other three";
}

}  // namespace
}  // namespace karvex::offers
