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

namespace karvex::liveevents::halloween {

/// The templates of the Halloween mode's interface, in the bundle "HalloweenLiveEventUI"; the match scene is in
/// "DetachedScenesHalloweenLiveEvent".
class HalloweenLiveEventUIResourceProvider : public Asset {
public:
    static constexpr std::string_view bundleName = "HalloweenLiveEventUI";
    static constexpr std::string_view gameplayBundleName = "DetachedScenesHalloweenLiveEvent";
    static constexpr std::string_view assetName = "HalloweenLiveEventUIResourceProvider";

    void Describe(Fields& fields) override;

    /// Loaded anew at each call; empty until the bundle is ready.
    static Ref<HalloweenLiveEventUIResourceProvider> Get() { return GetFromBundle(); }
    static Ref<HalloweenLiveEventUIResourceProvider> GetFromBundle();
    /// Null when the manifest does not know it.
    static bundles::IBundle* GetBundle(bundles::Bundles& bundles);
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles);
    static bundles::IBundle* GetGameplayBundle(bundles::Bundles& bundles);
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles);

    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetHUDView() const { return _halloweenLiveEventHUDView; }
    const Ref<SceneObject>& GetWinStreackPopup() const { return _winStreakPopup; }

private:
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _halloweenLiveEventHUDView;
    Ref<SceneObject> _winStreakPopup;
};

}  // namespace karvex::liveevents::halloween
