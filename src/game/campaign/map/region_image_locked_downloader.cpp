#include "game/campaign/map/region_image_locked_downloader.h"

#include <utility>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/bundle_download_status_view.h"

namespace karvex::campaign {

KARVEX_COMPONENT(RegionImageLockedDownloader);

void RegionImageLockedDownloader::Describe(Fields& fields) {
    fields.Required("_downloadStatus", _downloadStatus);
    fields.Required("_texture", _texture);
}

void RegionImageLockedDownloader::SetTexture(TextureGetter textureGetter,
                                             std::shared_ptr<bundles::CompositeBundleDownloader> bundleDownloader) {
    _textureGetter = std::move(textureGetter);
    _bundleDownloader = std::move(bundleDownloader);
    UpdateTexture();
}

void RegionImageLockedDownloader::UpdateTexture() {
    if (!_bundleDownloader || !GetSceneObject().ActiveInHierarchy()) return;
    _bundleDownloader->Request();
    _downloadStatus->SetSelectedBundle(_bundleDownloader);
    _texture->SetTexture(_bundleDownloader->IsCached() ? _textureGetter() : nullptr);
}

void RegionImageLockedDownloader::OnCreate() {
    App::Bundles().BundleReady.Subscribe(this, &RegionImageLockedDownloader::UpdateTexture);
}

}  // namespace karvex::campaign
