// Which bundles make up each kind of content. The names come from the naming rules that the packing tool shares
// (bundle_names.h).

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
#include "game/mods/model/mod_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

namespace {

using BundleNames::Names;
using campaign::LevelData;
using campaign::RegionData;
using level::SceneryData;

// The first list is taken by value and grown, so the caller's copy stays as it was. Order is kept
// and repeats are not removed: {a, b} with {b, c} gives {a, b, b, c}.
Names Concatenated(Names names, const Names& more) {
    std::ranges::copy(more, std::back_inserter(names));
    return names;
}

}  // namespace

// Looks the key up first and calls names only on a miss, so the name rules and the lookup in the
// manifest run once for as long as the set stays stored. The callback runs inside this call, which
// is why callers can pass lambdas that capture their arguments by reference.
const BundleSet& Bundles::Stored(StoredSets& sets, std::string_view key, FunctionRef<Names()> names) {
    // Returned by reference, so it has to outlive the call.
    static const BundleSet none;
    // Nothing is stored before the manifest is there: a set kept empty for good would read as cached and ready, and
    // its content would never be fetched in this run.
    if (!_manifestReady) return none;
    const auto stored = sets.find(key);
    return stored != sets.end() ? stored->second : sets.emplace(key, GetBundlesByName(names())).first->second;
}

Names Bundles::GetWeaponBundlesNames(const weapons::WeaponData& weapon) {
    // The high variant is chosen on a local network, or on any connection when it is already
    // downloaded: a player on mobile data who has the high file keeps using it. GetWeaponBundles
    // stores the outcome, so a change of network does not alter the choice while that set stays
    // stored.
    const bool high = Device::NetworkReachability() == Reachability::ReachableViaLocalAreaNetwork ||
                      HasDownloadedBundle(BundleNames::WeaponVariant(weapon.Name(), true));
    Names names{BundleNames::Weapon(weapon.Name()), BundleNames::WeaponVariant(weapon.Name(), high)};
    // Each holder of a part comes once, at its first part, and not at all when it is the weapon's own bundle or its
    // variant: listed twice, a bundle would count twice in the download size that the weapon's views show.
    for (const std::string& part : weapon.AllPartsTemplatesNames()) {
        // A part that no bundle holds gives null and is passed over. With parts held by A, A and
        // the weapon's own bundle, the list ends as own, variant, A.
        const ManifestBundle* holder = FindBundleAsset(part);
        if (holder && std::ranges::find(names, holder->Name) == names.end()) names.push_back(holder->Name);
    }
    return names;
}

Names Bundles::GetRegionBundlesNames(const RegionData& region, const LevelData* /*level*/) {
    const std::string sceneName = region.SceneName();
    // Scenery comes first, then the scenes shared with the main repetition level, then the
    // region's own content. UncacheRegion takes these groups apart again, because scenery and
    // shared scenes may still be needed elsewhere when the region's content is not.
    return Concatenated(Concatenated(GetSceneryBundlesNames(sceneName), GetPrimaryRepetitionBundles(region, sceneName)),
                        GetRegionContentBundlesNames(region));
}

Names Bundles::GetRegionPicturesBundlesNames(const RegionData& region) {
    return {BundleNames::RegionPictures(region.Name())};
}

Names Bundles::GetRegionContentBundlesNames(const RegionData& region) {
    return BundleNames::RegionContent(region.Name());
}

Names Bundles::GetPrimaryRepetitionBundles(const RegionData& region, std::string_view sceneName) {
    const Ref<LevelData> repetition = region.MainRepetitionLevelData();
    // A region without a main repetition level adds no names, and the level is read only after
    // this test.
    return repetition ? BundleNames::SharedScenes(*repetition, sceneName) : Names();
}

Names Bundles::GetSceneryBundlesNames(std::string_view sceneName) {
    return BundleNames::SceneryContent(sceneName);
}

Names Bundles::GetTournamentBundleNames(const SceneryData& scenery) {
    return Concatenated(GetSceneryBundlesNames(scenery.SceneName()), GetTournamentContentBundlesNames(scenery));
}

