#include "game/gear/temporary_boost_manager.h"

#include "game/analytics/purchase_analytics.h"
#include "game/gear/gear_interfaces.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::gear {

void TemporaryBoostManager::EquipPattern(const Ref<PatternData>& pattern) {
    if (!pattern || pattern == _gearManager.CurrentAppliedPatternInterface()) return;
    pattern->SetEquipped();
    _gearManager.SetCurrentAppliedPatternInterface(pattern);
    _gearManager.TriggerGearRatingChanged();
    PatternEquipped(*pattern);
    // The game has no editor tools to leave out: it always runs in play.
    analytics::PurchaseAnalytics::ConsumableConsumed(*pattern);
}

void TemporaryBoostManager::EquipDecal(const Ref<DecalData>& decal) {
    if (!decal || decal == _gearManager.CurrentAppliedDecalInterface()) return;
    decal->SetEquipped();
    _gearManager.SetCurrentAppliedDecalInterface(decal);
    _gearManager.TriggerGearRatingChanged();
    DecalEquipped(*decal);
    // The game has no editor tools to leave out: it always runs in play.
    analytics::PurchaseAnalytics::ConsumableConsumed(*decal);
}

}  // namespace karvex::gear
