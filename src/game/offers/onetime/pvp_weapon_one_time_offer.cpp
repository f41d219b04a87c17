/*
 * Makes a daily weapon offer in two steps. CacheWeaponOneTimeOffer generates a card and hands it
 * to the offers sync, whose callback stores the confirmed card; WeaponOneTimeOffer later copies
 * that card into the current offer, puts the discount on the weapon and stamps the show time. Both
 * steps check the configuration's switch and the day's spacing, as time passes between them. Save
 * and Load carry the show time alone, so after a restart a card must be confirmed anew.
 */
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"

#include <algorithm>
#include <charconv>

#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/gear/gear_manager.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

constexpr int PayingUserDiscountCut = 20;

/// The largest listed discount at which the player still cannot pay the raw price, or 0.
int LargestShortDiscount(std::optional<int> rawPrice, std::optional<int> price, std::int64_t held) {
    int best = 0;
    for (const std::int32_t discount : PvpWeaponOneTimeOffer::Config().Discounts) {
        const std::optional<int> discounted = ValueForDiscount(rawPrice, static_cast<float>(discount) / 100);
        const std::int64_t gap = discounted ? *discounted - held : -1;
        // If 30% off leaves a price of 700 and 40% off leaves 600, a player holding 650 gets 30:
        // the gap is 50, then -50. A raw price without a discounted value gives a gap of -1 and
        // never qualifies. Comparing with best makes the order of the list irrelevant.
        if (gap > 0 && discount > best) best = discount;
    }
    return price && *price <= 0 ? 0 : best;
}

// Checked when the card is requested and again when it is shown, because the connection may drop
// in between; a weapon that is ready passes without one.
bool IsShowable(const weapons::WeaponData& weapon) {
    return weapon.IsReady() || bundles::Bundles::IsConnectionAvailable();
}

}  // namespace

void PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("Discounts", Discounts);
    fields("GearToTier", GearToTier);
}

PvpWeaponOneTimeOffer::PvpWeaponOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync) : _offersSync(std::move(sync)) {}

bool PvpWeaponOneTimeOffer::IsTimeToShowOffer() const {
    return _lastShowTime + TimeSpan::FromDays(1) < core::TrustedClock::UtcNow();
}

Ref<weapons::WeaponData> PvpWeaponOneTimeOffer::CurrentOffer() const {
    return _currentOffer ? _currentOffer->Product : nullptr;
}

void PvpWeaponOneTimeOffer::ResetCanShow() {
    // The check in IsTimeToShowOffer is strict, so the offer opens once the clock has moved past
    // this moment.
    _lastShowTime = core::TrustedClock::UtcNow() - TimeSpan::FromDays(1);
    App::SaveGame();
}

void PvpWeaponOneTimeOffer::CacheWeaponOneTimeOffer() {
    // Cleared before the early return, so CurrentOffer gives null from the match start until
    // WeaponOneTimeOffer fills it again; the confirmed card is left alone.
    _currentOffer.reset();
    if (!Config().Enabled || !IsTimeToShowOffer()) return;
    const std::optional<WeaponOfferCard> card = GenerateOffer();
    if (!card || !IsShowable(*card->Product) || card->DiscountInt <= 0) return;
    _offersSync->SyncOffer(*card, OfferTypes::PvpOneTimeOffer, _self,
                           [this](WeaponOfferCard confirmed) { _cachedWeaponOffer = std::move(confirmed); });
}

Ref<weapons::WeaponData> PvpWeaponOneTimeOffer::WeaponOneTimeOffer() {
    if (!Config().Enabled || !IsTimeToShowOffer()) return nullptr;
    // The card is kept until the server confirms another: a weapon bought since is not offered again.
    if (_cachedWeaponOffer && _cachedWeaponOffer->Product->Owned()) _cachedWeaponOffer.reset();
    _currentOffer = _cachedWeaponOffer;
    if (!_currentOffer || !IsShowable(*_currentOffer->Product) || _currentOffer->DiscountInt <= 0) return nullptr;
    _currentOffer->Product->SetDiscount(_currentOffer->Discount(), _currentOffer->OfferId);
    // Handing the weapon out counts as the show: with the time stamped and saved here, a second
    // call within the day returns null, even after a restart.
    _lastShowTime = core::TrustedClock::UtcNow();
    App::SaveGame();
    return _currentOffer->Product;
}

