#pragma once

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundle_state.h"
#include "game/bundles/manifest.h"

namespace karvex::core {
template <class T>
class RoutineResult;
}  // namespace karvex::core

namespace karvex::campaign {
class LevelData;
class RegionData;
}  // namespace karvex::campaign

namespace karvex::challenges {
class TimeLimitedEventData;
class TournamentWeekData;
}  // namespace karvex::challenges
namespace karvex::level {
class SceneryData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {

/// The one manager of content bundles, `App::Bundles()`: it knows the manifest, downloads into the cache, loads, and
/// deletes what is no longer needed. It outlives a restart. Nothing is cached or ready before the manifest is.
/// The steps of downloads and loading go to its debug log, `Log`, which drops them.
class Bundles : public Component {
public:
    // The manager's own types stand beside it in the namespace and are named here too: the item data, the download
    // views and the states themselves name them in their headers, and a type nested in the manager could not be
    // declared there without the manager's whole header.
    using BundleState = bundles::BundleState;
    using BundlesDownloadState = bundles::BundlesDownloadState;
    using IBundle = bundles::IBundle;
    using Manifest = bundles::Manifest;
    using Composites = std::vector<CompositeBundleState*>;

    /// What became of one started download, for inspection.
    struct DebugRequest {
        std::string bundleName;
        float progress = 0;
        /// Seconds since the download last made progress.
        float timeoutTime = 0;
        /// "NoInternet", "Timeout" or the request's error.
        std::string error;
    };

    /// Put before every asset name that the asset loaders look up.
    static constexpr std::string_view AssetNamePrefix = "";
    /// The shipped manifest's file name.
    static constexpr std::string_view ManifestName = "Manifest";
    /// Seconds after an attempt during which a bundle waits before it is tried again.
    static constexpr float RetryInterval = 2;
    static constexpr int MaxConnections = 3;
    static constexpr int MaxLoadedBundles = 30;
    static constexpr std::size_t MaxDebugRequests = 8;
    /// Member unloads between two cleanups of the assets that nothing holds any more.
    static constexpr int NumberOfBundlesUnloadedForAssetCleanup = 50;

    /// A record and a size, for a host that reports queued bundles; the manager itself never raises it.
    Signal<const ManifestBundle&, std::int64_t> BundleEnteredQueue;
    /// A state, a size and a count, for a host that reports reads of bundles not downloaded; the manager itself never
    /// raises it.
    Signal<BundleState&, std::int64_t, std::int32_t> BundleNotDownloadedAccessed;
    Signal<BundleState&> BundleDownloadStarted;
    Signal<BundleState&> BundleDownloadFailed;
    /// Its bytes have arrived; the state does not say so yet.
    Signal<BundleState&> BundleCached;
    /// A requested bundle has been downloaded and loaded.
    Signal<BundleState&> BundleDownloaded;
    /// The name of a bundle or a composite whose assets can now be read.
    Signal<const std::string&> BundleReady;

    // These raise the download events; a handler that throws is logged and does not strand the download.
    void RaiseBundleEnteredQueue(const ManifestBundle& bundle, std::int64_t size);
    void RaiseBundleNotDownloadedAccessed(BundleState& state, std::int64_t size, std::int32_t count);
    void RaiseBundleDownloadStarted(BundleState& state);
    void RaiseBundleDownloadFailed(BundleState& state);
    void RaiseBundleDownloaded(BundleState& state);
    /// Raises `BundleDownloaded` too.
    void BundleDownloadFinished(BundleState& state);

    /// Rebuilds the query that every download address carries; at start and on each change of the user id.
    void UpdateHttpQueryParams();

    /// Each new application calls this, and then adds its schedulers.
    Bundles& Initialize();
    /// Empty for an empty text. Throws FormatError when the text is no manifest.
    static std::optional<Manifest> CreateManifest(std::string_view content);

