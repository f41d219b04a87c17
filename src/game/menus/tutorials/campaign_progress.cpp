/*
 * Answers questions about campaign progress from the profile, comparing the selected weapon's
 * upgraded parameters with what missions need and reading completion in the first and top cities.
 * Nothing is cached, so an answer can change between calls. The spec ops and repetition decisions
 * are built from the smaller checks.
 */
#include "game/menus/tutorials/campaign_progress.h"

#include <algorithm>

#include "base/format.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::menus::progress {
namespace {

// A missing weapon or level answers false, the same as a weapon that falls short.
bool SelectedWeaponBeats(const Ref<campaign::LevelData>& level) {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    return weapon && level && level->IsWeaponEnough(weapon->UpgradedParams());
}

}  // namespace

campaign::RegionData& FirstCity() {
    return App::User().Regions()[0];
}

campaign::RegionData& TopCity() {
    return *App::User().Regions().Top();
}

bool HasWonFirstRepetition() {
    return FirstCity().RepetitionLevels()[0].NumberOfWins() > 0;
}

bool HasCompletedFirstSpecOps() {
    return FirstCity().SpecialLevels().IsLevelComplete(0);
}

bool HasCompletedAllNormalLevels() {
    return TopCity().NormalLevels().IsAllCompleted();
}

bool CanNotifyArsenal() {
    return !App::User().ArsenalNotify() && FirstCity().SpecialLevels().Top()->Number() > 0;
}

bool UpgradeRecommended() {
    const profile::Profile& user = App::User();
    const Ref<campaign::LevelData> level = user.Regions().SelectedLevel();
    // Both are tested for null first: the helper's false for a missing one would otherwise be
    // negated into a recommendation.
    return level && user.SelectedWeapon() && user.FirstRegionTopLevel() >= 4 && !SelectedWeaponBeats(level);
}

bool CanPlayFirstSpecOps() {
    const int topLevel = App::User().FirstRegionTopLevel();
    // Top levels 5 to 20 need a strong enough weapon; from 21 on any weapon, or none, will do.
    return topLevel > 4 && (topLevel > 20 || SelectedWeaponBeats(&FirstCity().SpecialLevels()[0]));
}

bool CanPlaySpecOps() {
    return SelectedWeaponBeats(TopCity().SpecialLevels().Top());
}

bool IsSpecOpsPinEnabled() {
    return HasCompletedFirstSpecOps() || CanPlaySpecOps();
}

bool ShouldSelectSpecOps() {
    return IsSpecOpsPinEnabled() && (CanPlaySpecOps() || HasCompletedAllNormalLevels());
}

bool ShouldPlayRepetition() {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // An empty city (the map's closing one) has no repetition mission to suggest.
    if (TutorialPopups::GetConfig().GrindFlowType == 1 || !weapon || TopCity().IsEmpty()) return false;
    if (SelectedWeaponBeats(TopCity().NormalLevels().Top()) || CanPlaySpecOps()) return false;
    // A part without a cost is passed over; a cost equal to the balance is affordable, so 100
    // against 100 answers false.
    return std::ranges::none_of(weapon->PartsUpgrades(), [](const Ref<weapons::UpgradablePart>& part) {
        const std::optional<std::int64_t> cost = part->SoftCurrencyCost();
        return cost && *cost <= App::User().SoftCurrency();
    });
}

std::string GetUnlockText(int regionNumber) {
    // With three regions, 1 gives "DialogCity2" and 2 gives "DialogComingSoon".
    const bool isLast = regionNumber + 1 >= App::User().Regions().Count();
    return isLast ? "DialogComingSoon" : Format(Culture::Invariant(), "DialogCity{0:D}", regionNumber + 1);
}

}  // namespace karvex::menus::progress