std::optional<WeaponOfferCard> PvpWeaponOneTimeOffer::GenerateOffer() const {
    const Ref<weapons::WeaponData> weapon = SelectWeaponForGearRate(GetPlayerCurrentGearVal());
    if (!weapon) return std::nullopt;
    // The smaller discount leaves the player short in both currencies. With 40 for PvP and 30 for
    // hard currency the card gets 30, or 10 for a paying user. A 0 on either side ends as 0, which
    // CacheWeaponOneTimeOffer refuses.
    int discount = std::min(GetWeaponPvpDiscount(weapon), GetWeaponHardDiscount(weapon));
    if (App::Ads().PayingUser()) discount -= PayingUserDiscountCut;
    // The card carries no currency deltas: its discount already leaves the player short, so the server is sent the
    // "no delta" value for both.
    return WeaponOfferCard::NewOffer(weapon, std::max(0, discount));
}

Ref<weapons::WeaponData> PvpWeaponOneTimeOffer::SelectWeaponForGearRate(int rating) const {
    Ref<weapons::WeaponData> candidate;
    const std::vector<Ref<weapons::WeaponData>> weapons = GetPvpCurrencyWeapons();
    // The last row whose rating is reached wins, so the keys must rise: with the default table a
    // rating of 8000 passes 280, 4000 and 7000 and ends at tier 10. If no weapon has that tier,
    // the candidate of a lower row is dropped too.
    for (const auto& [threshold, tier] : Config().GearToTier) {
        int lowest = 0;
        const auto parsed = std::from_chars(threshold.data(), threshold.data() + threshold.size(), lowest);
        // A remote key that is not a number names no rating, so no rating reaches it.
        if (parsed.ec != std::errc() || rating < lowest) continue;
        const auto found =
            std::ranges::find_if(weapons, [tier](const auto& weapon) { return weapon->MaxTier() == tier; });
        candidate = found == weapons.end() ? nullptr : *found;
    }
    if (!candidate || candidate->MaxTier() <= GetPlayerMaxWeaponTier()) return nullptr;
    return candidate;
}

std::vector<Ref<weapons::WeaponData>> PvpWeaponOneTimeOffer::GetPvpCurrencyWeapons() {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        const std::optional<int> price = weapon->PVPCurrencyCost();
        if (price && *price > 0) weapons.push_back(weapon);
    }
    return weapons;
}

int PvpWeaponOneTimeOffer::GetPlayerCurrentGearVal() {
    return App::GearManager().GearRating();
}

int PvpWeaponOneTimeOffer::GetWeaponPvpDiscount(const Ref<weapons::WeaponData>& weapon) {
    if (!weapon) return 0;
    return LargestShortDiscount(weapon->RawPvpCurrencyCost(), weapon->PVPCurrencyCost(), App::User().PVPCurrency());
}

int PvpWeaponOneTimeOffer::GetWeaponHardDiscount(const Ref<weapons::WeaponData>& weapon) {
    if (!weapon) return 0;
    return LargestShortDiscount(weapon->RawHardCurrencyCost(), weapon->HardCurrencyCost(), App::User().HardCurrency());
}

int PvpWeaponOneTimeOffer::GetPlayerMaxWeaponTier() {
    const Ref<weapons::WeaponData> best = App::User().BestDeziveOwned();
    // A player who owns no dezive rifle yet is below every tier.
    return best ? best->MaxTier() : 0;
}

core::SaveValue PvpWeaponOneTimeOffer::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::LastShow, _lastShowTime.ToString("G"));
    return save;
}

void PvpWeaponOneTimeOffer::Load(const core::SaveValue& value) {
    // Without the tag the time stays as it was, which on a new object is MinValue and lets the
    // first offer through.
    if (!value.IsObject() || !value.AsObject().Has(SaveTag::LastShow)) return;
    // A text that reads as no date keeps the time as it was.
    if (const std::optional<DateTime> parsed = DateTime::TryParse(value.AsObject()[SaveTag::LastShow].AsString()))
        _lastShowTime = *parsed;
}

}  // namespace karvex::offers
