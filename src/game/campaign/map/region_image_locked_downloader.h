#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"

namespace karvex {
class Image;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
class Bundles;
class CompositeBundleDownloader;
}  // namespace karvex::bundles

namespace karvex::campaign {

/// Fetches a city's picture, and puts it on an image once it is there.
class RegionImageLockedDownloader : public Component {
public:
    using TextureGetter = std::function<Ref<Texture>()>;

    void Describe(Fields& fields) override;
    void SetTexture(TextureGetter textureGetter, std::shared_ptr<bundles::CompositeBundleDownloader> bundleDownloader);
    void UpdateTexture();

private:
    void OnEnable() override;
    void OnDisable() override;
    bundles::Bundles& BundleManager();
    Image& TextureWidget();
    /// At most one subscription to the bundle manager's ready event.
    void FollowBundles();

    Ref<bundles::BundleDownloadStatusView> _downloadStatus;
    Ref<bundles::Bundles> _bundles;
    Ref<Image> _texture;
    TextureGetter _textureGetter;
    std::shared_ptr<bundles::CompositeBundleDownloader> _bundleDownloader;
};

}  // namespace karvex::campaign
