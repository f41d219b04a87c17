// What a city and its missions need on the device, and their pictures.

#include <fmt/format.h>

#include "base/errors.h"
#include "engine/render/texture.h"
#include "framework/core/assets/weak_reference.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/feature_bundle_telemetry.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/level/scene/scenery_data.h"

namespace karvex::campaign {

namespace {

/// Asking for a picture downloads it, which must not happen for a city that the player has no use for.
bool MayLoadPictures(const RegionData& region) {
    return region.IsCached() || region.ShouldKeepCached();
}

}  // namespace

bool RegionData::IsReady() const {
    return App::Bundles().IsRegionReady(*this);
}

// A level adds no bundle to its city's set: its own content is asked for apart, once the city's is ready.
bool RegionData::IsReadyLevel(const LevelData* level) const {
    return App::Bundles().IsRegionReady(*this, level);
}

bool RegionData::IsCached() const {
    return App::Bundles().IsRegionCached(*this);
}

bool RegionData::IsSceneryCached() const {
    return App::Bundles().IsSceneryCached(SceneName());
}

bundles::BundlesDownloadState RegionData::DownloadState() const {
    return App::Bundles().GetRegionDownloadState(*this);
}

// The city's download state is that of its own bundles, so its available size is theirs.
std::int64_t RegionData::GetAvailableSize() const {
    return DownloadState().AvailableSize;
}

void RegionData::UserCache() {
    Cache();
    SetIsRequested(true);
}

void RegionData::Cache() {
    App::Bundles().CacheRegion(*this);
}

void RegionData::Uncache() {
    App::Bundles().UncacheRegion(*this);
}

bool RegionData::Request(const LevelData* level) {
    if (!_karvexTelemetry) _karvexTelemetry = std::make_shared<bundles::FeatureBundleTelemetry>("regionCity");
    const bool isDownload = !IsCached();
    const auto onLoaded = [region = Ref(this), isDownload] {
        if (isDownload && region && region->IsReady()) {
            region->_karvexTelemetry->FinishMeasureWithSuccess(region->GetAvailableSize());
        }
    };
    const auto onFailed = [telemetry = _karvexTelemetry](const std::string& error) {
        telemetry->FinishMeasurementWithFail(error);
    };
    // Started also for a city served from the cache, whose loads then end without a success to report: a failure
    // still measures from here.
    _karvexTelemetry->StartMeasure();
    for (const bundles::IBundle* bundle : App::Bundles().GetRegionBundles(*this, level)) {
        core::WeakReferenceController::LoadBundleAsync(bundle->GetName(), onLoaded, onFailed);
    }
    return false;
}

void RegionData::RequestPictures() {
    App::Bundles().RequestRegionPictures(*this);
}

Ref<Texture> RegionData::BackgroundPicture() const {
    return MayLoadPictures(*this) ? App::Bundles().LoadAsset<Texture>(_backgroundPictureName) : nullptr;
}

Ref<Texture> RegionData::HomePicture() const {
    return HasCustomHomePicture() && MayLoadPictures(*this) ? ForceLoadHomePicture() : nullptr;
}

Ref<Texture> RegionData::ForceLoadHomePicture() const {
    return App::Bundles().LoadAsset<Texture>(_homePictureName);
}

Ref<Texture> RegionData::MainMenuSprite() const {
    if (_mainMenuSpriteName.empty() || !MayLoadPictures(*this)) return nullptr;
    bundles::Bundles& manager = App::Bundles();
    return manager.LoadAssetSync<Texture>(_mainMenuSpriteName, manager.FindBundleAsset(_mainMenuSpriteName));
}

Ref<Texture> RegionData::ImageLocked() const {
    const std::string bundleName = bundles::BundleNames::ImageLockedTexture(_imageLockedName);
    return App::Bundles().LoadAsset<Texture>(_imageLockedName, App::Bundles().GetBundle(bundleName));
}

Ref<Texture> SpecialLevelData::Picture() const {
    return App::Bundles().LoadAsset<Texture>(_pictureName);
}

std::vector<bundles::IBundle*> LevelData::GetBundles() const {
    bundles::Bundles& manager = App::Bundles();
    if (SceneryDetached() && CurrentMissionInfo().SceneryShared()) return manager.GetScenerySharedScenesBundles();
    if (IsSecondary()) return manager.GetCurrentScenerySecondarySceneBundle(*this, *Scenery());
    if (IsDetached()) return manager.GetDetachedLevelBundles(*this);
    return {};
}

bool LevelData::IsCached() const {
    return App::Bundles().IsCached(GetBundles());
}

std::int64_t LevelData::GetAvailableSize() const {
    return App::Bundles().GetDownloadState(GetBundles()).AvailableSize;
}

namespace {

[[noreturn]] void NotOfferedByALevel(const char* operation) {
    throw NotSupportedError(
        fmt::format("a level does not {}: download through its city or the bundle manager", operation));
}

}  // namespace

bool LevelData::IsReady() const {
    NotOfferedByALevel("tell whether it is ready");
}

bundles::BundlesDownloadState LevelData::DownloadState() const {
    NotOfferedByALevel("give its download state");
}

void LevelData::UserCache() {
    NotOfferedByALevel("cache");
}

void LevelData::Cache() {
    NotOfferedByALevel("cache");
}

bool LevelData::Request() {
    NotOfferedByALevel("request");
}

}  // namespace karvex::campaign
