/*
 * Judges from city progress and the selected weapon whether a player is due help, and of which
 * kind, and saves the flag that stops the help once it is given.
 */
#include "game/campaign/model/helps_to_reach_second_city.h"

#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {
namespace {

int RepetitionWins() {
    return App::User().Regions()[0].RepetitionLevels()[0].NumberOfWins();
}

}  // namespace

KARVEX_COMPONENT(HelpsToReachSecondCity);

void HelpsToReachSecondCity::Describe(Fields& fields) {
    fields("_coinsPrizeAmount", _coinsPrizeAmount);
}

bool HelpsToReachSecondCity::ShouldGivePrizesToReachSecondCity() const {
    const profile::Profile& user = App::User();
    const LevelList& specOps = user.Regions()[0].SpecialLevels();
    // The index is `Count() - 1`, so the first city must have at least one special level.
    const LevelData& last = specOps[specOps.Count() - 1];
    const Ref<weapons::WeaponData> weapon = user.SelectedWeapon();
    // A player who has not chosen a rifle yet has no parameters to measure against the mission: no help then.
    return !_prizeGiven && !last.IsCompleted() && weapon && last.HasRecommendedWeaponParams(weapon->UpgradedParams()) &&
           user.Regions().Top()->NormalLevels().IsAllCompleted() && RepetitionWins() < 20;
}

bool HelpsToReachSecondCity::ShouldGiveFullUpgrades() const {
    // With 0 to 9 wins the help is upgrades; with 10 to 19 it is coins, and at 20
    // `ShouldGivePrizesToReachSecondCity` ends it.
    return RepetitionWins() < 10;
}

core::SaveValue HelpsToReachSecondCity::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveTag::PrizeGiven, _prizeGiven);
}

void HelpsToReachSecondCity::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    // A record without the key leaves the flag as it is.
    _prizeGiven = value.AsObject().Get(SaveTag::PrizeGiven, _prizeGiven).AsBool();
}

}  // namespace karvex::campaign
