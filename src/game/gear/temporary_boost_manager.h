#pragma once

#include "base/signal.h"
#include "game/gear/gear_interfaces.h"

namespace karvex::gear {

/// Puts patterns and decals on for the gear manager: each equip uses a unit and starts the boost's time.
class TemporaryBoostManager {
public:
    explicit TemporaryBoostManager(IGearManager& gearManager) : _gearManager(gearManager) {}

    Signal<IPattern&> PatternEquipped;
    Signal<IDecal&> DecalEquipped;

    /// Nothing for none or for the boost applied already, whose time goes on.
    void EquipPattern(const Ref<PatternData>& pattern);
    void EquipDecal(const Ref<DecalData>& decal);

private:
    IGearManager& _gearManager;
};

}  // namespace karvex::gear
