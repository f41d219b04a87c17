#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/bundles/composite_bundle_downloader.h"

namespace karvex::achievements {
struct AchievementData;
}

namespace karvex::campaign {
class RegionData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {

/// Makes a new downloader for each of the common kinds of content. A name that the manifest lacks is left out.
class BundleDownloaderFactory {
public:
    using Downloader = std::shared_ptr<CompositeBundleDownloader>;

    explicit BundleDownloaderFactory(Bundles& bundles) : _bundles(bundles) {}

    Downloader CreateWeaponTextureDownloader(const weapons::WeaponData& weapon) const;
    Downloader CreateWeaponStandardizedTextureDownloader(const weapons::WeaponData& weapon) const;
    Downloader CreatePatternAndDecalsDownloader() const;
    Downloader CreateImageLockedTextureDownloader(const campaign::RegionData& region) const;
    Downloader CreateRegionHomeBackgroundDownloader(const campaign::RegionData& region) const;
    Downloader CreateTextureDownloader(std::string_view bundleName) const;
    Downloader CreateGearsDownloader() const;
    /// The bundle of the achievement's high-definition badge.
    Downloader CreateAchievementsBundleDownloader(const achievements::AchievementData& data) const;
    Downloader CreateSpecialBulletsDownloader() const;

private:
    Downloader CreateExpanded(const std::string& bundleName) const;

    Bundles& _bundles;
};

}  // namespace karvex::bundles