Names Bundles::GetTournamentContentBundlesNames(const SceneryData& scenery) {
    return {BundleNames::TournamentScenes(scenery.SceneName())};
}

Names Bundles::GetTimeLimitedBundleNames(const SceneryData* scenery, std::string_view eventDataName) {
    // An event may come without scenery; its set then holds only the event's own scenes.
    return Concatenated(scenery ? GetSceneryBundlesNames(scenery->SceneName()) : Names(),
                        GetTimeLimitedContentBundlesNames(eventDataName));
}

Names Bundles::GetTimeLimitedContentBundlesNames(std::string_view eventDataName) {
    return {BundleNames::TimeLimitedScenes(eventDataName)};
}

Names Bundles::GetPvpBundleNames(const SceneryData& scenery) {
    return Concatenated(GetSceneryBundlesNames(scenery.SceneName()), GetPvpContentBundlesNames());
}

Names Bundles::GetPvpContentBundlesNames() {
    return {BundleNames::PvpScenes};
}

Names Bundles::GetScenerySharedScenesBundleNames() {
    return {BundleNames::ScenerySharedScenes};
}

// Names the whole group of scenes the level shares in this scenery, whereas
// GetCurrentSecondaryLevelBundleName names just the one for the level's own scene.
Names Bundles::GetSecondaryLevelBundleNames(const LevelData& level, const SceneryData& scenery) {
    return BundleNames::SharedScenes(level, scenery.SceneName());
}

Names Bundles::GetCurrentSecondaryLevelBundleName(const LevelData& level, const SceneryData& scenery) {
    return {BundleNames::SharedScene(level.SceneName(), scenery.SceneName())};
}

Names Bundles::GetDetachedLevelBundleName(const LevelData& level) {
    return {BundleNames::DetachedScenes(level.SceneName())};
}

const BundleSet& Bundles::GetWeaponBundles(const weapons::WeaponData& weapon) {
    return Stored(_weaponBundles, weapon.Name(), [&] { return GetWeaponBundlesNames(weapon); });
}

const BundleSet& Bundles::GetRegionBundles(const RegionData& region) {
    // The key is the region's name alone, so the stored set is built without a level.
    return Stored(_regionBundles, region.Name(), [&] { return GetRegionBundlesNames(region, nullptr); });
}

BundleSet Bundles::GetRegionBundles(const RegionData& region, const LevelData* level) {
    // Without a level the answer is a copy of the stored set; with one, a new set is built at each
    // call and nothing is stored.
    if (!level) return GetRegionBundles(region);
    return _manifestReady ? GetBundlesByName(GetRegionBundlesNames(region, level)) : BundleSet();
}

const BundleSet& Bundles::GetRegionPicturesBundles(const RegionData& region) {
    return Stored(_regionPicturesBundles, region.Name(), [&] { return GetRegionPicturesBundlesNames(region); });
}

const BundleSet& Bundles::GetTournamentBundles(const SceneryData& scenery) {
    // Keyed by scene name, so tournament weeks played in the same scenery share one stored set.
    return Stored(_tournamentBundles, scenery.SceneName(), [&] { return GetTournamentBundleNames(scenery); });
}

const BundleSet& Bundles::GetTimeLimitedBundles(const SceneryData* scenery, std::string_view eventDataName) {
    return Stored(_timeLimitedBundles, eventDataName,
                  [&] { return GetTimeLimitedBundleNames(scenery, eventDataName); });
}

const BundleSet& Bundles::GetPvpBundles(const SceneryData& scenery) {
    return Stored(_pvpBundles, {}, [&] { return GetPvpBundleNames(scenery); });
}

// Asks for the single scenery bundle, not the full list from GetSceneryBundlesNames that
// IsSceneryCached checks.
BundleSet Bundles::GetSceneryBundles(std::string_view sceneName) const {
    return GetBundlesByName({BundleNames::Scenery(sceneName)});
}

const BundleSet& Bundles::GetScenerySharedScenesBundles() {
    static const BundleSet none;
    // Kept only once the manifest is there, as the other stored sets are.
    if (!_manifestReady) return none;
    // Tests whether a set has been stored, not whether it has entries, so an empty result is not
    // looked up again.
    if (!_sharedSceneryScenesBundles)
        _sharedSceneryScenesBundles = GetBundlesByName(GetScenerySharedScenesBundleNames());
    return *_sharedSceneryScenesBundles;
}

