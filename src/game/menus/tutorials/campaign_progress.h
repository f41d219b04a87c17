#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::campaign {
class RegionData;
}

namespace karvex::menus {

/// Read with `TutorialPopups::GetConfig()` each time it is needed; a missing or unreadable record answers the defaults.
struct MenuFlowConfig : remoteconfig::ClientConfig<MenuFlowConfig, "MenuFlow"> {
    /// 1 and 2 have the map open on the primary missions; 1 also never suggests a repetition mission.
    int GrindFlowType = 1;

    void Describe(Fields& fields) { fields("GrindFlowType", GrindFlowType); }
};

/// What the tutorials ask about the player's place in the campaign. These read only the profile, so they are free
/// functions rather than members of the tutorial controller: the start-up banners ask them too, also while no menus
/// are up. Whether any upgrade was made is the profile's own question (`Profile::HasMadeAnyUpgrade`).
namespace progress {

campaign::RegionData& FirstCity();
campaign::RegionData& TopCity();
bool HasWonFirstRepetition();
bool HasCompletedFirstSpecOps();
bool HasCompletedAllNormalLevels();

bool CanNotifyArsenal();
bool UpgradeRecommended();
bool CanPlayFirstSpecOps();
bool CanPlaySpecOps();
bool IsSpecOpsPinEnabled();
bool ShouldSelectSpecOps();
/// The weapon falls short of both next missions, and no upgrade is affordable.
bool ShouldPlayRepetition();
/// The key of the dialog that announces that city, counted from 0.
std::string GetUnlockText(int regionNumber);

}  // namespace progress
}  // namespace karvex::menus