    // The manifest.
    bool ManifestReady() const { return _manifestReady; }
    bool HasBundles() const { return _manifestReady; }
    /// While the shipped manifest is still being read; a level that needs content waits for it before asking.
    bool IsLoadingManifest() const { return _manifestLoading.IsRunning(); }
    /// Null, with a breadcrumb, for a name that the manifest lacks.
    IBundle* GetBundle(std::string_view bundleName) const;
    BundleSet GetBundlesByName(const std::vector<std::string>& names) const;
    /// Whether a composite of its name exists, also while the manifest is still being installed.
    bool HasBundle(const IBundle* bundle) const { return bundle && _bundlesStates.contains(bundle->GetName()); }
    CompositeBundleState* FindState(std::string_view name) const;
    ManifestBundle* FindBundleAsset(std::string_view assetName);
    /// The bundle whose scenes hold that scene.
    ManifestBundle* FindBundleScene(std::string_view sceneName);
    /// Asks the cache itself, whatever is shipped or loaded.
    bool HasDownloadedBundle(std::string_view bundleName);
    static bool IsConnectionAvailable();

    // Each answers whether the content is in that state now. An entry that is null or unknown is passed over.
    /// Downloads and loads what is missing.
    bool Request(const IBundle& bundle);
    bool Request(const BundleSet& bundles);
    /// Downloads without loading.
    bool Cache(const IBundle& bundle);
    bool Cache(const BundleSet& bundles);
    bool IsReady(const BundleSet& bundles) const;
    bool IsCached(const BundleSet& bundles) const;
    BundlesDownloadState GetDownloadState(const BundleSet& bundles) const;

    // Assets. `LoadAsset` requests the bundle and is empty until it is ready.
    template <class T>
    Ref<T> LoadAsset(std::string_view assetName) {
        return LoadAsset<T>(assetName, FindBundleAsset(assetName));
    }

    template <class T>
    Ref<T> LoadAsset(std::string_view assetName, const IBundle* bundle) {
        return LoadAsset(assetName, bundle, ObjectType::Of<T>()).template As<T>();
    }

    /// Loads a shipped bundle on the spot; a downloaded one must be ready.
    template <class T>
    Ref<T> LoadAssetSync(std::string_view assetName, const IBundle* bundle) {
        return LoadAssetSync(assetName, bundle, ObjectType::Of<T>()).template As<T>();
    }

    Ref<Object> LoadAsset(std::string_view assetName, const IBundle* bundle, ObjectType type);
    Ref<Object> LoadAssetSync(std::string_view assetName, const IBundle* bundle, ObjectType type);

    // The names of each kind of content's bundles, worked out anew at each call from the rules that the packing tool
    // shares (bundle_names.h).
    /// The weapon's bundle, its texture variant and the bundles of its parts' models. The variant is the high one on a
    /// local network, or when that one is already downloaded.
    std::vector<std::string> GetWeaponBundlesNames(const weapons::WeaponData& weapon);
    /// The level does not change them.
    static std::vector<std::string> GetRegionBundlesNames(const campaign::RegionData& region,
                                                          const campaign::LevelData* level);
    static std::vector<std::string> GetRegionPicturesBundlesNames(const campaign::RegionData& region);
    /// What only that region uses: its pictures and its scenes.
    static std::vector<std::string> GetRegionContentBundlesNames(const campaign::RegionData& region);
    /// The shared scene of each mission of the region's first repetition level, in the scenery of that scene name.
    static std::vector<std::string> GetPrimaryRepetitionBundles(const campaign::RegionData& region,
                                                                std::string_view sceneName);
    /// The scenery, its scenes and its common scenes; none for an empty name.
    static std::vector<std::string> GetSceneryBundlesNames(std::string_view sceneName);
    static std::vector<std::string> GetTournamentBundleNames(const level::SceneryData& scenery);
    static std::vector<std::string> GetTournamentContentBundlesNames(const level::SceneryData& scenery);
    /// Without a scenery, only the event's own.
    static std::vector<std::string> GetTimeLimitedBundleNames(const level::SceneryData* scenery,
                                                              std::string_view eventDataName);
    static std::vector<std::string> GetTimeLimitedContentBundlesNames(std::string_view eventDataName);
    static std::vector<std::string> GetPvpBundleNames(const level::SceneryData& scenery);
    static std::vector<std::string> GetPvpContentBundlesNames();
    static std::vector<std::string> GetScenerySharedScenesBundleNames();
    /// One for each mission of the level.
    static std::vector<std::string> GetSecondaryLevelBundleNames(const campaign::LevelData& level,
                                                                 const level::SceneryData& scenery);
    /// The level's current mission's.
    static std::vector<std::string> GetCurrentSecondaryLevelBundleName(const campaign::LevelData& level,
                                                                       const level::SceneryData& scenery);
    static std::vector<std::string> GetDetachedLevelBundleName(const campaign::LevelData& level);

