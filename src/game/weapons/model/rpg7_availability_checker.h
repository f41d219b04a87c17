#pragma once

#include "engine/scene/component.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::weapons {

/// Makes one special weapon available once a certain mission is completed. The application's template names the two
/// only in a build that ships the weapon; without them it forces nothing. It needs nothing from the mission's win
/// itself, so it listens to no event of it: the availability is read again at start and when the offer shows.
class RPG7AvailabilityChecker : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<WeaponData> Weapon() const { return _rpg7Weapon; }
    /// Until the offer has been shown once.
    bool ShouldShowOffer() const { return _shouldShowOffer; }
    void UpdateAvailability();
    void OnPopupShow();

private:
    void OnStart() override { UpdateAvailability(); }

    Ref<campaign::LevelData> _the500Level;
    Ref<WeaponData> _rpg7Weapon;
    /// Authored; no rule reads it.
    float _levelWonDiscount = 0;
    bool _shouldShowOffer = false;
};

}  // namespace karvex::weapons
