/*
 * Works out the factors applied to soft currency, displayed hard currency and weapon prices. The
 * soft factor comes from the player's progress tier and, if configured, a divider; the display
 * factor is fixed, and the weapon factor comes straight from the remote configuration. Soft and
 * displayed amounts pass through one scaling helper, so they round and saturate alike.
 */
#include "game/store/multipliers.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/numbers.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::store {
namespace {

// Truncated toward zero; a product beyond the 64-bit range, which a plain conversion would leave undefined, is held at
// its end.
std::int64_t Scale(std::int64_t amount, float factor) {
    return SaturatingCast<std::int64_t>(factor * static_cast<float>(amount));
}

}  // namespace

void IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::Describe(Fields& fields) {
    fields("UseDivider", UseDivider);
    fields("Dividers", Dividers);
    fields("Slope", Slope);
}

void WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig::Describe(Fields& fields) {
    fields("Multiplier", Multiplier);
    fields("GroupIndex", GroupIndex);
}

float IapSoftCurrencyMultiplier::GetDivider(int progress) const {
    const IapSoftCurrencyMultiplierConfig& config = IapSoftCurrencyMultiplierConfig::Get();
    // A list sent empty has no divider to read, and counts as none sent: 1.
    if (progress <= 0 || config.Dividers.empty()) return 1;
    // Tiers count from 1, hence the index less one. With the default 21 dividers, tier 5 reads
    // 1.08, and tier 23 takes the last one plus two slopes: 3.64 + 0.14 * 2 = 3.92.
    const int listed = std::min(progress, static_cast<int>(config.Dividers.size()));
    return config.Dividers[listed - 1] + config.Slope * static_cast<float>(progress - listed);
}

float IapSoftCurrencyMultiplier::GetMultiplier() const {
    return GetMultiplierAt(App::User().CurrentProgressTier());
}

float IapSoftCurrencyMultiplier::GetMultiplierAt(int progressTier) const {
    // With the threshold at 5, tier 4 and below give 1, tier 5 gives 2 and tier 7 gives 8.
    const float doubled = std::ldexp(1.0f, std::max(0, progressTier - _doubleCurrencyTierThreshold + 1));
    return IapSoftCurrencyMultiplierConfig::Get().UseDivider ? doubled / GetDivider(progressTier) : doubled;
}

std::int64_t IapSoftCurrencyMultiplier::GetMultipliedValue(std::int64_t rawRewardValue) const {
    return Scale(rawRewardValue, GetMultiplier());
}

std::int64_t UiHardCurrencyMultiplier::GetDisplayValue(std::int64_t baseHardAmount) const {
    return Scale(baseHardAmount, GetMultiplier());
}

std::optional<std::int64_t> UiHardCurrencyMultiplier::GetDisplayValue(
    std::optional<std::int64_t> baseHardAmount) const {
    // An absent amount stays absent instead of turning into zero.
    if (!baseHardAmount) return std::nullopt;
    return GetDisplayValue(*baseHardAmount);
}

core::SaveValue UiHardCurrencyMultiplier::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveTag::OverwrittenMultiplier, _overwrittenMultiplier);
}

void UiHardCurrencyMultiplier::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A value that is not an object leaves the current multiplier in place.
    if (value.IsObject()) _overwrittenMultiplier = value.AsObject()[SaveTag::OverwrittenMultiplier].AsFloat();
}

float WeaponHardCurrencyMultiplier::GetMultiplier() const {
    const float multiplier = WeaponHardCurrencyMultiplierConfig::Get().Multiplier;
    // A configured zero or negative factor counts as 1, so it can't make prices free or negative.
    return multiplier > 0 ? multiplier : 1;
}

int WeaponHardCurrencyMultiplier::GetGroupIndex() {
    return WeaponHardCurrencyMultiplierConfig::Get().GroupIndex;
}

}  // namespace karvex::store
