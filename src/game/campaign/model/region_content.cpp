// What a city and its missions need on the device.
// TODO(bundles): download, cache and schedule it. Until then everything ships with the game.

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"

namespace karvex::campaign {

namespace {

Ref<Texture> PictureNamed(const std::string& name) {
    return name.empty() ? nullptr : Resources::Load<Texture>(name);
}

}  // namespace

// clang-format off
bool RegionData::IsReady() const { return true; }
bool RegionData::IsReadyLevel(const LevelData* /*level*/) const { return true; }
bool RegionData::IsCached() const { return true; }
bool RegionData::IsSceneryCached() const { return true; }
std::int64_t RegionData::GetAvailableSize() const { return 0; }
void RegionData::UserCache() {}
void RegionData::Cache() {}
bool RegionData::Request(const LevelData* /*level*/) { return true; }
void RegionData::RequestPictures() {}

Ref<Texture> RegionData::BackgroundPicture() const { return PictureNamed(_backgroundPictureName); }
Ref<Texture> RegionData::HomePicture() const { return PictureNamed(_homePictureName); }
Ref<Texture> RegionData::ForceLoadHomePicture() const { return HomePicture(); }
Ref<Texture> RegionData::MainMenuSprite() const { return PictureNamed(_mainMenuSpriteName); }
Ref<Texture> RegionData::ImageLocked() const { return PictureNamed(_imageLockedName); }
Ref<Texture> SpecialLevelData::Picture() const { return PictureNamed(_pictureName); }

std::vector<bundles::IBundle*> LevelData::GetBundles() const { return {}; }
bool LevelData::IsCached() const { return true; }
std::int64_t LevelData::GetAvailableSize() const { return 0; }
// clang-format on

bundles::BundlesDownloadState RegionData::DownloadState() const {
    return {.currentStatus = bundles::BundlesDownloadState::Status::Cached};
}

}  // namespace karvex::campaign
