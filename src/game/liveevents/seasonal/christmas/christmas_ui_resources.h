#pragma once

#include <memory>
#include <string_view>

#include "engine/content/asset.h"

namespace karvex {
class SceneObject;
}

namespace karvex::bundles {
class Bundles;
class CompositeBundleDownloader;
class IBundle;
}  // namespace karvex::bundles

namespace karvex::liveevents::christmas {

/// The templates of the Christmas mode's interface, in the bundle "ChristmasLiveEventUI"; the match scene comes with
/// the region of the mode's level data.
class ChristmasLiveEventUIResourceProvider : public Asset {
public:
    static constexpr std::string_view bundleName = "ChristmasLiveEventUI";
    static constexpr std::string_view gameplayBundleName = "DetachedScenesChristmasLiveEvent";
    static constexpr std::string_view assetName = "ChristmasLiveEventUIResourceProvider";
    static constexpr std::string_view levelDataName = "ChristmasLiveEventLevelData";

    void Describe(Fields& fields) override;

    /// Loaded anew at each call; empty until the bundle is ready.
    static Ref<ChristmasLiveEventUIResourceProvider> Get() { return GetFromBundle(); }
    static Ref<ChristmasLiveEventUIResourceProvider> GetFromBundle();
    /// Null when the manifest does not know it.
    static bundles::IBundle* GetBundle(bundles::Bundles& bundles);
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles);
    /// The downloader of the scene of "ChristmasLiveEventLevelData"; empty when the manifest lacks it.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles);

    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetHUDView() const { return _christmasLiveEventHUDView; }
    const Ref<SceneObject>& GetWinStreakPopup() const { return _winStreakPopup; }

private:
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _christmasLiveEventHUDView;
    Ref<SceneObject> _winStreakPopup;
};

}  // namespace karvex::liveevents::christmas