    // The bundles of each kind of content. Those that are answered by reference are worked out once.
    const BundleSet& GetWeaponBundles(const weapons::WeaponData& weapon);
    const BundleSet& GetRegionBundles(const campaign::RegionData& region);
    /// Without a level, the stored set; with one, the same names worked out anew.
    BundleSet GetRegionBundles(const campaign::RegionData& region, const campaign::LevelData* level);
    const BundleSet& GetRegionPicturesBundles(const campaign::RegionData& region);
    const BundleSet& GetTournamentBundles(const level::SceneryData& scenery);
    const BundleSet& GetTimeLimitedBundles(const level::SceneryData* scenery, std::string_view eventDataName);
    /// The scenery of the first call decides.
    const BundleSet& GetPvpBundles(const level::SceneryData& scenery);
    BundleSet GetSceneryBundles(std::string_view sceneName) const;
    const BundleSet& GetScenerySharedScenesBundles();
    /// The scenery of the first call for that level decides.
    const BundleSet& GetScenerySecondaryScenesBundles(const campaign::LevelData& level,
                                                      const level::SceneryData& scenery);
    BundleSet GetCurrentScenerySecondarySceneBundle(const campaign::LevelData& level,
                                                    const level::SceneryData& scenery) const;
    BundleSet GetDetachedLevelBundles(const campaign::LevelData& level) const;
    BundleSet GetLeaguesBundle() const;
    BundleSet GetPvPSoundsBundle() const;
    BundleSet GetSpecialBulletsBundle() const;
    /// Kept from the first call once the manifest is there.
    const BundleSet& GetModsBundle();
    BundleSet GetEquipmentBundle() const;
    BundleSet GetEquipmentSkinsBundle() const;
    BundleSet GetEquippedGearBundles() const;
    ManifestBundle* GetPopupBundle(std::string_view popupName);

    bool CacheWeapon(const weapons::WeaponData& weapon) { return CacheKnown(GetWeaponBundles(weapon)); }
    bool RequestWeapon(const weapons::WeaponData& weapon) { return RequestKnown(GetWeaponBundles(weapon)); }
    bool IsWeaponCached(const weapons::WeaponData& weapon) { return AreKnownCached(GetWeaponBundles(weapon)); }
    bool IsWeaponReady(const weapons::WeaponData& weapon) { return AreKnownReady(GetWeaponBundles(weapon)); }
    BundlesDownloadState GetWeaponDownloadState(const weapons::WeaponData& weapon);

    bool CacheRegion(const campaign::RegionData& region) { return CacheKnown(GetRegionBundles(region)); }
    bool IsRegionCached(const campaign::RegionData& region) { return AreKnownCached(GetRegionBundles(region)); }
    bool IsRegionReady(const campaign::RegionData& region) { return AreKnownReady(GetRegionBundles(region)); }
    /// The same names, worked out anew for a level.
    bool IsRegionReady(const campaign::RegionData& region, const campaign::LevelData* level);
    BundlesDownloadState GetRegionDownloadState(const campaign::RegionData& region);
    bool RequestRegionPictures(const campaign::RegionData& region) {
        return RequestKnown(GetRegionPicturesBundles(region));
    }
    bool IsSceneryCached(std::string_view sceneName) const;
    bool IsScenerySharedScenesReady() { return IsReady(GetScenerySharedScenesBundles()); }
    BundlesDownloadState GetScenerySharedScenesDownloadState();

