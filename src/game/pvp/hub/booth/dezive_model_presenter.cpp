#include "game/pvp/hub/booth/dezive_model_presenter.h"

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/download_util.h"

namespace karvex::pvp {

DeziveModelPresenter::DeziveModelPresenter(home::BoothSetupType pose, home::IDeziveModelView& deziveModelView,
                                           bundles::BundleDownloadUtilView* bundleDownloadUtilView,
                                           home::IDeziveModelProvider& deziveModelProvider,
                                           bundles::DownloaderHandle gearBundleDownloader)
    : _pose(pose),
      _deziveModelView(&deziveModelView),
      _bundleDownloadUtilView(bundleDownloadUtilView),
      _deziveModelProvider(deziveModelProvider),
      _gearBundleDownloader(std::move(gearBundleDownloader)) {}

DeziveModelPresenter::~DeziveModelPresenter() {
    Dispose();
}

void DeziveModelPresenter::Dispose() {
    if (_download) _download->Dispose();
    _download.reset();
}

void DeziveModelPresenter::Present() {
    // The view is the gears tab's scene object; once the hub's window has gone there is nothing to show.
    if (!_deziveModelView) return;
    // Asset reads need the content loaded, not only on the device. A hub built without a downloader or a download
    // bar has nothing to wait on or to show the wait with.
    if (!_gearBundleDownloader || _gearBundleDownloader->IsReady() || !_bundleDownloadUtilView) {
        ShowModel();
        return;
    }
    _bundleDownloadUtilView->Show();
    _deziveModelView->Dismiss();
    Dispose();
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    _download->Init(_bundleDownloadUtilView, _gearBundleDownloader, Guard(this, &DeziveModelPresenter::ShowModel), {},
                    FeatureName);
}

void DeziveModelPresenter::ShowModel() {
    if (!_deziveModelView) return;
    if (_bundleDownloadUtilView) _bundleDownloadUtilView->Dismiss();
    _deziveModelView->Show();
    try {
        const home::IDeziveModelProvider::ModelHandler model = _deziveModelProvider.ShowDeziveModel(
            _pose, _deziveModelView->ViewAspectRatio(), false, LayerMask::Everything());
        _deziveModelView->Setup({model.ModelRenderTexture, model.UvRect, model.TurnTableTransform});
    } catch (const Error& error) {
        // Without its booth the tab shows no character; the rest of it goes on.
        Log::Error("[PvpGearsTab] {}", error.what());
        _deziveModelView->Dismiss();
    }
}

std::shared_ptr<bundles::IBundleDownloader> CreateCharacterBoothDownloader() {
    bundles::Bundles& bundles = App::Bundles();
    bundles::BundleSet needed = bundles.GetEquippedGearBundles();
    if (bundles::IBundle* booth = bundles.GetBundle(home::DeziveBoothAssetLoader::BundleName)) needed.push_back(booth);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(needed));
}

}  // namespace karvex::pvp
