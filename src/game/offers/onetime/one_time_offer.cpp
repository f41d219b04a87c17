/*
 * Prepares and shows two kinds of discounted weapon for the campaign: one earned by playing
 * levels, one tied to the top region. CacheOffers runs first and sends each chosen card through a
 * sync of its own; the confirmed answer lands in that kind's cache, from which WeaponOneTimeOffer
 * or WeaponNewRegionOffer later takes it. Both kinds share the history, play count and session
 * count of the base class, so showing either one affects what can follow.
 */
#include "game/offers/onetime/one_time_offer.h"

#include <algorithm>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

int TopRegionNumber() {
    return App::User().Regions().Top()->Number();
}

}  // namespace

OneTimeOffer::OneTimeOffersConfig::OneTimeOffersConfig() {
    Discounts = {50, 60, 70, 80};
    DiscountsWithMoney = {10, 15, 20};
    Ignored = {"Pistol", "Shotgun"};
    IgnoredWithMoney = {"DeziveRifle"};
    PlayCountRequirements = {0, 7, 10, 15, 20, 25};
    // Rolled only when the regular and the affordable draw both give a card, so affordable cards
    // come up in at most about 3 of 10 draws.
    WithMoneyOfferChance = 0.3F;
}

void OneTimeOffer::OneTimeOffersConfig::Describe(Fields& fields) {
    DescribeScheme(fields);
    fields("NewRegionOffers", NewRegionOffers);
}

OneTimeOffer::OneTimeOffer(const std::function<std::unique_ptr<WeaponOffersSync>()>& newSync)
    : OneTimeOfferScheme(newSync(), OfferTypes::OneTimeOffer, "one-time-offer"), _newRegionOffersSync(newSync()) {
    // The lowered count of a new session goes with the next save of the game, not with one of its own.
    _saveOnNewSession = false;
}

bool OneTimeOffer::CanShowOffer() const {
    return _playCount >= CurrentPlayCountRequirement() && _sessionOfferShowCount < Config().MaxOffersPerSession &&
           App::User().XPLevel() >= Config().LevelNumberToStartCount;
}

void OneTimeOffer::OnLevelLoaded(const std::string&, int) {
    // Levels stop counting once the offer is ready and count again after a show, when the reset
    // count or the session limit makes CanShowOffer false.
    if (Config().Enabled && !CanShowOffer() && App::User().XPLevel() >= Config().LevelNumberToStartCount) ++_playCount;
}

void OneTimeOffer::CacheOffers() {
    PrepareToShow();
    CacheOneTimeOffer();
    CacheNewRegionWeaponOffer();
}

void OneTimeOffer::PrepareToShow() {
    _currentOffer.reset();
    _fixedOffers.OnWillTryToShow();
}

void OneTimeOffer::CacheOneTimeOffer() {
    if (!Config().Enabled) return;
    const std::optional<WeaponOfferCard> card = GenerateOffer();
    if (!card || !IsShowable(*card->Product)) return;
    SyncCard(*card);
}

void OneTimeOffer::CacheNewRegionWeaponOffer() {
    const std::optional<WeaponOfferCard> card =
        GetNewRegionWeaponOffer(static_cast<float>(App::User().SoftCurrency()), App::User().HardCurrency());
    if (!card) return;
    // The cast below holds because SyncCard hands back this same object, which is a OneTimeOffer.
    SyncCard(*_newRegionOffersSync, OfferTypes::NewRegionOffer, *card,
             [](OneTimeOfferScheme& offer, WeaponOfferCard confirmed) {
                 static_cast<OneTimeOffer&>(offer)._cachedNewRegionOffer = std::move(confirmed);
             });
}

std::optional<WeaponOfferCard> OneTimeOffer::GenerateOffer() {
    const std::int64_t soft = App::User().SoftCurrency();
    const int hard = App::User().HardCurrency();
    if (auto fixed = _fixedOffers.GetFixedWeaponOffer(soft, hard)) return fixed;
    return GenerateRegularOrAffordable(soft, hard);
}

std::optional<WeaponOfferCard> OneTimeOffer::GetNewRegionWeaponOffer(float softAmount, int hardAmount) const {
    const std::optional<float> delta = DeltaReq();
    const auto& lists = Config().NewRegionOffers;
    const int region = TopRegionNumber();
    // The region number is used directly as the list index: with the four default lists, region 4
    // and above gets no offer.
    if (!delta || region >= static_cast<int>(lists.size())) return std::nullopt;
    std::vector<WeaponOfferCard> cards;
    for (const std::string& id : lists[region]) {
        if (!_lastOfferedItemIDs.empty() && _lastOfferedItemIDs.front() == id) continue;
        const Ref<weapons::WeaponData> weapon = GetWeaponByID(id);
        if (!weapon || ShouldNotShow(*weapon)) continue;
        GenerateCards(cards, softAmount, hardAmount, *weapon, Config().Discounts, &FilterWeaponsThatUserCantBuy);
    }
    return GetBestDeltaCard(cards, *delta);
}

bool OneTimeOffer::ShouldNotShow(const weapons::WeaponData& weapon) const {
    return std::ranges::find(_lastOfferedItemIDs, weapon.UniqueId()) != _lastOfferedItemIDs.end() ||
           !CheckWeaponUsability(weapon) || !weapon.CandidateForSales();
}

bool OneTimeOffer::CheckWeaponUsability(const weapons::WeaponData& weapon) {
    // MaxTier must lie at least two above the top region number: in region 3 a weapon with MaxTier
    // 5 passes (3 < 4), one with MaxTier 4 does not (3 < 3).
    return TopRegionNumber() < weapon.MaxTier() - 1;
}

Ref<weapons::WeaponData> OneTimeOffer::WeaponNewRegionOffer() {
    // CanShowOffer is not asked here, yet the show is recorded like any other: it resets the play
    // count and uses up one of the session's offers.
    return ShowCard(_cachedNewRegionOffer, false);
}

}  // namespace karvex::offers
