/*
 * Offers a discounted weapon to players of PvP and arena levels, some tiers above the best rifle
 * they own. CacheWeaponOffer notes that rifle's tier, draws a card among weapons of exactly the
 * target tier and has the server confirm it; the base class later shows it and restarts the count.
 * Playing enough matches is not sufficient, as a current win streak is needed too.
 */
#include "game/offers/onetime/pvp_one_time_offer.h"

#include <algorithm>

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

constexpr int TiersAboveBestRifle = 5;

}  // namespace

PvpOneTimeOffer::PvpOneTimeOffersConfig::PvpOneTimeOffersConfig() {
    Discounts = {10, 20, 30, 40, 50};
    // WithMoneyOfferChance keeps its default of 0 here, so the affordable draw is not chosen
    // unless the configuration raises the chance.
    DiscountsWithMoney = {10, 20, 30, 40, 50};
    Ignored = {"Pistol", "Shotgun", "AssaultRifle"};
    IgnoredWithMoney = {"DeziveRifle", "Pistol", "Shotgun", "AssaultRifle"};
    PlayCountRequirements = {4, 10, 17, 25, 35};
}

PvpOneTimeOffer::PvpOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync)
    : OneTimeOfferScheme(std::move(sync), OfferTypes::PvpOneTimeOffer, "pvp-one-time-offer") {}

bool PvpOneTimeOffer::CanShowOffer() const {
    return _playCount >= CurrentPlayCountRequirement() && App::PvpManager().WinStreak() >= 1 &&
           _sessionOfferShowCount < Config().MaxOffersPerSession;
}

void PvpOneTimeOffer::OnLevelLoaded(const std::string&, int) {
    // Matches keep counting past the requirement, so a player who has enough of them but no win
    // streak needs just one win.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    // The arena's matches are the game's PvP levels: no level is of the older PvP type.
    if (Config().Enabled && level && (level->IsPvp() || level->IsArena())) ++_playCount;
}

void PvpOneTimeOffer::CacheWeaponOffer() {
    if (!Config().Enabled) return;
    _currentOffer.reset();
    const Ref<weapons::WeaponData> best = App::User().BestDeziveOwned();
    // A player without a dezive rifle of the usual kind aims at tier 5: the offer counts from the lowest tier.
    _currentWeaponTier = best ? best->MaxTier() : 0;
    _fixedOffers.OnWillTryToShow();
    // The tier has to be set before the draw, because ShouldNotShow reads it through TargetTier.
    // Checking here spares the server a request for an offer that is not yet due.
    if (!CanShowOffer()) return;
    const auto card = GenerateOffer();
    if (!card || !IsShowable(*card->Product)) return;
    SyncCard(*card);
}

std::vector<Ref<weapons::WeaponData>> PvpOneTimeOffer::Candidates() const {
    return App::User().AllWeapons();
}

int PvpOneTimeOffer::TargetTier() const {
    const int highest = weapons::WeaponData::HighestTierAvailable();
    // With a best tier of 3 the target is 8; if the highest available tier is 7, the target is 7.
    return highest < _currentWeaponTier + TiersAboveBestRifle ? highest : _currentWeaponTier + TiersAboveBestRifle;
}

bool PvpOneTimeOffer::ShouldNotShow(const weapons::WeaponData& weapon) const {
    return std::ranges::find(_lastOfferedItemIDs, weapon.UniqueId()) != _lastOfferedItemIDs.end() ||
           !weapon.CandidateForSales() || weapon.MaxTier() != TargetTier();
}

}  // namespace karvex::offers
