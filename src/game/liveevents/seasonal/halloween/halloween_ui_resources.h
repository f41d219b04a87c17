#pragma once

#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/ui_resources.h"

namespace karvex::liveevents::halloween {

/// The templates of the Halloween mode's interface, in the bundle "HalloweenLiveEventUI"; the match scene is in
/// "DetachedScenesHalloweenLiveEvent".
class HalloweenLiveEventUIResourceProvider
    : public seasonal::SeasonalLiveEventUIResources<HalloweenLiveEventUIResourceProvider> {
public:
    static constexpr std::string_view bundleName = "HalloweenLiveEventUI";
    static constexpr std::string_view gameplayBundleName = "DetachedScenesHalloweenLiveEvent";
    static constexpr std::string_view assetName = "HalloweenLiveEventUIResourceProvider";

    void Describe(Fields& fields) override;

    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetHUDView() const { return _halloweenLiveEventHUDView; }
    const Ref<SceneObject>& GetWinStreackPopup() const { return _winStreakPopup; }

    static bundles::IBundle* GetGameplayBundle(bundles::Bundles& bundles) {
        return bundles.GetBundle(gameplayBundleName);
    }
    /// The device's downloader itself: the game has no editor build with a stand-in to choose instead.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles) {
        return DownloaderOf(bundles, GetGameplayBundle(bundles));
    }

private:
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _halloweenLiveEventHUDView;
    Ref<SceneObject> _winStreakPopup;
};

}  // namespace karvex::liveevents::halloween
