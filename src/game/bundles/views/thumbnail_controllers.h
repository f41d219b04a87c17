#pragma once

#include <memory>
#include <string>

#include "framework/core/logging/tag_logger.h"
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

namespace karvex::liveevents {
class AsyncBundleDownloaderViewController;
}

namespace karvex::bundles {

/// Downloads an item's picture behind its view and then shows it. For an unknown item the view shows a failure.
/// The download's failure is shown by its view alone: the controller listens only for readiness, so a later recovery
/// still fills the picture.
class ThumbnailFromBundleViewController : public Tracked, public ui::IViewController {
public:
    ~ThumbnailFromBundleViewController() override;

    void SetBundleView(const Ref<ThumbnailFromBundleView>& view) { _view = view; }
    void Present() override;
    void Dismiss() override;

protected:
    /// The logger is tagged with the kind's own tag, which labels its lines and those of its download.
    ThumbnailFromBundleViewController(const core::TagLogger& logger, std::string_view tag,
                                      const Ref<ThumbnailFromBundleView>& view);

    /// The downloader of play. Null for an item the game does not know, which the download view then shows as failed.
    DownloaderHandle GetBundleDownloader() const { return GetBundleDownloaderNonEditor(); }
    virtual DownloaderHandle GetBundleDownloaderNonEditor() const = 0;
    virtual void ShowThumbnail(ThumbnailFromBundleView& view) const = 0;
    /// Builds the downloader, and the download's controller when the view is known, as the controller is made. The
    /// constructor of each kind calls it once the item is known, since a base constructor would not reach the kind's
    /// own downloader.
    void PrepareDownloader();

    core::TagLogger _logger;

private:
    void CreateDownloadController();
    void OnBundleReady();

    Ref<ThumbnailFromBundleView> _view;
    DownloaderHandle _downloader;
    std::unique_ptr<liveevents::AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
};

/// A weapon from the side, or else in perspective.
class WeaponThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    WeaponThumbnailFromBundleViewController(const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view,
                                            const std::string& weaponId);

private:
    DownloaderHandle GetBundleDownloaderNonEditor() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<weapons::WeaponData> _weapon;
};

/// A piece of gear, waiting only for its own bundle.
class GearThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    GearThumbnailFromBundleViewController(const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view,
                                          const std::string& gearId)
        : GearThumbnailFromBundleViewController(logger, "gear-thumb-from-bundle", view, gearId, /*prepare=*/true) {}

protected:
    /// Without `prepare`, the kind that derives builds its own downloader.
    GearThumbnailFromBundleViewController(const core::TagLogger& logger, std::string_view tag,
                                          const Ref<ThumbnailFromBundleView>& view, const std::string& gearId,
                                          bool prepare);

    Ref<gear::GearData> _gear;

private:
    DownloaderHandle GetBundleDownloaderNonEditor() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;
};

/// A piece of gear, waiting for all the gear.
class WidgetGearThumbnailFromBundleViewController : public GearThumbnailFromBundleViewController {
public:
    WidgetGearThumbnailFromBundleViewController(const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view,
                                                const std::string& gearId)
        : GearThumbnailFromBundleViewController(logger, "widget-gear-thumb-from-bundle", view, gearId,
                                                /*prepare=*/false) {
        PrepareDownloader();
    }

private:
    DownloaderHandle GetBundleDownloaderNonEditor() const override;
};

/// A pattern or a decal in its colour. The view may be given later, through `SetBundleView`.
class TemporaryBoostThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    TemporaryBoostThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                    const Ref<ThumbnailFromBundleView>& view,
                                                    const Ref<gear::TemporaryBoostData>& boost)
        : TemporaryBoostThumbnailFromBundleViewController(logger, "boost-thumb-from-bundle", view, boost) {}
    /// Without a view: the download's controller is made at the first `Present` after `SetBundleView`.
    TemporaryBoostThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                    const Ref<gear::TemporaryBoostData>& boost)
        : TemporaryBoostThumbnailFromBundleViewController(logger, nullptr, boost) {}

    const Ref<gear::TemporaryBoostData>& BoostData() const { return _boost; }
    /// A fake download of the patterns and decals, for working on the thumbnails where there is no content host. The
    /// controller itself always takes the real downloader, so in play none of these is made.
    static DownloaderHandle GetDummyBundleDownloader();

protected:
    TemporaryBoostThumbnailFromBundleViewController(const core::TagLogger& logger, std::string_view tag,
                                                    const Ref<ThumbnailFromBundleView>& view,
                                                    const Ref<gear::TemporaryBoostData>& boost);

private:
    DownloaderHandle GetBundleDownloaderNonEditor() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<gear::TemporaryBoostData> _boost;
};

/// A pattern or a decal by its id, untinted.
class WidgetTemporaryBoostThumbnailFromBundleViewController : public TemporaryBoostThumbnailFromBundleViewController {
public:
    WidgetTemporaryBoostThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                          const Ref<ThumbnailFromBundleView>& view,
                                                          const std::string& boostId);

private:
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;
};

/// A special bullet's offer picture, from the special bullets' bundle.
class SpecialBulletThumbnailFromBundleViewController : public ThumbnailFromBundleViewController {
public:
    SpecialBulletThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                   const Ref<ThumbnailFromBundleView>& view,
                                                   const std::string& bulletId);

private:
    DownloaderHandle GetBundleDownloaderNonEditor() const override;
    void ShowThumbnail(ThumbnailFromBundleView& view) const override;

    Ref<mods::SpecialBulletData> _bullet;
};

}  // namespace karvex::bundles
