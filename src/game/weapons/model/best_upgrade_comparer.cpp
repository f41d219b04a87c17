/*
 * Ranks a weapon's parts by what one more level of each would change. Compare puts maxed-out parts
 * last, then scores both parts with GainOf against the numbers captured at construction, and the
 * first criterion on which they differ decides.
 */
#include "game/weapons/model/best_upgrade_comparer.h"

#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {
namespace {

/// The larger first.
int ByMore(int x, int y) {
    return y - x;
}

}  // namespace

BestUpgradeComparer::BestUpgradeComparer(const WeaponData& weapon, const Params* forParams)
    : _owner(weapon),
      _currentParams(weapon.UpgradedParams()),
      _forParams(forParams ? std::optional(*forParams) : std::nullopt) {}

BestUpgradeComparer::Gain BestUpgradeComparer::GainOf(const UpgradablePart& part) const {
    const Params next = _owner.GetUpgradedParamsForPart(part.PartName(), 1);
    Gain gain;
    for (const Param param : WeaponData::paramsTypesToCompare) {
        const float before = *_currentParams.GetParamValue(param);
        const float after = *next.GetParamValue(param);
        if (after == before) continue;
        ++gain.upgraded;
        if (!_forParams) continue;
        const float wanted = *_forParams->GetParamValue(param);
        // A parameter that already meets its target adds to the changed count alone, so going
        // further past the target earns no priority.
        if (WeaponData::ParamIsEnough(param, before, wanted)) continue;
        if (WeaponData::ParamIsEnough(param, after, wanted)) ++gain.enough;
        if (!WeaponData::ParamIsDefault(param, wanted)) ++gain.towards;
    }
    return gain;
}

int BestUpgradeComparer::Compare(const UpgradablePart& x, const UpgradablePart& y) const {
    if (x.IsMaxedOut() != y.IsMaxedOut()) return x.IsMaxedOut() ? 1 : -1;
    const Gain gainOfX = GainOf(x);
    const Gain gainOfY = GainOf(y);
    if (_forParams) {
        if (gainOfX.enough != gainOfY.enough) return ByMore(gainOfX.enough, gainOfY.enough);
        if (gainOfX.towards != gainOfY.towards) return ByMore(gainOfX.towards, gainOfY.towards);
    }
    // Levels 2 and 4 give -2, so the part at level 2 comes first; the count of changed parameters
    // decides between equal levels.
    if (x.Level() != y.Level()) return x.Level() - y.Level();
    return ByMore(gainOfX.upgraded, gainOfY.upgraded);
}

}  // namespace karvex::weapons
