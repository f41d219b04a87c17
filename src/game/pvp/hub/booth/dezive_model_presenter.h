#pragma once

#include <memory>

#include "base/ref.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/home/booth/dezive_model.h"

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::pvp {

/// The player's character in his gear, standing in the booth of one place of the hub: it waits for the gear's content
/// behind a download bar, then shows the booth's render, which a drag turns.
class DeziveModelPresenter : public Tracked {
public:
    static constexpr std::string_view FeatureName = "dezivemodelpvp";

    DeziveModelPresenter(home::BoothSetupType pose, home::IDeziveModelView& deziveModelView,
                         bundles::BundleDownloadUtilView* bundleDownloadUtilView,
                         home::IDeziveModelProvider& deziveModelProvider,
                         bundles::DownloaderHandle gearBundleDownloader);
    ~DeziveModelPresenter() override;
    DeziveModelPresenter(const DeziveModelPresenter&) = delete;
    DeziveModelPresenter& operator=(const DeziveModelPresenter&) = delete;

    void Present();
    /// Stops waiting for the content.
    void Dispose();

private:
    void ShowModel();

    home::BoothSetupType _pose;
    /// The booth's views, the character's and its download bar, go with the hub's scene: the content may finish coming
    /// after them. The bar is also none where the presenter is built without one, as the tests build it.
    Ref<home::IDeziveModelView> _deziveModelView;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    home::IDeziveModelProvider& _deziveModelProvider;
    bundles::DownloaderHandle _gearBundleDownloader;
    /// The wait for the content: none until the content is first waited for, and again after `Dispose`.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// The gear's content and the booth it stands in, which the hub's character waits for.
std::shared_ptr<bundles::IBundleDownloader> CreateCharacterBoothDownloader();

}  // namespace karvex::pvp
