#pragma once

#include <string>

#include "base/ref.h"
#include "game/profile/profile_types.h"

namespace karvex::profile {

/// The player's tutorial test group. Group "A" starts straight into the first mission and reaches the hub later.
class TutorialConfig {
public:
    /// The first call needs the profile.
    static TutorialConfig& Get();

    bool SkipHomeScreen() const { return _skipHomeScreen; }
    void SetSkipHomeScreen(bool skipHomeScreen) { _skipHomeScreen = skipHomeScreen; }
    const std::string& TutorialGroup() const { return _tutorialGroup; }
    void SetTutorialGroup(std::string group);
    /// Takes the player out of the test.
    void BurnTest() { SetTutorialGroup("C"); }

private:
    bool _skipHomeScreen = false;
    std::string _tutorialGroup;
};

/// Where the player stands in the first region's opening missions.
class TutorialProfile {
public:
    explicit TutorialProfile(campaign::RegionData& firstRegionData);

    bool IsOnFirstLevel() const { return TopLevel() == 0; }
    bool IsCompleted() const { return TopLevel() >= TutorialMissions; }
    bool IsBlockingMenuAccess() const { return !IsCompleted(); }
    bool IsBlockingHubAccess() const;
    /// The tutorial cannot be skipped: the opening missions are played, and this leaves the progress as it is.
    void Skip() {}

private:
    static constexpr int TutorialMissions = 3;
    static constexpr int MissionsBeforeLateHub = 5;

    int TopLevel() const;

    Ref<campaign::RegionData> _firstRegionData;
};

}  // namespace karvex::profile
