/*
 * Tracks how far each bundle has come in this run and groups bundles into composites. A
 * `BundleState` stores no status: it works it out from the library it holds, the remembered cache
 * answer and the weak request, so these cannot disagree with it. Composites ask their members anew
 * each time, so a bundle in several composites reads the same in each. They hold plain pointers,
 * so the states must outlive them. The count of unloads that triggers the asset cleanup is shared
 * by all bundles of an engine.
 */
#include "game/bundles/bundle_state.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/bundle_download.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manager/breadcrumb.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::bundles {

namespace {

/// The manager's count of member unloads (`Bundles::IncreaseCounter` and `ResetCounter`, below); one per engine, so
/// that each run starts at 0.
Global<int> bundlesUnloadedCounter;

}  // namespace

void DownloadStamps::Start() {
    // Only the first stamp counts: a start at 2 and an end at 7 keep `Seconds` at 5, even if a
    // second download runs from 9 to 12.
    if (!_start) _start = Time::Now();
}

void DownloadStamps::Finish() {
    if (!_end) _end = Time::Now();
}

// The logger takes the name from the parameter because `Bundle` is declared after `_logger` and is
// not yet bound when the logger is made.
BundleState::BundleState(ManifestBundle& bundle) : _logger{"bundles", bundle.Name}, Bundle(bundle) {}

void BundleState::SetLastError(Error error) {
    _lastError = error;
    // The clock that `Waiting` reads. The download stamps use `Time::Now`, so the two kinds of
    // time must not be compared.
    _lastTryTime = Time::RealtimeSinceStartup();
}

// A bundle never tried counts as tried at the start, so that nothing is fetched in the first interval after it.
bool BundleState::Waiting() const {
    return Time::RealtimeSinceStartup() < _lastTryTime + Bundles::RetryInterval;
}

// The engine's cache keeps no index to load, so it is ready from the start: there is no not-ready answer to remember.
bool BundleState::IsCached() const {
    // These cases never reach the cache, so for an included bundle `ForgetCacheStatus` changes
    // nothing.
    if (IsReady() || Bundle.Included) return true;
    // A "no" is remembered too, until `SetCache`, `SetReady` with a library or `ForgetCacheStatus`
    // replaces it.
    if (_cachingStatus == CacheStatus::None) {
        _cachingStatus =
            BundleCache::Default().IsVersionCached(Name(), Bundle.Hash()) ? CacheStatus::Cached : CacheStatus::NoCache;
    }
    return _cachingStatus == CacheStatus::Cached;
}

BundleState::Status BundleState::CurrentStatus() const {
    // Has to come first: a ready bundle also counts as cached and would otherwise read as Cached
    // or Loading.
    if (IsReady()) return Status::Ready;
    if (IsCached()) return HasRequest() ? Status::Loading : Status::Cached;
    return HasRequest() ? Status::Downloading : Status::Unknown;
}

std::string BundleState::ToString() const {
    return fmt::format("{} is {}", Name(), EnumName(CurrentStatus()));
}

std::int64_t BundleState::AvailableSize() const {
    if (IsCached()) return Bundle.Size;
    const auto request = WebRequest.lock();
    if (!request) return 0;
    // The last byte counts only once the file has been accepted, or a bad download would read as complete.
    const auto received = static_cast<std::int64_t>(request->Progress() * static_cast<double>(Bundle.Size));
    // With a size of 1000 and full progress this gives 999; the inner `max` keeps a size of 0 from
    // giving -1.
    return std::min(received, std::max<std::int64_t>(Bundle.Size - 1, 0));
}

void BundleState::Touch() {
    _lastUseTime = Time::RealtimeSinceStartup();
}

void BundleState::SetCache() {
    // Clearing the error also stamps the try time, so `Waiting` treats a success as a try.
    SetLastError(Error::None);
    _cachingStatus = CacheStatus::Cached;
    OnBundleDownloadFinished();
    Touch();
}

// Without a bundle it only clears the error and stamps the times: what the cache was asked stays the answer.
void BundleState::SetReady(const Ref<ContentLibrary>& loaded) {
    if (loaded) _cachingStatus = CacheStatus::Cached;
    // Assigned even when null, so a bundle that was ready no longer is after a call without a
    // library.
    _loadedBundle = loaded;
    SetLastError(Error::None);
    OnBundleDownloadFinished();
    Touch();
}

void BundleState::Unload() {
    // A bundle that is not loaded keeps its `Requested` mark and does not add to the unload count.
    if (!_loadedBundle) return;
    _loadedBundle->Unmount(false);
    _loadedBundle = nullptr;
    Requested = false;
    CheckDoPurchaseCleanup();
}

void BundleState::CheckDoPurchaseCleanup() {
    // The call counts this unload before comparing: were the limit 3, the first two calls would
    // return here and the third would reset the count and clean up.
    if (Bundles::IncreaseCounter() < Bundles::NumberOfBundlesUnloadedForAssetCleanup) return;
    Bundles::ResetCounter();
    Resources::UnloadUnusedAssets();
}

