/*
 * Holds what a pattern or decal boost is worth, costs and says about itself, and how long it
 * lasts. Multipliers loaded through `Describe` feed the bonus getters, the descriptions and the
 * JSON, with 1 or less read as no bonus by the getters and texts. Equipping sets the expiry, which
 * lives outside the described fields and travels through the save record instead. `GetBoostBonus`
 * then reads that expiry together with `IsEquipped` to decide which boosts count. Prices come from
 * the store's figures, scaled by a multiplier for the currency.
 */
#include "game/gear/temporary_boost_data.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/temporary_boost_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/manifest.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/gear/gear_content.h"
#include "game/gear/gear_manager.h"
#include "game/pvp/boosts/temporary_boosts_config.h"

namespace karvex::gear {

KARVEX_ASSET(DecalData);
KARVEX_ASSET(PatternData);

using localization::Localization;

namespace {

// The part above 1, so 1.25 gives 0.25; a multiplier below 1, such as 0.9, gives 0 rather than a
// penalty.
float BonusOf(float multiplier) {
    return std::max(multiplier - 1, 0.0F);
}

// Turns a speed into the share of time it takes, so speed 2 gives 0.5. The floor of 0.1 keeps a
// zero or negative speed from dividing by zero or turning time negative, and limits the result to
// 10.
float TimeFactorOf(float speedMultiplier) {
    return 1 / std::max(speedMultiplier, 0.1F);
}

// An item with no price in this currency stays without one instead of becoming free. The fraction
// is dropped: 75 at 0.5 is 37.5 and costs 37.
std::optional<int> Multiplied(std::optional<int> price, float multiplier) {
    return price ? std::optional(TruncateToInt(static_cast<float>(*price) * multiplier)) : std::nullopt;
}

using Multipliers = economy::CurrencyMultiplierManager;

float CostMultiplier(Multipliers::CurrencyType currency) {
    const Multipliers* multipliers = app::Holdings::Find<Multipliers>();
    // The multipliers are held by the running game; a boost priced before it has made them, or without it, costs what
    // the store says, as with the feature off.
    if (!multipliers) return 1;
    return multipliers->GetMultiplierBasedOnPatent(currency, Multipliers::MultiplierType::Cost,
                                                   Multipliers::Feature::patternsAndDecals);
}

}  // namespace

void PvpBonusParams::Describe(Fields& fields) {
    fields("damageBonusMult", damageBonusMult);
    fields("spawnSpeedBonusMult", spawnSpeedBonusMult);
    fields("reloadSpeedBonusMult", reloadSpeedBonusMult);
    fields("gearRatingBonusMult", gearRatingBonusMult);
    fields("fireRateBonusMult", fireRateBonusMult);
    fields("magazineBonusMult", magazineBonusMult);
}

// The two speeds are inverted here and the other values pass unchanged. The magazine bonus has no
// field in this struct, so `ToJson` takes it from the source multipliers.
TemporaryBoostParams::TemporaryBoostParams(const PvpBonusParams& pvpBonusParams)
    : damageBonusMult(pvpBonusParams.damageBonusMult),
      spawnSpeedPercent(TimeFactorOf(pvpBonusParams.spawnSpeedBonusMult)),
      reloadSpeedPercent(TimeFactorOf(pvpBonusParams.reloadSpeedBonusMult)),
      gearRatingBonusMult(pvpBonusParams.gearRatingBonusMult),
      fireRateSpeedMult(pvpBonusParams.fireRateBonusMult) {}

JsonValue PvpBonusParams::ToJson() const {
    // Built just for the two inverted speeds; the remaining values are read from this object
    // directly.
    const TemporaryBoostParams params(*this);
    return JsonValue::Object({{"dmgMult", damageBonusMult},
                              {"spawnSpeedPercent", params.spawnSpeedPercent},
                              {"reloadSpeedPercent", params.reloadSpeedPercent},
                              {"gearRatingMult", gearRatingBonusMult},
                              {"fireRateMult", fireRateBonusMult},
                              {"magazineBonusMult", magazineBonusMult}});
}

void TemporaryBoostBonusLocalizationKeys::Describe(Fields& fields) {
    fields("damageBonusKey", damageBonusKey);
    fields("rateKeyBonusKey", rateKeyBonusKey);
    fields("respawnBonusKey", respawnBonusKey);
    fields("gearRateBonusKey", gearRateBonusKey);
}

// The base class describes its own fields first. The expiry is absent because it is state of the
// player's copy, written by `SaveTo`, and not part of the boost's definition.
void TemporaryBoostData::Describe(Fields& fields) {
    ConsumableItemData::Describe(fields);
    fields("_textureName", _textureName);
    fields("_color", _color);
    fields("_colored", _colored);
    fields("_skinParams", _skinParams);
    fields("_duration", _duration);
    fields("_tiling", _tiling);
    fields("_seasonal", _seasonal);
}

void TemporaryBoostData::Clear() {
    ConsumableItemData::Clear();
    // The earliest date lies before any current time, so a cleared boost reads as expired.
    _expiresDate = DateTime::MinValue();
}

TemporaryBoostData::BonusType TemporaryBoostData::GetBonusType() const {
    if (_skinParams.damageBonusMult > 1) return BonusType::Damage;
    if (_skinParams.spawnSpeedBonusMult > 1) return BonusType::RespawnSpeed;
    if (_skinParams.reloadSpeedBonusMult > 1) return BonusType::ReloadSpeed;
    if (_skinParams.gearRatingBonusMult > 1) return BonusType::GearRating;
    if (_skinParams.fireRateBonusMult > 1) return BonusType::FireRate;
    if (_skinParams.magazineBonusMult > 1) return BonusType::MagazineBoost;
    return BonusType::None;
}

// Gives the addition alone, not the new total: base 200 at 1.25 returns 50, which the caller has
// to add to the base.
float TemporaryBoostData::GetBonusDamage(float baseDamage) const {
    return BonusOf(_skinParams.damageBonusMult) * baseDamage;
}

float TemporaryBoostData::GetBonusGearRating(float baseGearRating) const {
    return BonusOf(_skinParams.gearRatingBonusMult) * baseGearRating;
}

// Despite the name this is a fraction, so 1.25 returns 0.25 and not 25.
float TemporaryBoostData::GetBonusFireRatePercent() const {
    return BonusOf(_skinParams.fireRateBonusMult);
}

float TemporaryBoostData::GetBonusRespawnPercent() const {
    return BonusOf(_skinParams.spawnSpeedBonusMult);
}

namespace {

constexpr std::string_view SeasonalSeparator = " / ";

/// "+15% Damage" in English; the percent sign and the label's place follow the language's own texts, so that a
/// language written from right to left puts the label first.
std::string Percent(char sign, float multiplier, const std::string& label) {
    // The multiplier becomes whole percents, 1.25 giving 25, and the sign is the caller's choice:
    // respawn passes a minus because the bonus shortens a wait. Callers check first that the
    // multiplier is above 1, as a smaller one would put a second sign after the given one.
    return Localization::Format(
        "TextWithValue", ui::ToPercent(Format(App::GetCurrentCulture(), "{0}{1:N0}", sign, (multiplier - 1) * 100)),
        label);
}

/// The gear rating's text is a label for a value ("Defense: {0}"); after a percentage it reads without its colon, in a
/// one-bonus text as in a seasonal one, where a colon with nothing after it would be left dangling.
std::string GearRatingLabel(const TemporaryBoostBonusLocalizationKeys& keys) {
    // Formatting with an empty value turns "Defense: {0}" into "Defense: "; removing the colon and
    // then trimming leaves "Defense". Trimming has to come last, since the space stands behind the
    // colon.
    return Trim(ReplaceAll(Localization::Format(keys.gearRateBonusKey, ""), ":", ""));
}

}  // namespace

std::string TemporaryBoostData::GetItemDescription(const TemporaryBoostBonusLocalizationKeys& keys,
                                                   bool ifSeasonalUseMultiline) const {
    // A seasonal boost lists its bonuses together; any other stops at the first match below, so
    // the order of these tests picks which bonus is shown.
    if (_seasonal) {
        return ifSeasonalUseMultiline ? GetSeasonalDescriptionMultiLine(*this, keys)
                                      : GetSeasonalDescriptionOneLine(*this, keys);
    }
    if (_skinParams.damageBonusMult > 1)
        return Percent('+', _skinParams.damageBonusMult, Localization::Get(keys.damageBonusKey));
    if (_skinParams.fireRateBonusMult > 1)
        return Percent('+', _skinParams.fireRateBonusMult, Localization::Get(keys.rateKeyBonusKey));
    if (_skinParams.spawnSpeedBonusMult > 1)
        return Percent('-', _skinParams.spawnSpeedBonusMult, Localization::Get(keys.respawnBonusKey));
    if (_skinParams.gearRatingBonusMult > 1)
        return Percent('+', _skinParams.gearRatingBonusMult, GearRatingLabel(keys));
    // Reload speed and magazine bonuses have no text here, so a boost with nothing else gives an
    // empty string.
    return {};
}

std::string TemporaryBoostData::GetSeasonalDescriptionOneLine(const TemporaryBoostData& data,
                                                              const TemporaryBoostBonusLocalizationKeys& keys) {
    const PvpBonusParams& bonus = data._skinParams;
    // Collecting the parts before joining puts separators only between bonuses that exist,
    // whichever of them are missing. The order of the tests is the order the player reads.
    std::vector<std::string> parts;
    if (bonus.damageBonusMult > 1)
        parts.push_back(Percent('+', bonus.damageBonusMult, Localization::Get(keys.damageBonusKey)));
    if (bonus.fireRateBonusMult > 1)
        parts.push_back(Percent('+', bonus.fireRateBonusMult, Localization::Get(keys.rateKeyBonusKey)));
    if (bonus.gearRatingBonusMult > 1) parts.push_back(Percent('+', bonus.gearRatingBonusMult, GearRatingLabel(keys)));
    if (bonus.spawnSpeedBonusMult > 1)
        parts.push_back(Percent('-', bonus.spawnSpeedBonusMult, Localization::Get(keys.respawnBonusKey)));
    return Join(parts, SeasonalSeparator);
}

std::string TemporaryBoostData::GetSeasonalDescriptionMultiLine(
    const TemporaryBoostData& data, const TemporaryBoostBonusLocalizationKeys& temporaryBoostBonusLocalizationKey) {
    // Works on the finished line, so a translated label that itself contained " / " would be
    // broken across lines too. Sharing the constant with the one-line text keeps the two in step.
    return ReplaceAll(GetSeasonalDescriptionOneLine(data, temporaryBoostBonusLocalizationKey), SeasonalSeparator, "\n");
}

JsonValue TemporaryBoostData::ToJson() const {
    // The multipliers' object is the base, to which the boost's id and expiry are added. The
    // expiry goes out as milliseconds since 1970, a whole number small enough for a double to hold
    // exactly.
    return _skinParams.ToJson()
        .Set("id", UniqueId())
        .Set("expire_date", static_cast<double>(_expiresDate.ToUnixMilliseconds()));
}

// Starts the full duration from now, replacing any time left rather than adding to it, which is
// why the manager turns away a boost that is already applied. The count stops at 0. Analytics
// comes last so that it is handed the boost with its new expiry and amount.
void TemporaryBoostData::SetEquipped() {
    _expiresDate = core::TrustedClock::UtcNow() + _duration;
    SetAmount(std::max(0, Amount() - 1));
    analytics::TemporaryBoostAnalytics::TemporaryBoostEquipped(*this);
}

bool TemporaryBoostData::IsAvailable() const {
    // An ordinary boost is available without asking the configuration; a seasonal one depends on
    // its id being shown there.
    return !_seasonal || pvp::TemporaryBoostsConfig::Get().CanTemporaryBoostBeShown(UniqueId(), TimeSpan::Zero());
}

Ref<Texture> TemporaryBoostData::GetTexture() const {
    return LoadGearAsset<Texture>(_textureName, GearManager::SkinsBundleName.front());
}

Ref<Texture> TemporaryBoostData::GetTextureFromBundle(bundles::IBundle* bundle) const {
    // A caller that names no bundle gets the picture from the skins bundle, where every boost's lives.
    if (!bundle) return GetTexture();
    return LoadGearAsset<Texture>(_textureName, bundle->GetName());
}

std::shared_ptr<bundles::CompositeBundleDownloader> TemporaryBoostData::Downloader() const {
    return CreateTextureDownloader(GearManager::SkinsBundleName.front());
}

bool TemporaryBoostData::IsAffectedByMultiplier() const {
    return Multipliers::IsFeatureEnabled(Multipliers::Feature::patternsAndDecals);
}

// The soft, hard and token getters all pass through here, so a change to how the multiplier is
// found reaches each of them.
float TemporaryBoostData::GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType currencyMultiplierType) const {
    return CostMultiplier(currencyMultiplierType);
}

