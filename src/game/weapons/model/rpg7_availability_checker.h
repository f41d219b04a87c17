#pragma once

#include "engine/scene/component.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::weapons {

/// Makes one special weapon available once a certain mission is completed. The application's template names the two
/// only in a build that ships the weapon; without them it forces nothing. It listens to the mission's win from start
/// to destruction, though the win changes nothing here: the availability is read again at start, when asked and when
/// the offer shows.
class RPG7AvailabilityChecker : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<WeaponData> Weapon() const { return _rpg7Weapon; }
    /// Until the offer has been shown once.
    bool ShouldShowOffer() const { return _shouldShowOffer; }
    void UpdateAvailability();
    void OnPopupShow();

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnLevelWillWin() {}

    Ref<campaign::LevelData> _the500Level;
    Ref<WeaponData> _rpg7Weapon;
    /// Authored; no rule reads it.
    float _levelWonDiscount = 0;
    bool _shouldShowOffer = false;
};

}  // namespace karvex::weapons
