/*
 * Computes a weapon's parameters from its base values and its parts' levels, and finds, ranks,
 * creates and raises those parts. Each calculation starts from a copy of `_baseParams`, which the
 * parts then change in place, so trying out levels leaves the weapon as it was. The levels set
 * here go into `_upgradeLevels`, keyed by part name. Silencers are left out when levels are
 * maximized and when the campaign's maximum is checked.
 */
#include <algorithm>
#include <limits>

#include "base/guard.h"
#include "base/guid.h"
#include "base/strings.h"
#include "game/app/app.h"
#include "game/gear/temporary_boost_data.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/store/store.h"
#include "game/weapons/model/best_upgrade_comparer.h"
#include "game/weapons/model/fully_upgraded_weapons_handler.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {
namespace {

bool IsSilencer(const UpgradablePart& part) {
    return Contains(part.PartName(), "Silencer");
}

}  // namespace

Params WeaponData::UpgradedParams() const {
    return _upgradedWeaponParamsSelector.Select(*this);
}

Params WeaponData::GetParamsByContext(GameMode context, const OnParams& onSuccess,
                                      const std::function<void()>& onFail) const {
    return _upgradedWeaponParamsSelector.Select(*this, context, onSuccess, onFail);
}

void WeaponData::CacheUpgradedParams(const OnParams& onSuccess, const std::function<void()>& onFailed) {
    _upgradedWeaponParamsSelector.CacheMaterialsParams(*this, onSuccess, onFailed);
}

// The same level goes to every part, silencers included, whatever the player has bought.
Params WeaponData::WithEveryPartAt(int level) const {
    Params params = _baseParams;
    for (const auto& part : _partsUpgrades) part->ComputeUpgrades(params, level);
    return params;
}

Params WeaponData::MaxedParams() const {
    return WithEveryPartAt(MaxUpgradesSinglePlayer);
}

// The level passed is far above any part's count of levels, so `ComputeUpgrades` has to accept one
// beyond the last upgrade.
Params WeaponData::AbsoluteMaxedParams() const {
    return WithEveryPartAt(std::numeric_limits<int>::max());
}

// Previews further upgrades of one part. With the body at level 2 and `numUpgrades` 1, it is
// computed at 3 and the others at their own levels. A part with no entry in `_upgradeLevels` adds
// nothing.
Params WeaponData::GetUpgradedParamsForPart(std::string_view partName, int numUpgrades) const {
    Params params = _baseParams;
    for (const auto& [name, level] : _upgradeLevels) {
        ComputeUpgradeForPart(params, name, level + (name == partName ? numUpgrades : 0));
    }
    return params;
}

void WeaponData::ComputeUpgradeForPart(Params& params, std::string_view partName, int numUpgrades) const {
    if (const Ref<UpgradablePart> part = GetPartUpgrade(partName)) part->ComputeUpgrades(params, numUpgrades);
}

// The calculator's result is added to the rate, so it is the gain and not the boosted total: a
// rate of 10 with a result of 2 gives 12.
float WeaponData::GetFireRateWithModifiers(const std::vector<Ref<gear::TemporaryBoostData>>& boosts) const {
    const float rate = UpgradedParams().FireRate();
    return rate + pvp::ArenaBoostCalculator::GetBoostedFireRate(boosts, rate);
}

// The default is the worst value possible: zero where more is better, the largest float for reload
// time, where less is. Parameters without one give nullopt, which `ParamIsDefault` never finds
// equal to a value.
std::optional<float> WeaponData::GetParamDefaultValue(Param param) {
    switch (param) {
        case Param::Range:
        case Param::Damage:
        case Param::Stability:
        case Param::NormalizedStability:
        case Param::MaxZoom:
        case Param::ClipSize: return 0.0F;
        case Param::ReloadTime: return std::numeric_limits<float>::max();
        default: return std::nullopt;
    }
}

bool WeaponData::ParamIsDefault(Param param, float value) {
    return GetParamDefaultValue(param) == value;
}

bool WeaponData::ParamLessIsBetter(Param param) {
    return param == Param::ReloadTime;
}

// Meeting the requirement exactly is enough. A reload of 2.0 satisfies 2.5, while a damage of 40
// does not satisfy 50.
bool WeaponData::ParamIsEnough(Param param, float current, float required) {
    return ParamLessIsBetter(param) ? current <= required : current >= required;
}

// Orders by the first weapon's base value divided by the second's, lowest first, so the list opens
// where the first falls furthest short. Damage of 50 against 100 gives 0.5 and precedes range of
// 30 against 20, at 1.5. Both weapons must have all four parameters, since the values are
// dereferenced unchecked.
std::vector<Param> WeaponData::MostDifferentParams(const WeaponData& first, const WeaponData& second) {
    std::vector<Param> params{Param::NormalizedStability, Param::Range, Param::Damage, Param::MaxZoom};
    std::ranges::stable_sort(params, {}, [&](Param param) {
        const float divisor = *second._baseParams.GetParamValue(param);
        // Nothing to compare with sorts last, and never as a quotient that the sort could not order.
        return divisor == 0 ? std::numeric_limits<float>::max() : *first._baseParams.GetParamValue(param) / divisor;
    });
    return params;
}