float TemporaryBoostData::SoftCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Soft);
}

float TemporaryBoostData::HardCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Hard);
}

float TemporaryBoostData::PvPCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Token);
}

// Starts from the store's unscaled price, so repeated calls do not compound the multiplier.
std::optional<int> TemporaryBoostData::HardCurrencyCost() const {
    return Multiplied(HardCurrencyCostWithoutCurrencyMultiplayer(), HardCostCurrencyMultiplier());
}

std::optional<int> TemporaryBoostData::PVPCurrencyCost() const {
    return Multiplied(PVPCurrencyCostWithoutCurrencyMultiplayer(), PvPCostCurrencyMultiplier());
}

void TemporaryBoostData::SaveTo(core::SaveObject& save, const core::SaveDocument& document) {
    ConsumableItemData::SaveTo(save, document);
    // The boost's id is part of the key, which keeps the expiries of different boosts apart. The
    // date is marked as UTC because `SetEquipped` reckons it from the UTC clock.
    save.Set(EnumName(SaveTag::ExpiresAt) + UniqueId(),
             core::SaveUtils::SaveDateTime(_expiresDate.WithKind(DateTimeKind::Utc)));
}

void TemporaryBoostData::LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) {
    ConsumableItemData::LoadFrom(save, document);
    // The key must be built exactly as in `SaveTo`, or a saved expiry would not be found.
    _expiresDate = core::SaveUtils::LoadDateTime(save[EnumName(SaveTag::ExpiresAt) + UniqueId()], _expiresDate);
}