int Bundles::IncreaseCounter() {
    return ++*bundlesUnloadedCounter;
}

void Bundles::ResetCounter() {
    *bundlesUnloadedCounter = 0;
}

GearsCompositeBundleState::GearsCompositeBundleState(const gear::GearManager& gearManager, std::string name,
                                                     bool included, bool parallelDownload, core::TagLogger logger)
    : CompositeBundleState(std::move(name), included, parallelDownload, std::move(logger)) {
    // The names are taken once, so `IsGearBundle` does not know gear that joins the list later.
    // Gears that share a bundle make one entry.
    _gearsBundles.insert(std::string(gear::GearManager::SharedBundleName));
    for (const auto& gear : gearManager.AllGearList()) _gearsBundles.insert(gear->GearBundleName());
}

BundleState* CompositeBundleState::GetBundleState(std::string_view bundleName) const {
    const auto found = std::ranges::find(_bundleStates, bundleName, &BundleState::Name);
    return found == _bundleStates.end() ? nullptr : *found;
}

CompositeBundleState::CompositeBundleState(std::string name, bool included, bool parallelDownload,
                                           core::TagLogger logger, const std::vector<BundleState*>& states)
    : CompositeBundleState(std::move(name), included, parallelDownload, std::move(logger)) {
    for (BundleState* state : states) AddBundleState(*state);
}

void CompositeBundleState::AddBundleState(BundleState& state) {
    // Checked before anything is stored, so a refused member leaves the composite as it was.
    if (GetBundleState(state.Name())) {
        throw InvalidOperationError("The composite " + _name + " already holds the bundle " + state.Name());
    }
    _bundleStates.push_back(&state);
    // If two members both list "icon", the one added last is found for it.
    for (const std::string& asset : state.Bundle.Assets) _assetToBundleDict[asset] = state.Name();
}

BundleState* CompositeBundleState::FindBundleStateByAsset(std::string_view assetName) const {
    // The asset's name is not checked here, so the bundle returned may lack the asset, and no
    // breadcrumb is left.
    if (_bundleStates.size() == 1) return _bundleStates.front();
    if (const auto found = _assetToBundleDict.find(assetName); found != _assetToBundleDict.end()) {
        return GetBundleState(found->second);
    }
    LeaveBreadcrumb(
        fmt::format("Could not find bundle state that contains {} in compositeBundleState {}", assetName, _name));
    return nullptr;
}

bool CompositeBundleState::Requested() const {
    return std::ranges::any_of(_bundleStates, &BundleState::Requested);
}

void CompositeBundleState::SetRequested(bool requested) {
    for (BundleState* state : _bundleStates) state->Requested = requested;
}

bool CompositeBundleState::IsReady() const {
    // True for a composite without members, as is `IsCached`, so one that is still to be filled
    // already reads as ready.
    return std::ranges::all_of(_bundleStates, &BundleState::IsReady);
}

bool CompositeBundleState::IsCached() const {
    return std::ranges::all_of(_bundleStates, &BundleState::IsCached);
}

bool CompositeBundleState::IsLoading() const {
    // Can be true together with `IsDownloading`, when one member loads from the cache while
    // another is still being fetched.
    return std::ranges::any_of(_bundleStates, &BundleState::IsLoading);
}

bool CompositeBundleState::IsDownloading() const {
    return std::ranges::any_of(_bundleStates, &BundleState::IsDownloading);
}

float CompositeBundleState::DownloadTime() const {
    // Parallel downloads overlap, so adding up the members would count the same seconds twice; the
    // composite's own stamps measure the whole span.
    if (_parallelDownload) return _downloadTime.Seconds();
    float sum = 0;
    for (const BundleState* state : _bundleStates) {
        // One member without both stamps makes the total unknown; adding its -1 to a 3 would pass
        // for 2 seconds.
        if (state->DownloadTime() < 0) return -1;
        sum += state->DownloadTime();
    }
    return sum;
}

// The list must not contain this composite itself: it holds each of its own members, so none would
// be unloaded.
void CompositeBundleState::Unload(const std::vector<CompositeBundleState*>& loadedList) {
    for (BundleState* state : _bundleStates) {
        const auto holdsIt = [state](const CompositeBundleState* other) {
            return other->GetBundleState(state->Name());
        };
        if (std::ranges::none_of(loadedList, holdsIt)) state->Unload();
    }
}

std::vector<ManifestBundle*> ToBundleCollection(const BundleSet& bundles) {
    std::vector<ManifestBundle*> records;
    for (IBundle* bundle : bundles) {
        // A null entry fails both casts and ends in the exception. A record that is in the set
        // directly and through a composite is listed twice.
        if (auto* record = dynamic_cast<ManifestBundle*>(bundle)) {
            records.push_back(record);
        } else if (const auto* composite = dynamic_cast<const CompositeBundleState*>(bundle)) {
            for (BundleState* state : composite->BundleStates()) records.push_back(&state->Bundle);
        } else {
            throw InvalidCastError("A bundle set holds an entry that is neither a manifest record nor a composite");
        }
    }
    return records;
}

}  // namespace karvex::bundles
