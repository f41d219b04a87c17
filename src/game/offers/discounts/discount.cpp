/*
 * Builds, merges and compares discounts that hold one fraction each for gold, gems and tokens,
 * plus an optional generic currency entry. The factories fill in the values, and SetMetadata
 * attaches the id, source and expiry date, which merging and comparing leave alone. The upgrade
 * variant adds two delivery values and runs the base step first when it describes, merges or
 * checks itself.
 */
#include "game/offers/discounts/discount.h"

#include "base/errors.h"
#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::offers {
namespace {

// Gives 1, 0 or -1, so the size of a difference is lost: 0.9 and 0.3 both give 1 against 0.2.
int Compare(float a, float b) {
    return (a > b) - (a < b);
}

float GenericFraction(const AcquisitionDiscount& discount) {
    return discount.currency ? discount.currency->cost : 0;
}

// The offered value wins even when it is smaller: 0.2 over 0.5 leaves 0.2, while 0 or less changes
// nothing.
void TakeIfPositive(float& fraction, float offered) {
    if (offered > 0) fraction = offered;
}

}  // namespace

void GenericCurrencyDiscount::Describe(Fields& fields) {
    fields("name", name);
    fields("cost", cost);
}

// Gives 0 without a price or when the name matches neither the price's currency nor the name for
// all currencies.
float GenericCurrencyDiscount::DiscountForCurrency(const std::optional<economy::CurrencyCost>& price) const {
    return price && (name == AllGenericCurrenciesName || name == price->name) ? cost : 0;
}

AcquisitionDiscount AcquisitionDiscount::FromLegacyDiscount(float discountValue, std::string discounterId) {
    AcquisitionDiscount discount = CreateWithDiscount(discountValue);
    discount.SetMetadata(std::move(discounterId), store::DiscountSource::Offer, {});
    return discount;
}

AcquisitionDiscount AcquisitionDiscount::CreateWithDiscount(float value) {
    AcquisitionDiscount discount;
    discount.gold = discount.gems = discount.tokens = value;
    discount.currency = GenericCurrencyDiscount::ForAll(value);
    return discount;
}

AcquisitionDiscount AcquisitionDiscount::CreateWithDiscountForCurrencyType(float value, store::CurrencyType type) {
    AcquisitionDiscount discount;
    switch (type) {
        case store::CurrencyType::SoftCurrency: discount.gold = value; break;
        case store::CurrencyType::HardCurrency: discount.gems = value; break;
        case store::CurrencyType::PVPCurrency: discount.tokens = value; break;
        case store::CurrencyType::Generic: discount.currency = GenericCurrencyDiscount::ForAll(value); break;
        default: throw ArgumentError("invalid currency type");
    }
    return discount;
}

void AcquisitionDiscount::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("currency", currency);
}

void AcquisitionDiscount::SetMetadata(std::string newId, store::DiscountSource newSource, DateTime newExpirationDate) {
    id = std::move(newId);
    source = newSource;
    expirationDate = newExpirationDate;
}

void AcquisitionDiscount::Merge(const AcquisitionDiscount& other) {
    TakeIfPositive(gold, other.gold);
    TakeIfPositive(gems, other.gems);
    TakeIfPositive(tokens, other.tokens);
    // Unlike the fractions above, the entry is replaced whole, name included, even if its cost is
    // 0.
    if (other.currency) currency = other.currency;
}

bool AcquisitionDiscount::HasAny() const {
    return gold > 0 || gems > 0 || tokens > 0 || GenericFraction(*this) > 0;
}

bool AcquisitionDiscount::IsExpired() const {
    return source != store::DiscountSource::Upgrademania || expirationDate < core::TrustedClock::UtcNow();
}

// The four values vote with equal weight. Gold 0.1 and gems 0.1 against gold 0.9 alone score -1 +
// 1 = 0, so neither discount is better than the other.
bool AcquisitionDiscount::IsBetterThan(const AcquisitionDiscount& other) const {
    const int score = Compare(gold, other.gold) + Compare(gems, other.gems) + Compare(tokens, other.tokens) +
                      Compare(GenericFraction(*this), GenericFraction(other));
    return score > 0;
}

// The legacy value stands for all four values, so gold 0.5 alone against 0.2 scores 1 - 3 = -2 and
// loses.
bool AcquisitionDiscount::IsBetterThanLegacyDiscount(float discountValue) const {
    return discountValue != 0 && IsBetterThan(CreateWithDiscount(discountValue));
}

UpgradeDiscount UpgradeDiscount::CreateWithDiscount(float value) {
    UpgradeDiscount discount;
    // The cast assigns the base part only; the delivery values are set on the next line.
    static_cast<AcquisitionDiscount&>(discount) = AcquisitionDiscount::CreateWithDiscount(value);
    discount.deliveryTimeMultiplier = discount.skipDeliveryTimeCost = value;
    return discount;
}

void UpgradeDiscount::Describe(Fields& fields) {
    AcquisitionDiscount::Describe(fields);
    fields("deliveryTimeMultiplier", deliveryTimeMultiplier);
    fields("skipDeliveryTimeCost", skipDeliveryTimeCost);
}

void UpgradeDiscount::Merge(const UpgradeDiscount& other) {
    AcquisitionDiscount::Merge(other);
    TakeIfPositive(deliveryTimeMultiplier, other.deliveryTimeMultiplier);
    TakeIfPositive(skipDeliveryTimeCost, other.skipDeliveryTimeCost);
}

bool UpgradeDiscount::HasAny() const {
    return AcquisitionDiscount::HasAny() || skipDeliveryTimeCost > 0 || deliveryTimeMultiplier > 0;
}

}  // namespace karvex::offers