bool DecalData::IsEquipped() const {
    // Compares with this very object, so a different object carrying the same id does not count as
    // equipped.
    return App::GearManager().CurrentAppliedDecal() == this;
}

void PatternData::Describe(Fields& fields) {
    TemporaryBoostData::Describe(fields);
    fields("_blendRation", _blendRation);
    fields("_greenMaskColor", _greenMaskColor);
    fields("_blueMaskColor", _blueMaskColor);
}

bool PatternData::IsEquipped() const {
    return App::GearManager().CurrentAppliedPattern() == this;
}

// The caller picks the bonus by member pointer, for example `&PvpBonusParams::damageBonusMult`.
// Bonuses are summed before they meet the base, not compounded: 1.25 and 1.5 on a base of 100 add
// 25 and 50, giving 75. An empty list gives 0.
float GetBoostBonus(const std::vector<Ref<TemporaryBoostData>>& boosts, float PvpBonusParams::* multiplier,
                    float base) {
    float bonus = 0;
    for (const Ref<TemporaryBoostData>& boost : boosts) {
        // Expiry rules out a boost only while it is equipped. One that is merely being previewed
        // may carry an old or cleared date, and testing the date alone would hide its bonus. Empty
        // entries are passed over.
        if (!boost || (boost->ExpiresAt() < core::TrustedClock::UtcNow() && boost->IsEquipped())) continue;
        bonus += BonusOf(boost->BonusParams().*multiplier);
    }
    return bonus * base;
}

}  // namespace karvex::gear
