/*
 * Turns a piece of content into the name of its bundle and wraps that name in a new
 * `CompositeBundleDownloader`. Most methods take the name from `BundleNames` and go through
 * `CreateExpanded`; the gear downloader starts from sets of bundles instead. The factory keeps
 * only a reference to the manager, which must therefore outlive it.
 */
#include "game/bundles/bundle_downloader_factory.h"

#include <algorithm>

#include "game/achievements/dataaccess/achievement_information.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/region_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

using Downloader = BundleDownloaderFactory::Downloader;

Downloader BundleDownloaderFactory::CreateWeaponTextureDownloader(const weapons::WeaponData& weapon) const {
    return CreateExpanded(BundleNames::WeaponTexture(weapon.Name()));
}

Downloader BundleDownloaderFactory::CreateWeaponStandardizedTextureDownloader(const weapons::WeaponData& weapon) const {
    return CreateExpanded(BundleNames::WeaponStandardizedTexture(weapon.Name()));
}

Downloader BundleDownloaderFactory::CreatePatternAndDecalsDownloader() const {
    return CreateExpanded(BundleNames::PatternsAndDecals);
}

Downloader BundleDownloaderFactory::CreateImageLockedTextureDownloader(const campaign::RegionData& region) const {
    return CreateExpanded(BundleNames::ImageLockedTexture(region.ImageLockedName()));
}

Downloader BundleDownloaderFactory::CreateRegionHomeBackgroundDownloader(const campaign::RegionData& region) const {
    // Keyed by tier alone, so all regions of tier 3 share the one bundle "RegionPicturesCity3".
    return CreateExpanded(BundleNames::RegionHomeBackground(region.Tier()));
}

Downloader BundleDownloaderFactory::CreateTextureDownloader(std::string_view bundleName) const {
    // Takes the caller's name as it stands and differs from `CreateExpanded` in its lookup mode,
    // so the two are not interchangeable although both start from a name.
    return CompositeBundleDownloader::Named(_bundles, bundleName, CompositeBundleDownloader::Lookup::EveryWalk);
}

Downloader BundleDownloaderFactory::CreateGearsDownloader() const {
    // A local copy, so that the skins appended next do not end up in a set that the manager may
    // keep.
    BundleSet bundles = _bundles.GetEquipmentBundle();
    std::ranges::copy(_bundles.GetEquipmentSkinsBundle(), std::back_inserter(bundles));
    return std::make_shared<CompositeBundleDownloader>(_bundles, std::move(bundles));
}

Downloader BundleDownloaderFactory::CreateAchievementsBundleDownloader(
    const achievements::AchievementData& data) const {
    return CreateExpanded(BundleNames::AchievementBadge(data.badgeHighDefName));
}

Downloader BundleDownloaderFactory::CreateSpecialBulletsDownloader() const {
    return CreateExpanded(std::string(mods::SpecialBulletsBundleConstants::BundleName));
}

Downloader BundleDownloaderFactory::CreateExpanded(const std::string& bundleName) const {
    return CompositeBundleDownloader::Named(_bundles, bundleName, CompositeBundleDownloader::Lookup::OnceExpanded);
}

}  // namespace karvex::bundles