const BundleSet& Bundles::GetScenerySecondaryScenesBundles(const LevelData& level, const SceneryData& scenery) {
    // UncacheRegion asks for this same set when it deletes a level's shared scenes, so the names
    // here decide what is removed as well as what is fetched.
    return Stored(_secondarySceneryScenesBundles, level.UniqueId(),
                  [&] { return GetSecondaryLevelBundleNames(level, scenery); });
}

BundleSet Bundles::GetCurrentScenerySecondarySceneBundle(const LevelData& level, const SceneryData& scenery) const {
    return GetBundlesByName(GetCurrentSecondaryLevelBundleName(level, scenery));
}

BundleSet Bundles::GetDetachedLevelBundles(const LevelData& level) const {
    return GetBundlesByName(GetDetachedLevelBundleName(level));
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
    if (!_modsBundle) _modsBundle = GetBundlesByName({std::string(mods::ModManager::ModsBundleName)});
    return *_modsBundle;
}

BundleSet Bundles::GetEquipmentBundle() const {
    return GetBundlesByName({std::string(gear::GearManager::BundleName)});
}

BundleSet Bundles::GetEquipmentSkinsBundle() const {
    const auto& names = gear::GearManager::SkinsBundleName;
    // Despite its singular name the constant is a range of names, copied whole into the list.
    return GetBundlesByName(BundleNames::Names(names.begin(), names.end()));
}

BundleSet Bundles::GetEquippedGearBundles() const {
    // The shared bundle leads the set whatever is worn. With one item that names a bundle and one
    // that names none, the set has two entries. It is built anew at each call, so it follows
    // changes of equipment.
    BundleSet bundles{GetBundle(gear::GearManager::SharedBundleName)};
    // A name that the manager does not know gives a null entry, but gear that wears nothing from a bundle, as the gear
    // every player starts with, has no name to ask for: looked up, its empty name would leave a breadcrumb, and the
    // null entry another at each question that the views ask of the set, flooding the crash reports' breadcrumbs
    // whenever the menus load.
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        // The null test must come first, as a slot may hold no gear.
        if (gear && !gear->GearBundleName().empty()) bundles.push_back(GetBundle(gear->GearBundleName()));
    }
    return bundles;
}

ManifestBundle* Bundles::GetPopupBundle(std::string_view popupName) {
    // Null until the manifest is ready, so callers have to test the result before using it.
    return _manifestReady ? _manifest.Get(BundleNames::PopupBundle(popupName)) : nullptr;
}

bool Bundles::IsRegionReady(const RegionData& region, const LevelData* level) {
    return AreKnownReady(GetRegionBundles(region, level));
}

bool Bundles::IsSceneryCached(std::string_view sceneName) const {
    // Before the manifest is ready the answer is false, and no names are looked up.
    return _manifestReady && AreKnownCached(GetBundlesByName(GetSceneryBundlesNames(sceneName)));
}

BundlesDownloadState Bundles::GetWeaponDownloadState(const weapons::WeaponData& weapon) {
    // The first question about a weapon also builds and stores its set, which is why this method
    // is not const.
    return GetDownloadState(GetWeaponBundles(weapon));
}

BundlesDownloadState Bundles::GetRegionDownloadState(const RegionData& region) {
    return GetDownloadState(GetRegionBundles(region));
}

BundlesDownloadState Bundles::GetScenerySharedScenesDownloadState() {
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
    // False means either that no bundle is known or that the download has just been queued or is
    // still waiting; true comes only once it is cached. Asking again is harmless, since
    // QueueDownload passes over a composite already in the queue.
    return bundle && Cache(*bundle);
}

Ref<SceneObject> Bundles::RequestOneTimeOfferPopup(std::string_view popupName) {
    // The popup's name serves twice: as the asset to load and, through the naming rules, to find
    // its bundle. The bundle passed on is null while the manifest is not ready.
    return LoadAsset<SceneObject>(popupName, GetPopupBundle(popupName));
}

}  // namespace karvex::bundles
