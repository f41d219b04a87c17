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

    void Describe(Fields& fields) override { DescribeTemplates(fields, "halloweenLiveEventHUDView"); }

    static bundles::IBundle* GetGameplayBundle(bundles::Bundles& bundles) {
        return bundles.GetBundle(gameplayBundleName);
    }
    /// The device's downloader itself: the game has no editor build with a stand-in to choose instead.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles) {
        return DownloaderOf(bundles, GetGameplayBundle(bundles));
    }

    const Ref<SceneObject>& GetWinStreackPopup() const { return GetWinStreakPopup(); }
};

}  // namespace karvex::liveevents::halloween
