#include "game/liveevents/seasonal/config_reading.h"

#include <cmath>

#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::seasonal {

void PlayerStatusConfigPayload::Describe(Fields& fields) {
    fields("maxHealth", maxHealth);
    fields("headshotDamageMultiplier", headshotDamageMultiplier);
}

void CopyPlayerStatus(const PlayerStatusConfigPayload& payload, halloween::PlayerStatusConfig& into) {
    into.MaxHealth = payload.maxHealth;
    into.HeadshotDamageMultiplier = payload.headshotDamageMultiplier;
}

bool CopyHeadshotKillStreak(const std::vector<int>& thresholds, const std::vector<float>& multipliers,
                            halloween::HeadshotKillStreakConfig& into) {
    into.HeadshotNumber = thresholds;
    into.StreakMultiplier = multipliers;
    return into.StreakMultiplier.size() >= into.HeadshotNumber.size();
}

void AdjustPlayerStatus(halloween::PlayerStatusConfig& status, float baseDamage) {
    // A match built with no game around it (its tests) has no profile or gear to adjust by: the server's values stand.
    if (!App::IsValid()) return;
    const Ref<gear::PatternData> pattern = App::GearManager().CurrentAppliedPattern();
    AdjustPlayerStatus(status, App::GearManager().BoostedGearRating(), baseDamage,
                       pattern ? pattern->BonusParams().damageBonusMult : 1.0F);
}

void AdjustPlayerStatus(halloween::PlayerStatusConfig& status, int boostedGearRating, float baseDamage,
                        float patternMultiplier) {
    // A player who wears only the default gear has no rating: the server's health stands in, or the first strike
    // would end the match.
    if (boostedGearRating >= 1) status.MaxHealth = boostedGearRating;
    status.WeaponDamage = static_cast<int>(std::floor(baseDamage * patternMultiplier));
    status.HeadshotWeaponDamage =
        static_cast<int>(std::floor(status.HeadshotDamageMultiplier * static_cast<float>(status.WeaponDamage)));
}

float SelectedWeaponDamage() {
    // No game, no selected rifle: no damage of its own.
    if (!App::IsValid()) return 0.0F;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    return weapon ? weapon->UpgradedParams().Damage() : 0.0F;
}

}  // namespace karvex::liveevents::seasonal
