/*
 * Assigns the player a tutorial test group on the first `Get` and stores it in the preferences, so
 * later starts can read it back. The group decides whether the home screen is skipped, and that
 * flag in turn sets how many opening missions `TutorialProfile` requires before it lets the player
 * into the hub.
 */
#include "game/profile/tutorial.h"

#include "engine/device/preferences.h"
#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::profile {

namespace {

using core::RuntimeInfo;

constexpr const char* GroupKey = "NewTutorialGroupTest";

std::string ChooseGroup() {
    // Debug builds take the group from their own preference on each choice and ignore the stored
    // one.
    if (RuntimeInfo::IsDebug()) return Preferences::GetInt("NewTutorialTestConfig") == 1 ? "A" : "B";
    const std::string stored = Preferences::GetString(GroupKey);
    // A stored "A" is checked before the region, so it holds even where a new player would be
    // given "B".
    if (stored == "A") return "A";
    if (stored == "B" || RuntimeInfo::IsChineseCompliant() || RuntimeInfo::IsKorea()) return "B";
    const bool predatesTheTest = App::User().Regions()[0].NormalLevels()[0].NumberOfStarts() > 0;
    return predatesTheTest ? "C" : "A";
}

}  // namespace

TutorialConfig& TutorialConfig::Get() {
    static Global<TutorialConfig> instance{[] {
        TutorialConfig config;
        config.SetTutorialGroup(ChooseGroup());
        return config;
    }};
    return *instance;
}

// A name other than "A", "B" or "C" is stored too, but leaves the skip flag as it was.
void TutorialConfig::SetTutorialGroup(std::string group) {
    _tutorialGroup = std::move(group);
    Preferences::SetString(GroupKey, _tutorialGroup);
    if (_tutorialGroup == "A") _skipHomeScreen = true;
    if (_tutorialGroup == "B" || _tutorialGroup == "C") _skipHomeScreen = false;
}

TutorialProfile::TutorialProfile(campaign::RegionData& firstRegionData) : _firstRegionData(&firstRegionData) {}

bool TutorialProfile::IsBlockingHubAccess() const {
    // With the top level at 3 the menu is open in either case, but the hub is still blocked when
    // the home screen is skipped, since 3 < 5.
    return TopLevel() < (TutorialConfig::Get().SkipHomeScreen() ? MissionsBeforeLateHub : TutorialMissions);
}

int TutorialProfile::TopLevel() const {
    return _firstRegionData->NormalLevels().Top()->Number();
}

}  // namespace karvex::profile
