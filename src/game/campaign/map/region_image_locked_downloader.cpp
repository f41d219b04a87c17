/*
 * Shows a city's picture on an image widget once its bundle is cached, and leaves the widget
 * without a texture until then. `SetTexture` stores the getter and the downloader and runs
 * `UpdateTexture`, which requests the bundle and picks one of the two looks. Later runs come from
 * the bundle manager's ready event, dropped on disable, and from the status view's done event.
 */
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
    fields("_texture", _texture);
}

bundles::Bundles& RegionImageLockedDownloader::BundleManager() {
    if (!_bundles) _bundles = &App::Bundles();
    return *_bundles;
}

Image& RegionImageLockedDownloader::TextureWidget() {
    // Without an authored widget the image is taken from the parent object, which must then have
    // an `Image`.
    if (!_texture) _texture = GetTransform().Parent()->GetComponent<Image>();
    return *_texture;
}

void RegionImageLockedDownloader::FollowBundles() {
    BundleManager().BundleReady.UnsubscribeAll(this);
    // The event's string is ignored: any ready bundle causes a fresh look at the cache.
    BundleManager().BundleReady.Subscribe(this, [this](const std::string&) { UpdateTexture(); });
}

void RegionImageLockedDownloader::SetTexture(TextureGetter textureGetter,
                                             std::shared_ptr<bundles::CompositeBundleDownloader> bundleDownloader) {
    _textureGetter = std::move(textureGetter);
    _bundleDownloader = std::move(bundleDownloader);
    FollowBundles();
    UpdateTexture();
}

// A destroyed component is not called: its subscriptions end with it. Before it is given a picture to fetch there is
// nothing to request.
void RegionImageLockedDownloader::UpdateTexture() {
    if (!_bundleDownloader) return;
    _bundleDownloader->Request();
    _downloadStatus->SetSelectedBundle(_bundleDownloader);
    // Removed before the branch, so that repeated runs leave one subscription while the bundle is
    // missing and none once it is cached.
    _downloadStatus->OnDownloadDone.Unsubscribe(this, &RegionImageLockedDownloader::UpdateTexture);
    if (_bundleDownloader->IsCached()) {
        TextureWidget().SetTexture(_textureGetter());
    } else {
        TextureWidget().SetTexture(nullptr);
        _downloadStatus->OnDownloadDone.Subscribe(this, &RegionImageLockedDownloader::UpdateTexture);
    }
}

void RegionImageLockedDownloader::OnEnable() {
    // Enabling can come before `SetTexture`, which then subscribes by itself.
    if (_textureGetter && _bundleDownloader) FollowBundles();
}

void RegionImageLockedDownloader::OnDisable() {
    if (App::IsValid() && _bundles) _bundles->BundleReady.UnsubscribeAll(this);
}

}  // namespace karvex::campaign
