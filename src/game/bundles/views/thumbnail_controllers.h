#pragma once

#include <memory>
#include <string>

#include "framework/ui/views/base_view_controller.h"
#include "game/bundles/views/download_util.h"
#include "game/bundles/views/thumbnail_views.h"

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::mods {
class SpecialBulletData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {

/// Downloads an item's picture behind its view and then shows it. For an unknown item the view shows a failure.
/// A controller writes no log line: the download's failure is shown by its view alone and readiness fills the picture.
/// So none is handed a tagged logger, nor tagged with its own kind, whose tags would label nothing.
class ThumbnailFromBundleViewController : public Tracked, public ui::IViewController {
public:
    void SetBundleView(const Ref<ThumbnailFromBundleView>& view) { _view = view; }
    void Present() override;
    void Dismiss() override { _download.reset(); }

protected:
    /// The download is timed under the feature's name, when it has one.
    explicit ThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view, std::string featureName = {})
        : _view(view), _featureName(std::move(featureName)) {}

    /// The game has no editor build: this is the downloader of play, with no editor variant beside it. Null for an
    /// item the game does not know, which the download view then shows as failed.
    virtual DownloaderHandle GetBundleDownloader() const = 0;
    virtual void ShowThumbnail(ThumbnailFromBundleView& view) const = 0;
    /// Builds the downloader as the controller is made. The constructor of each kind calls it once the item is known,
    /// since a base constructor would not reach the kind's own downloader.
    void PrepareDownloader() { _downloader = GetBundleDownloader(); }

private:
    void OnBundleReady();

    Ref<ThumbnailFromBundleView> _view;
    std::string _featureName;
    DownloaderHandle _downloader;
    std::unique_ptr<BundleDownloadUtilViewController> _download;
};

/// A weapon from the side, or else in perspective.
class WeaponThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    WeaponThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view, const std::string& weaponId,
                                            std::string featureName = {});

private:
    DownloaderHandle GetBundleDownloader() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<weapons::WeaponData> _weapon;
};

/// A piece of gear, waiting only for its own bundle.
class GearThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    GearThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view, const std::string& gearId)
        : GearThumbnailFromBundleViewController(view, gearId, /*prepare=*/true) {}

protected:
    /// Without `prepare`, the kind that derives builds its own downloader.
    GearThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view, const std::string& gearId,
                                          bool prepare);

    Ref<gear::GearData> _gear;

private:
    DownloaderHandle GetBundleDownloader() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;
};

/// A piece of gear, waiting for all the gear.
class WidgetGearThumbnailFromBundleViewController : public GearThumbnailFromBundleViewController {
public:
    WidgetGearThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view, const std::string& gearId)
        : GearThumbnailFromBundleViewController(view, gearId, /*prepare=*/false) {
        PrepareDownloader();
    }

private:
    DownloaderHandle GetBundleDownloader() const override;
};

/// A pattern or a decal in its colour. The view may be given later.
class TemporaryBoostThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    TemporaryBoostThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view,
                                                    const Ref<gear::TemporaryBoostData>& boost,
                                                    std::string featureName = {});

    const Ref<gear::TemporaryBoostData>& BoostData() const { return _boost; }
    /// A fake download of the patterns and decals, for working on the thumbnails where there is no content host. The
    /// controller itself always takes the real downloader, so in play none of these is made.
    static DownloaderHandle GetDummyBundleDownloader();

private:
    DownloaderHandle GetBundleDownloader() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<gear::TemporaryBoostData> _boost;
};

/// A pattern or a decal by its id, untinted.
class WidgetTemporaryBoostThumbnailFromBundleViewController : public TemporaryBoostThumbnailFromBundleViewController {
public:
    WidgetTemporaryBoostThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view,
                                                          const std::string& boostId);

private:
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;
};

/// A special bullet's offer picture, from the special bullets' bundle.
class SpecialBulletThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    SpecialBulletThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view,
                                                   const std::string& bulletId);

private:
    DownloaderHandle GetBundleDownloader() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<mods::SpecialBulletData> _bullet;
};

}  // namespace karvex::bundles