std::vector<Ref<UpgradablePart>> WeaponData::PartsUpgrades() const {
    std::vector<Ref<UpgradablePart>> parts;
    for (const auto& part : _partsUpgrades) parts.emplace_back(part.get());
    return parts;
}

Ref<UpgradablePart> WeaponData::GetPartUpgrade(std::string_view partName) const {
    for (const auto& part : _partsUpgrades) {
        if (part->PartName() == partName) return part.get();
    }
    return nullptr;
}

UpgradablePart& WeaponData::GetOrCreatePartUpgrade(const std::string& partName) {
    if (const Ref<UpgradablePart> part = GetPartUpgrade(partName)) return *part;
    // The id is random and differs from run to run; the lookups here go by part name. The part is
    // held by a unique_ptr, so the returned reference stays valid when more parts are added.
    UpgradablePart& part =
        *_partsUpgrades.emplace_back(std::make_unique<UpgradablePart>(Guid::New().ToString("N").substr(0, 4)));
    part.Init(*this, partName);
    return part;
}

// The comparer puts the better part first, and ties keep the weapon's order of parts. Null when
// there is no part besides the silencer.
Ref<UpgradablePart> WeaponData::GetBestPartUpgrade(const Params* forParams) const {
    const BestUpgradeComparer comparer(*this, forParams);
    std::vector<Ref<UpgradablePart>> parts = PartsUpgrades();
    std::ranges::stable_sort(
        parts, [&](const Ref<UpgradablePart>& x, const Ref<UpgradablePart>& y) { return comparer(*x, *y); });
    const auto best =
        std::ranges::find_if(parts, [](const Ref<UpgradablePart>& part) { return part->PartName() != "Silencer"; });
    return best == parts.end() ? nullptr : *best;
}

bool WeaponData::HasAnyUpgradeWithDeliveryTime() const {
    for (const auto& part : _partsUpgrades) {
        // Only the levels already reached count: a part at level 2 has its upgrades 0 and 1
        // examined.
        for (int index = 0; index < part->Level(); ++index) {
            if (part->Upgrades()[index].DeliveryTime() != TimeSpan::Zero()) return true;
        }
    }
    return false;
}

void WeaponData::ResetParts() {
    for (const auto& part : _partsUpgrades) part->ResetPart();
}

// A silencer passes at whatever level it is, and a weapon without parts counts as maxed out.
bool WeaponData::IsSinglePlayerUpgradesMaxedOut() const {
    return std::ranges::all_of(
        _partsUpgrades, [](const auto& part) { return IsSilencer(*part) || part->Level() >= MaxUpgradesSinglePlayer; });
}

void WeaponData::MaximizeUpgrades() {
    for (const auto& part : _partsUpgrades) {
        if (!IsSilencer(*part)) _upgradeLevels.SetLevel(part->PartName(), part->LevelCount());
    }
}

void WeaponData::MaximizeSinglePlayerUpgrades() {
    for (const auto& part : _partsUpgrades) {
        if (IsSilencer(*part)) continue;
        // Raised to the campaign's maximum, never lowered to it: a part the player took further keeps its levels.
        _upgradeLevels.SetLevel(part->PartName(), std::max(part->Level(), MaxUpgradesSinglePlayer));
    }
    // With no game running there is no store, and so no order waiting to be delivered.
    if (!App::IsValid()) return;
    // An order for a part now at the campaign's maximum is delivered at once, so it does not stay
    // pending. A part beyond the maximum kept its level above, and its order goes on waiting.
    for (const auto& part : _partsUpgrades) {
        if (IsSilencer(*part) || part->Level() > MaxUpgradesSinglePlayer) continue;
        if (const auto order = App::Store().GetPendingOrderForItem(part.get())) App::Store().DeliverOrder(order);
    }
}

void WeaponData::ShouldMaximizeSinglePlayerUpgradesWeapon() {
    if (!FullyUpgradedWeaponsConfig::Get().QualifiesToUpgrade(UniqueId())) return;
    // The levels change only in the callback, once the handler reports success; until then the
    // weapon stays as it was.
    App::FullyUpgradedWeaponsHandler().UpgradeWeaponLevel(UniqueId(), MaxUpgradesSinglePlayer,
                                                          Guard(this, [this](bool upgraded) {
                                                              if (upgraded) MaximizeSinglePlayerUpgrades();
                                                          }));
}

// Compares damage at the campaign's maximum, not as upgraded now: 40 that can reach 90 beats 60
// that can reach 80. With nothing owned it gives the first weapon listed, and null for an empty
// list. The early return also matters to `std::ranges::max`, which must not be given an empty
// range.
Ref<WeaponData> WeaponData::GetHighestDamageOwnedWeaponOrFirst(const std::vector<Ref<WeaponData>>& weapons) {
    const std::vector<Ref<WeaponData>> owned = core::OwnedItems(weapons);
    if (owned.empty()) return weapons.empty() ? nullptr : weapons.front();
    return std::ranges::max(owned, {}, [](const Ref<WeaponData>& weapon) { return weapon->MaxedParams().Damage(); });
}

}  // namespace karvex::weapons
