/*
 * Turns game moments into numbered tutorial-step events and remembers the last step of two
 * families in device preferences. LevelSteps and StoreOnItemBought decide whether a mission or a
 * purchase is a milestone and pass it to the family's step method, which updates the member, logs
 * through LogStep and then stores the number. The constructor reads those numbers back, so the
 * current steps outlive a restart. Additional steps go straight to LogStep and are not remembered.
 * IsFirstTime keeps its own marks, stored under the tags' names.
 */
#include "game/analytics/ftue_analytics.h"

#include <string>

#include "engine/device/preferences.h"
#include "framework/analytics/catalog/games/karvex/ftue_step_completed.pb.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

constexpr int Version = 1;
constexpr std::string_view NewPlayerStepKey = "FTUENewPlayerStep";
constexpr std::string_view AdvancedTutorialStepKey = "FTUEAdvancedTutorialStep";

// Reads a stored step back as its enum. A number that the family does not define becomes None: 3,
// for instance, is no AdvancedTutorialStep, whose values jump from 0 to 9.
template <class Step>
Step LoadStep(std::string_view key) {
    const auto step = static_cast<Step>(Preferences::GetInt(key));
    return IsDefined(step) ? step : Step::None;
}

}  // namespace

FTUEAnalytics::FTUEAnalytics(IAnalytics& toolsAnalytics)
    : _toolsAnalytics(toolsAnalytics),
      _currentNewPlayerStep(LoadStep<NewPlayerFTUEStep>(NewPlayerStepKey)),
      _currentAdvancedTutorialStep(LoadStep<AdvancedTutorialStep>(AdvancedTutorialStepKey)) {}

// The step becomes the current one whatever came before it, so reporting an earlier milestone
// later moves CurrentNewPlayerStep back.
void FTUEAnalytics::NewPlayerStepEvent(NewPlayerFTUEStep step) {
    _currentNewPlayerStep = step;
    LogStep("NewPlayer", static_cast<int>(step), EnumName(step));
    Preferences::SetInt(NewPlayerStepKey, static_cast<int>(step));
}

void FTUEAnalytics::AdvancedTutorialStepEvent(AdvancedTutorialStep step) {
    _currentAdvancedTutorialStep = step;
    LogStep("AdvancedTutorial", static_cast<int>(step), EnumName(step));
    Preferences::SetInt(AdvancedTutorialStepKey, static_cast<int>(step));
}

void FTUEAnalytics::AdditionalStepEvent(AdditionalStep step, std::string_view extraParameter) {
    LogStep(extraParameter.empty() ? "Additional" : extraParameter, static_cast<int>(step), EnumName(step));
}

bool FTUEAnalytics::IsFirstTime(SaveTag tag) {
    const std::string key = EnumName(tag);
    // Any value but 0 counts as used, so the first call relies on an unset key reading as 0.
    if (Preferences::GetInt(key) != 0) return false;
    Preferences::SetInt(key, 1);
    Preferences::Save();
    return true;
}

void FTUEAnalytics::LevelSteps(const campaign::LevelData& level) {
    const Ref<campaign::RegionData> region = level.Region();
    // A level outside the regions (an event's, the arena's) is not of the first city either.
    if (level.NumberOfWins() > 1 || !region || region->Number() != 0) return;
    using Step = NewPlayerFTUEStep;
    using Advanced = AdvancedTutorialStep;
    switch (level.LevelType()) {
        case campaign::LevelType::Normal: {
            // Indexed by the level number, which counts from 0. A table is needed because the step
            // numbers are not consecutive: level 2 gives step 3, level 3 gives step 5 and level 4
            // gives step 8. Higher levels log nothing.
            constexpr Step steps[] = {Step::OnboardMission1, Step::OnboardMission2, Step::OnboardMission3,
                                      Step::FirstPrimaryMission, Step::PrimaryMission5};
            const int number = level.Number();
            if (number >= 0 && number < static_cast<int>(std::size(steps))) NewPlayerStepEvent(steps[number]);
            break;
        }
        case campaign::LevelType::Special:
            if (level.Number() == 0) AdvancedTutorialStepEvent(Advanced::FirstSpecOpsMission);
            break;
        case campaign::LevelType::Repetition:
            if (level.MissionCode() == "Identify") NewPlayerStepEvent(Step::FirstWantedCriminalMission);
            if (level.MissionCode() == "MultiKill") AdvancedTutorialStepEvent(Advanced::FirstMultiKillMission);
            break;
        case campaign::LevelType::Daily:
            // Asked only after the win and region checks above, so a daily mission of another city
            // does not use up the mark.
            if (IsFirstTime(SaveTag::FirstDailyMission)) AdvancedTutorialStepEvent(Advanced::FirstDailyMission);
            break;
        default: break;
    }
}

void FTUEAnalytics::StoreOnItemBought(const store::IBuyable& item, int quantity, store::Currency currency) {
    // A purchase that lands while a restart is under way has no profile to hold a first weapon.
    if (!App::IsValid()) return;
    const profile::Profile& user = App::User();
    const weapons::WeaponData& first = user.FirstWeapon();
    // Compares addresses, so the item must be the profile's own weapon object. For an item that is
    // no weapon the cast gives null, which cannot equal it.
    if (dynamic_cast<const weapons::WeaponData*>(&item) == &first) {
        return NewPlayerStepEvent(NewPlayerFTUEStep::FirstWeaponPurchase);
    }
    const auto* part = dynamic_cast<const weapons::UpgradablePart*>(&item);
    const Ref<weapons::WeaponData> selected = user.SelectedWeapon();
    if (part && part->Weapon().Get() == &first && selected && selected->TotalUpgrades() == 1) {
        NewPlayerStepEvent(NewPlayerFTUEStep::FirstTimeUpgrade);
    }
}

void FTUEAnalytics::LogStep(std::string_view family, int number, const std::string& name) {
    catalog::games::karvex::FtueStepCompleted message;
    message.set_version(Version);
    message.set_name(std::string(family));
    message.set_step_number(number);
    message.set_step_name(name);
    _toolsAnalytics.LogEvent(message);
}

}  // namespace karvex::analytics
