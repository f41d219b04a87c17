#pragma once

#include <memory>
#include <string_view>

#include "engine/content/asset.h"
#include "game/bundles/bundles.h"

namespace karvex {
class SceneObject;
}

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::liveevents::seasonal {

/// The three templates of a seasonal mode's interface, as its data asset names them; each mode's provider says
/// where the asset and the match scene are.
class SeasonalLiveEventUIResourceProvider : public Asset {
public:
    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetHUDView() const { return _hudView; }
    const Ref<SceneObject>& GetWinStreakPopup() const { return _winStreakPopup; }

    /// A downloader of the one bundle, or of nothing when the manifest does not know it.
    static std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles,
                                                                            bundles::IBundle* bundle);
    static bundles::Bundles& AppBundles();

protected:
    /// The HUD's template is read under the mode's own field name.
    void DescribeTemplates(Fields& fields, const char* hudViewField);

private:
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _hudView;
    Ref<SceneObject> _winStreakPopup;
};

/// The operations that every mode's provider has alike, over the mode's `bundleName` and `assetName`.
template <class Provider>
class SeasonalLiveEventUIResources : public SeasonalLiveEventUIResourceProvider {
public:
    /// Loaded anew at each call; empty until the bundle is ready.
    static Ref<Provider> Get() { return Provider::GetFromBundle(); }
    static Ref<Provider> GetFromBundle() {
        bundles::Bundles& bundles = AppBundles();
        return bundles.LoadAsset<Provider>(Provider::assetName, Provider::GetBundle(bundles));
    }
    /// Null when the manifest does not know it.
    static bundles::IBundle* GetBundle(bundles::Bundles& bundles) { return bundles.GetBundle(Provider::bundleName); }
    /// The device's downloader itself: the game has no editor build, so there is no editor's stand-in to choose
    /// between. No screen asks for it; they wait on `GetBundle` in their own downloads.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles) {
        return DownloaderOf(bundles, Provider::GetBundle(bundles));
    }
};

}  // namespace karvex::liveevents::seasonal
