#pragma once

#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/ui_resources.h"

namespace karvex::liveevents::christmas {

/// The templates of the Christmas mode's interface, in the bundle "ChristmasLiveEventUI"; the match scene comes with
/// the region of the mode's level data.
class ChristmasLiveEventUIResourceProvider
    : public seasonal::SeasonalLiveEventUIResources<ChristmasLiveEventUIResourceProvider> {
public:
    static constexpr std::string_view bundleName = "ChristmasLiveEventUI";
    static constexpr std::string_view gameplayBundleName = "DetachedScenesChristmasLiveEvent";
    static constexpr std::string_view assetName = "ChristmasLiveEventUIResourceProvider";
    static constexpr std::string_view levelDataName = "ChristmasLiveEventLevelData";

    void Describe(Fields& fields) override;

    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetHUDView() const { return _christmasLiveEventHUDView; }
    const Ref<SceneObject>& GetWinStreakPopup() const { return _winStreakPopup; }

    /// The downloader of the scene of "ChristmasLiveEventLevelData"; empty when the manifest lacks it. The game has no
    /// editor build, so this is the device's downloader itself, with no editor's stand-in to choose from.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles);

private:
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _christmasLiveEventHUDView;
    Ref<SceneObject> _winStreakPopup;
};

}  // namespace karvex::liveevents::christmas
