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

/// What every seasonal mode's interface provider has alike: a data asset whose three templates each mode names under
/// its own fields.
class SeasonalLiveEventUIResourceProvider : public Asset {
public:
    /// A downloader of the one bundle, or of nothing when the manifest does not know it.
    static std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles,
                                                                            bundles::IBundle* bundle);
    static bundles::Bundles& AppBundles();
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
