#pragma once

#include <functional>
#include <optional>

#include "base/ref.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::ads {

/// Where and how often the video that doubles a won mission's coins is offered.
struct FinishLevelRewardVideoConfig
    : remoteconfig::ClientConfig<FinishLevelRewardVideoConfig, "FinishLevelRewardVideo"> {
    bool Enabled = true;
    /// The first mission count, over all cities, from which it is offered.
    int MinMission = 3;
    bool PrimaryMissions = true;
    bool RepetitionMissions = true;
    /// Without the server's chance: the missions started between two offers.
    int MissionsBetweenVideos = 2;

    void Describe(Fields& fields);
};

/// The video after a won mission that pays the mission's coins once more.
class FinishLevelRewardVideoInteractor : public Tracked, public core::ISaveable {
public:
    void OnMissionWin();
    void OnNextPressed();
    void OnStartedMission();
    /// `done` is told whether the coins were paid again.
    void OnWatchVideoPressed(std::function<void(bool paid)> done = {});
    /// Whether to offer the video after this win; when it is, the offer counts as made.
    bool ShouldPresent();
    /// Reminds the player who watched last time but not now; answers whether it did.
    bool TryShowPopup(ui::PopupFactory& popups);

    bool IsPresenting() const { return _presenting; }
    bool Watched() const { return _watched; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    static bool IsOfferedForCurrentLevel();
    void RefreshChance();

    std::optional<float> _videoShowRatio;
    int _missionsSinceLastVideo = 0;
    bool _presenting = false;
    bool _watched = false;
    bool _seenPopup = false;
    bool _videoSeenLastTime = false;
};

}  // namespace karvex::ads
