/*
 * Decides when to remind the player of the silencer, from campaign progress, the weapons owned and
 * two seen flags in the profile. ShouldShowSilencerOffer is asked first, and OnSilencerOfferShown
 * is called once the offer has appeared, to record which reminder that was.
 */
#include "game/store/reminders/silencer_reminders.h"

#include <algorithm>

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

int TopNumber(const campaign::LevelList& levels) {
    const Ref<campaign::LevelData> top = levels.Top();
    // With no top level, -1 stays below every threshold it is compared with.
    return top ? top->Number() : -1;
}

}  // namespace

profile::Profile& SilencerReminders::User() const {
    if (!_user) _user = &App::User();
    return *_user;
}

// Not a pure query: it can mark the first reminder as seen even when it answers false. That mark
// also makes OnSilencerOfferShown record the second reminder instead of the first.
bool SilencerReminders::ShouldShowSilencerOffer() {
    profile::Profile& user = User();
    const bool second = SatifiesSecondOfferProgressCondition();
    // A player who is already due the second reminder never gets the first.
    if (second) user.SetHasSeenSilencerReminder(true);
    // A reminder that is due while another kind of weapon is selected is not marked by this, so it
    // can still come up later.
    if (!user.HasSeenSilencerReminder() && SatifiesFirstOfferProgressCondition()) return HasDeziveSelected();
    if (!user.HasSeenSilencerReminder2() && second) return HasDeziveSelected();
    return false;
}

void SilencerReminders::OnSilencerOfferShown() {
    profile::Profile& user = User();
    if (!user.HasSeenSilencerReminder()) {
        user.SetHasSeenSilencerReminder(true);
    } else {
        user.SetHasSeenSilencerReminder2(true);
    }
}

bool SilencerReminders::SatifiesFirstOfferProgressCondition() const {
    const campaign::RegionData& first = User().Regions()[0];
    // Both limits are exclusive: a top normal level of 16 or a top special level of 4 is enough,
    // 15 and 3 are not.
    return TopNumber(first.NormalLevels()) > 15 || TopNumber(first.SpecialLevels()) > 3;
}

bool SilencerReminders::SatifiesSecondOfferProgressCondition() const {
    const Ref<campaign::RegionData> top = User().Regions().Top();
    // Region number 0 does not count. The rifle only has to be owned here; whether one is selected
    // is checked separately.
    return top && top->Number() >= 1 && HasTier2Dezive();
}

bool SilencerReminders::HasDeziveSelected() const {
    const Ref<weapons::WeaponData> weapon = User().SelectedWeapon();
    return weapon && weapon->WeaponCategory() == weapons::Category::DeziveRifle;
}

bool SilencerReminders::HasTier2Dezive() const {
    return std::ranges::any_of(User().OwnedWeapons(), [](const Ref<weapons::WeaponData>& weapon) {
        return weapon->WeaponCategory() == weapons::Category::DeziveRifle && weapon->MaxTier() > 1;
    });
}

}  // namespace karvex::store
