/*
 * Offers a weapon one tournament tier above the player's best one. Loading tournament levels
 * raises the play count until CanShowOffer passes; CacheWeaponOffer then refreshes the player's
 * tier, generates a card and sends it to be synced. A tier is an index into the tournament's level
 * list, found by TierFor from a weapon's damage.
 */
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"

#include <algorithm>

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {

ZivazAruOneTimeOffer::ZivazAruOneTimeOffersConfig::ZivazAruOneTimeOffersConfig() {
    Discounts = {50, 60, 70, 80};
    DiscountsWithMoney = {10, 15, 20};
    Ignored = {"Pistol", "Shotgun"};
    IgnoredWithMoney = {"DeziveRifle"};
    PlayCountRequirements = {4, 10, 17, 25, 35};
    WithMoneyOfferChance = 0.05F;
}

ZivazAruOneTimeOffer::ZivazAruOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync)
    : OneTimeOfferScheme(std::move(sync), OfferTypes::ZivazAruOneTimeOfferKey, "zivaz-aru-one-time-offer") {}

bool ZivazAruOneTimeOffer::CanShowOffer() const {
    return _playCount >= CurrentPlayCountRequirement() && _sessionOfferShowCount < Config().MaxOffersPerSession;
}

void ZivazAruOneTimeOffer::OnLevelLoaded(const std::string&, int) {
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    // Counting stops once the offer may show, so with a requirement of 4 the count waits at 4; it
    // goes on while the session's limit blocks the offer.
    if (Config().Enabled && !CanShowOffer() && level && level->IsTournament()) ++_playCount;
}

std::vector<Ref<campaign::LevelData>> ZivazAruOneTimeOffer::TournamentLevels() {
    std::vector<Ref<campaign::LevelData>> levels;
    for (const auto& level : App::TournamentManager().Levels()) levels.emplace_back(level.Get());
    return levels;
}

std::optional<int> ZivazAruOneTimeOffer::TierFor(float damage) {
    std::optional<int> tier;
    const std::vector<Ref<campaign::LevelData>> levels = TournamentLevels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // The loop has no early exit, so the highest index met wins. With requirements of 100, 200
        // and 300, a damage of 250 gives 1 and a damage of 50 gives none.
        if (damage >= levels[i]->WeaponRequirements().Damage()) tier = i;
    }
    return tier;
}

void ZivazAruOneTimeOffer::PrepareToShow() {
    if (const Ref<weapons::WeaponData> best = App::User().BestWeaponOwned()) {
        // Without a best weapon, or with one that meets no requirement, the previous tier stays.
        if (const std::optional<int> tier = TierFor(best->UpgradedParams().Damage())) _currentZivazAruTier = *tier;
    }
    _currentOffer.reset();
    _fixedOffers.OnWillTryToShow();
}

void ZivazAruOneTimeOffer::CacheWeaponOffer() {
    if (!Config().Enabled) return;
    PrepareToShow();
    if (!CanShowOffer()) return;
    const auto card = GenerateOffer();
    if (!card || !IsShowable(*card->Product)) return;
    SyncCard(*card);
}

bool ZivazAruOneTimeOffer::ShouldNotShow(const weapons::WeaponData& weapon) const {
    if (std::ranges::find(_lastOfferedItemIDs, weapon.UniqueId()) != _lastOfferedItemIDs.end()) return true;
    // The candidate is judged by its base damage, the player's best by its upgraded damage. A
    // weapon that meets no requirement counts as 0 and is refused, as the wanted tier is at least
    // 1. With the player on the last tier, no weapon passes.
    const int tier = TierFor(weapon.BaseParams().Damage()).value_or(0);
    return tier != _currentZivazAruTier + 1 || !weapon.CandidateForSales();
}

bool ZivazAruOneTimeOffer::CheckWeaponUsability(const weapons::WeaponData& weapon) {
    return App::User().Regions().Top()->Number() < weapon.MaxTier() - 1;
}

}  // namespace karvex::offers
