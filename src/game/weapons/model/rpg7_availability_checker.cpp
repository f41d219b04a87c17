/*
 * Copies the completion state of one level into the forced availability of one weapon. Both
 * references are filled through the described fields and either may be empty; start and the
 * showing of the offer go through the same update.
 */
#include "game/weapons/model/rpg7_availability_checker.h"

#include "game/campaign/model/level_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RPG7AvailabilityChecker);

void RPG7AvailabilityChecker::Describe(Fields& fields) {
    fields("_the500Level", _the500Level);
    fields("_rpg7Weapon", _rpg7Weapon);
    fields("_levelWonDiscount", _levelWonDiscount);
    fields("_shouldShowOffer", _shouldShowOffer);
}

void RPG7AvailabilityChecker::OnStart() {
    if (_the500Level) _the500Level->WillWin.Subscribe(this, &RPG7AvailabilityChecker::OnLevelWillWin);
    UpdateAvailability();
}

void RPG7AvailabilityChecker::OnDestroy() {
    if (_the500Level) _the500Level->WillWin.Unsubscribe(this, &RPG7AvailabilityChecker::OnLevelWillWin);
}

void RPG7AvailabilityChecker::UpdateAvailability() {
    // False is written as well, so a level that is not completed takes the forced availability
    // back.
    if (_rpg7Weapon && _the500Level) _rpg7Weapon->SetForceAvailable(_the500Level->IsCompleted());
}

void RPG7AvailabilityChecker::OnPopupShow() {
    _shouldShowOffer = false;
    UpdateAvailability();
}

}  // namespace karvex::weapons
