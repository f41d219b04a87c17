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
    /// Follows the bundle manager for the component's whole life; while hidden an update does nothing.
    void OnCreate() override;
    /// Catches up with what came while it was hidden, and with a picture given while it was.
    void OnEnable() override { UpdateTexture(); }

    Ref<bundles::BundleDownloadStatusView> _downloadStatus;
    Ref<Image> _texture;
    TextureGetter _textureGetter;
    std::shared_ptr<bundles::CompositeBundleDownloader> _bundleDownloader;
};

}  // namespace karvex::campaign