    bool CacheTournament(const level::SceneryData& scenery) { return Cache(GetTournamentBundles(scenery)); }
    bool RequestTournament(const level::SceneryData& scenery) { return Request(GetTournamentBundles(scenery)); }
    bool IsTournamentCached(const level::SceneryData& scenery) { return IsCached(GetTournamentBundles(scenery)); }
    bool IsTournamentReady(const level::SceneryData& scenery) { return IsReady(GetTournamentBundles(scenery)); }
    BundlesDownloadState GetTournamentDownloadState(const level::SceneryData& scenery);
    BundlesDownloadState GetPvpDownloadState(const level::SceneryData& scenery);

    bool CacheMods() { return Cache(GetModsBundle()); }
    bool RequestMods() { return Request(GetModsBundle()); }
    bool IsModsCached() { return IsCached(GetModsBundle()); }
    bool IsModsBundleReady() { return IsReady(GetModsBundle()); }
    BundlesDownloadState GetModsDownloadState() { return GetDownloadState(GetModsBundle()); }

    bool CacheGear() { return Cache(GetEquipmentBundle()); }
    bool RequestGear() { return Request(GetEquipmentBundle()); }
    bool IsGearCached() const { return IsCached(GetEquipmentBundle()); }
    bool IsGearReady() const { return IsReady(GetEquipmentBundle()); }

    bool CachePopup(std::string_view popupName);
    /// Its template, once that is ready.
    Ref<SceneObject> RequestOneTimeOfferPopup(std::string_view popupName);

    // Background downloads.
    void AddBackgroundDownloadScheduler(const Ref<IBackgroundDownloadScheduler>& scheduler);
    void QueueNextBackgroundDownload();
    void ResetIdleTime() { _idleTime = IdleSeconds; }
    bool IsDownloadIdle() const { return _idleTime < 0; }

    // Housekeeping.
    void DeleteUnusedBundles();
    void UncacheBundles(const BundleSet& bundles);
    void UncacheRegion(const campaign::RegionData& region);
    void UncacheEvent(const challenges::TimeLimitedEventData& ev);
    void UncacheTournament(const challenges::TournamentWeekData& week);
    void UncacheWeapon(const weapons::WeaponData& weapon);
    /// Unless something still uses it.
    void TryUncacheScenery(const level::SceneryData* scenery);
    /// Deletes every download.
    void ClearCache();
    /// Unloads the least recently used composites until no more than `MaxLoadedBundles` are ready.
    void CleanupBundles();
    /// Deletes from the cache every version of each bundle but the manifest's.
    static void DeleteOldBundles(const std::vector<ManifestBundle>& bundles);
    /// The count of member unloads since the last cleanup of unused assets.
    static int IncreaseCounter();
    static void ResetCounter();

    /// Copies, so that a caller walking one is not disturbed by the routines that change the lists meanwhile.
    Composites DownloadQueue() const { return _downloadQueue; }
    /// The first `MaxDebugRequests` downloads of the run.
    const std::deque<DebugRequest>& DebugRequests() const { return _debugRequests; }
    /// The least recently used comes first. Shipped bundles are not listed.
    Composites LoadedBundles() const { return _loadedList; }
    /// The composite of that name, which must be there.
    CompositeBundleState& operator[](std::string_view name) const;
    /// Every composite by name: one for each record of the manifest, and the gear composite.
    const OrderedMap<std::string, std::unique_ptr<CompositeBundleState>>& BundlesStates() const {
        return _bundlesStates;
    }

    // Debug output.
    /// Tagged "Bundles"; every composite is handed it.
    static const core::TagLogger& Logger();
    /// Drops the message.
    void Log(std::string_view message) const;
    /// The message, the bundle's name and, when there is a request, its error text, each after a space.
    void LogDownload(std::string_view message, std::string_view bundleName, const BundleDownload* request) const;

private:
    // Keyed by the name of the weapon, region, scenery, event or level rather than by its data object: a data asset
    // that is loaded again after an unload is the same content, and finds its set.
    using StoredSets = std::map<std::string, BundleSet, std::less<>>;
    using Members = std::vector<BundleState*>;

    static constexpr float IdleSeconds = 5;
    static constexpr float IdleSecondsBetweenBackgroundDownloads = 0.5F;
    static constexpr float StallSeconds = 20;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnUserIdChanged(const std::string& userId);

