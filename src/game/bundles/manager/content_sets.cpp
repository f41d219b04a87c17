// Which bundles make up each kind of content. The names of each set come from the naming rules that the packing tool
// shares (bundle_names.h), not from a getter of names per set on the manager.

#include <algorithm>

#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/scene/scenery_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

namespace {

using BundleNames::Names;
using campaign::LevelData;
using campaign::RegionData;
using level::SceneryData;

Names SceneryAnd(const SceneryData* scenery, std::string scenes) {
    Names names = scenery ? BundleNames::SceneryContent(scenery->SceneName()) : Names();
    names.push_back(std::move(scenes));
    return names;
}

}  // namespace

const BundleSet& Bundles::Stored(StoredSets& sets, std::string_view key, FunctionRef<Names()> names) {
    static const BundleSet none;
    // Nothing is stored before the manifest is there: a set kept empty for good would read as cached and ready, and
    // its content would never be fetched in this run.
    if (!_manifestReady) return none;
    const auto stored = sets.find(key);
    return stored != sets.end() ? stored->second : sets.emplace(key, GetBundlesByName(names())).first->second;
}

Names Bundles::GetWeaponBundlesNames(const weapons::WeaponData& weapon) {
    const bool high = Device::NetworkReachability() == Reachability::ReachableViaLocalAreaNetwork ||
                      HasDownloadedBundle(BundleNames::WeaponVariant(weapon.Name(), true));
    Names names{BundleNames::Weapon(weapon.Name()), BundleNames::WeaponVariant(weapon.Name(), high)};
    // Each holder of a part comes once, at its first part, and not at all when it is the weapon's own bundle or its
    // variant: listed twice, a bundle would count twice in the download size that the weapon's views show.
    for (const std::string& part : weapon.AllPartsTemplatesNames()) {
        const ManifestBundle* holder = FindBundleAsset(part);
        if (holder && std::ranges::find(names, holder->Name) == names.end()) names.push_back(holder->Name);
    }
    return names;
}

const BundleSet& Bundles::GetWeaponBundles(const weapons::WeaponData& weapon) {
    return Stored(_weaponBundles, weapon.Name(), [&] { return GetWeaponBundlesNames(weapon); });
}

const BundleSet& Bundles::GetRegionBundles(const RegionData& region) {
    return Stored(_regionBundles, region.Name(), [&] { return BundleNames::Region(region); });
}

const BundleSet& Bundles::GetRegionPicturesBundles(const RegionData& region) {
    return Stored(_regionPicturesBundles, region.Name(),
                  [&] { return Names{BundleNames::RegionPictures(region.Name())}; });
}

const BundleSet& Bundles::GetTournamentBundles(const SceneryData& scenery) {
    return Stored(_tournamentBundles, scenery.SceneName(),
                  [&] { return SceneryAnd(&scenery, BundleNames::TournamentScenes(scenery.SceneName())); });
}

const BundleSet& Bundles::GetTimeLimitedBundles(const SceneryData* scenery, std::string_view eventDataName) {
    return Stored(_timeLimitedBundles, eventDataName,
                  [&] { return SceneryAnd(scenery, BundleNames::TimeLimitedScenes(eventDataName)); });
}

const BundleSet& Bundles::GetPvpBundles(const SceneryData& scenery) {
    return Stored(_pvpBundles, {}, [&] { return SceneryAnd(&scenery, BundleNames::PvpScenes); });
}

BundleSet Bundles::GetSceneryBundles(std::string_view sceneName) const {
    return GetBundlesByName({BundleNames::Scenery(sceneName)});
}

// Looked up on each call rather than kept: it is one name, and a set kept from before the manifest would stay empty.
BundleSet Bundles::GetScenerySharedScenesBundles() const {
    return GetBundlesByName({BundleNames::ScenerySharedScenes});
}

const BundleSet& Bundles::GetScenerySecondaryScenesBundles(const LevelData& level, const SceneryData& scenery) {
    return Stored(_secondarySceneryScenesBundles, level.UniqueId(),
                  [&] { return BundleNames::SharedScenes(level, scenery.SceneName()); });
}

BundleSet Bundles::GetCurrentScenerySecondarySceneBundle(const LevelData& level, const SceneryData& scenery) const {
    return GetBundlesByName({BundleNames::SharedScene(level.SceneName(), scenery.SceneName())});
}

BundleSet Bundles::GetDetachedLevelBundles(const LevelData& level) const {
    return GetBundlesByName({BundleNames::DetachedScenes(level.SceneName())});
}

BundleSet Bundles::GetLeaguesBundle() const {
    return GetBundlesByName({BundleNames::Leagues});
}

BundleSet Bundles::GetPvPSoundsBundle() const {
    return GetBundlesByName({BundleNames::PvpSounds});
}

BundleSet Bundles::GetSpecialBulletsBundle() const {
    return GetBundlesByName(mods::SpecialBulletManager::SpecialBulletsBundleNames());
}

const BundleSet& Bundles::GetModsBundle() {
    static const BundleSet none;
    if (!_manifestReady) return none;
    if (!_modsBundle) _modsBundle = GetBundlesByName({BundleNames::Mods});
    return *_modsBundle;
}

BundleSet Bundles::GetEquipmentBundle() const {
    return GetBundlesByName({std::string(gear::GearManager::BundleName)});
}

BundleSet Bundles::GetEquipmentSkinsBundle() const {
    return GetBundlesByName({BundleNames::PatternsAndDecals});
}

BundleSet Bundles::GetEquippedGearBundles() const {
    BundleSet bundles{GetBundle(gear::GearManager::SharedBundleName)};
    // The basic gear that every player starts with wears nothing from a bundle: it has no name to ask for.
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        if (gear && !gear->GearBundleName().empty()) bundles.push_back(GetBundle(gear->GearBundleName()));
    }
    return bundles;
}

ManifestBundle* Bundles::GetPopupBundle(std::string_view popupName) {
    return _manifestReady ? _manifest.Get(BundleNames::PopupBundle(popupName)) : nullptr;
}

bool Bundles::IsRegionReady(const RegionData& region, const LevelData* level) {
    if (!level) return IsRegionReady(region);
    return _manifestReady && AreKnownReady(GetBundlesByName(BundleNames::Region(region)));
}

bool Bundles::IsSceneryCached(std::string_view sceneName) const {
    return _manifestReady && AreKnownCached(GetBundlesByName(BundleNames::SceneryContent(sceneName)));
}

BundlesDownloadState Bundles::GetWeaponDownloadState(const weapons::WeaponData& weapon) {
    return GetDownloadState(GetWeaponBundles(weapon));
}

BundlesDownloadState Bundles::GetRegionDownloadState(const RegionData& region) {
    return GetDownloadState(GetRegionBundles(region));
}

BundlesDownloadState Bundles::GetScenerySharedScenesDownloadState() const {
    return GetDownloadState(GetScenerySharedScenesBundles());
}

BundlesDownloadState Bundles::GetTournamentDownloadState(const SceneryData& scenery) {
    return GetDownloadState(GetTournamentBundles(scenery));
}

BundlesDownloadState Bundles::GetPvpDownloadState(const SceneryData& scenery) {
    return GetDownloadState(GetPvpBundles(scenery));
}

bool Bundles::CachePopup(std::string_view popupName) {
    const ManifestBundle* bundle = GetPopupBundle(popupName);
    return bundle && Cache(*bundle);
}

Ref<SceneObject> Bundles::RequestOneTimeOfferPopup(std::string_view popupName) {
    return LoadAsset<SceneObject>(popupName, GetPopupBundle(popupName));
}

}  // namespace karvex::bundles