    Routine LoadManifest();
    /// Installs the manifest, a frame for each shipped bundle that it preloads.
    Routine SetManifest(Manifest manifest);
    CompositeBundleState& AddComposite(std::unique_ptr<CompositeBundleState> composite);
    CompositeBundleState* StateOf(const IBundle* bundle) const;
    CompositeBundleState* StateOrBreadcrumb(const IBundle* bundle) const;

    bool QueueDownload(CompositeBundleState& composite);
    void UpdateDownloadQueue();
    bool IsNewestRequest(const CompositeBundleState& composite, const BundleState& state) const;
    Routine DoDownload(CompositeBundleState* composite);
    /// False when the composite's other members are not worth trying.
    ValueRoutine<bool> DownloadMember(CompositeBundleState* composite, BundleState* state, Members* remaining);
    /// The own composite of the first of them that still needs a download and is not queued.
    CompositeBundleState* FindCompositeBundleToDownload(const Members& bundleStates) const;
    void HandOverToPartner(Members& remaining);
    /// Null once the records are full.
    DebugRequest* AddDebugRequest(const std::string& bundleName);
    void FinishDownload(BundleState& state, BundleDownload& request, DebugRequest* record);
    /// Records the error and announces it; each caller lets go of the request at the point its case calls for.
    void FailDownload(BundleState& state, BundleState::Error error);
    Routine LoadOnceCached(CompositeBundleState* composite);

    Routine DoLoadAsync(CompositeBundleState* composite);
    /// The shipped bundle, or nothing when its file gives none.
    ValueRoutine<std::optional<Ref<ContentLibrary>>> LoadIncludedAssetBundle(const ManifestBundle* bundle);
    /// Runs the routine above on the manager as a kept routine, which the caller awaits.
    std::shared_ptr<core::RoutineResult<Ref<ContentLibrary>>> StartIncludedLoad(const ManifestBundle* bundle);
    void DoLoadSync(const CompositeBundleState& composite);
    void BundleLoaded(CompositeBundleState& composite);
    void AnnounceReady(const std::string& name);

    // The sets of weapons, regions and sceneries are made by name through `GetBundlesByName`, which keeps only the
    // manager's own composites: they are walked as they are, with nothing to look up and no breadcrumb to leave.
    bool CacheKnown(const BundleSet& bundles);
    bool RequestKnown(const BundleSet& bundles);
    bool AreKnownCached(const BundleSet& bundles) const;
    bool AreKnownReady(const BundleSet& bundles) const;

    const BundleSet& Stored(StoredSets& sets, std::string_view key, FunctionRef<std::vector<std::string>()> names);
    void DeleteUnusedWeapons();

    /// One of `_bundlesStates`.
    GearsCompositeBundleState* _gearsCompositeBundleState = nullptr;
    Manifest _manifest;
    bool _manifestReady = false;
    RoutineHandle _manifestLoading;
    std::unique_ptr<core::IBundleProvider> _provider;

    // The states of the manifest's records, which the composites share; declared before the table, they outlive it.
    std::list<BundleState> _members;
    OrderedMap<std::string, std::unique_ptr<CompositeBundleState>> _bundlesStates;
    Composites _downloadQueue;
    Composites _loadingList;
    Composites _loadedList;
    /// The queued composites whose routine has started. Nothing stops a download routine from outside, so only the
    /// composite is kept, not a handle to its routine.
    std::set<const CompositeBundleState*> _downloadRoutines;
    /// Real seconds until background downloads may start.
    float _idleTime = IdleSeconds;
    /// Appended to bundle addresses when the content source asks for it.
    std::string _httpQueryParams;
    std::vector<Ref<IBackgroundDownloadScheduler>> _backgroundDownloadSchedulers;
    /// A deque, so that routines keep their records while others are added.
    std::deque<DebugRequest> _debugRequests;

    StoredSets _weaponBundles;
    StoredSets _regionBundles;
    StoredSets _regionPicturesBundles;
    StoredSets _timeLimitedBundles;
    StoredSets _tournamentBundles;
    std::optional<BundleSet> _sharedSceneryScenesBundles;
    StoredSets _secondarySceneryScenesBundles;
    StoredSets _pvpBundles;
    std::optional<BundleSet> _modsBundle;
};

}  // namespace karvex::bundles
