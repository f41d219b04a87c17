#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "framework/core/logging/tag_logger.h"
#include "game/bundles/manifest.h"

namespace karvex {
class BundleDownload;
}

namespace karvex::gear {
class GearManager;
}

namespace karvex::bundles {

/// The first start and the first end of a download, in game time. A stamp is kept as present or absent rather than
/// as zero for "not yet", so that a download that starts or ends in the first frame, at time zero, is not stamped
/// again later.
class DownloadStamps {
public:
    void Start();
    void Finish();
    /// -1 until both are stamped.
    float Seconds() const { return _start && _end ? *_end - *_start : -1; }

private:
    std::optional<float> _start;
    std::optional<float> _end;
};

/// Where one bundle of the manifest stands in this run.
class BundleState {
public:
    KARVEX_ENUM(Error, None, NoInternetConnection, DownloadFailed, InvalidBundle);
    KARVEX_ENUM(Status, Unknown, Downloading, Cached, Loading, Ready);
    /// What the cache answered when first asked.
    KARVEX_ENUM(CacheStatus, None, Cached, NoCache);

    /// Its logger is tagged "bundles" and the bundle's name.
    explicit BundleState(ManifestBundle& bundle);

    const std::string& Name() const { return Bundle.Name; }
    Error LastError() const { return _lastError; }
    /// Also starts the retry interval.
    void SetLastError(Error error);
    bool Waiting() const;

    bool IsReady() const { return static_cast<bool>(_loadedBundle); }
    /// Asks the cache only once.
    bool IsCached() const;
    bool HasRequest() const { return !WebRequest.expired(); }
    bool IsLoading() const { return IsCached() && HasRequest(); }
    bool IsDownloading() const { return !IsCached() && HasRequest(); }
    Status CurrentStatus() const;
    std::string ToString() const;
    std::int64_t AvailableSize() const;
    const Ref<ContentLibrary>& LoadedBundle() const { return _loadedBundle; }

    void OnBundleDownloadStarted() { _requestTime.Start(); }
    void OnBundleDownloadFinished() { _requestTime.Finish(); }
    float DownloadTime() const { return _requestTime.Seconds(); }
    float LastUseTime() const { return _lastUseTime; }
    void Touch();

    void SetCache();
    void SetReady(const Ref<ContentLibrary>& loaded);
    /// What was taken from the bundle lives on.
    void Unload();
    /// Has the next `IsCached` ask the cache again. The answer is otherwise kept for the run; but a version deleted
    /// from the cache, or one that failed to load, must not go on reading as cached, or nothing would ever fetch it
    /// again.
    void ForgetCacheStatus() { _cachingStatus = CacheStatus::None; }

    const core::TagLogger& Logger() const { return _logger; }

    /// Counts the unload; every `Bundles::NumberOfBundlesUnloadedForAssetCleanup` unloads, assets that nothing holds
    /// any more are freed.
    static void CheckDoPurchaseCleanup();

private:
    core::TagLogger _logger;
    Error _lastError = Error::None;
    float _lastTryTime = 0;
    mutable CacheStatus _cachingStatus = CacheStatus::None;

public:
    ManifestBundle& Bundle;
    /// The running download or load; its routine owns it.
    std::weak_ptr<BundleDownload> WebRequest;
    /// It is wanted loaded, not only cached.
    bool Requested = false;

private:
    Ref<ContentLibrary> _loadedBundle;
    float _lastUseTime = 0;
    DownloadStamps _requestTime;
};

/// Bundles that are requested, downloaded and loaded as one. A bundle may be a member of several.
class CompositeBundleState : public IBundle {
public:
    /// Empty; members come with `AddBundleState`. The logger is the manager's.
    CompositeBundleState(std::string name, bool included, bool parallelDownload, core::TagLogger logger)
        : _name(std::move(name)),
          _included(included),
          _parallelDownload(parallelDownload),
          _logger(std::move(logger)) {}
    /// With these members, each added as by `AddBundleState`.
    CompositeBundleState(std::string name, bool included, bool parallelDownload, core::TagLogger logger,
                         const std::vector<BundleState*>& states);

    const std::string& GetName() const override { return _name; }
    bool Included() const { return _included; }
    /// Its members may be downloaded several at a time.
    bool ParallelDownload() const { return _parallelDownload; }
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    /// Each of its assets maps to it from now on, over a member added earlier that holds one of the same name. A second
    /// member of one name throws InvalidOperationError.
    void AddBundleState(BundleState& state);
    const std::vector<BundleState*>& BundleStates() const { return _bundleStates; }
    BundleState* GetBundleState(std::string_view bundleName) const;
    /// An only member is taken to hold everything.
    BundleState* FindBundleStateByAsset(std::string_view assetName) const;

    bool Requested() const;
    void SetRequested(bool requested);
    bool IsReady() const;
    bool IsCached() const;
    bool IsLoading() const;
    bool IsDownloading() const;

    void OnDownloadStarted() { _downloadTime.Start(); }
    void OnDownloadFinished() { _downloadTime.Finish(); }
    float DownloadTime() const;

    /// Spares the members that one of these composites holds too.
    void Unload(const std::vector<CompositeBundleState*>& loadedList = {});

    const core::TagLogger& Logger() const { return _logger; }

private:
    std::string _name;
    bool _included;
    bool _parallelDownload;
    core::TagLogger _logger;
    std::vector<BundleState*> _bundleStates;
    std::map<std::string, std::string, std::less<>> _assetToBundleDict;
    int _priority = 0;
    DownloadStamps _downloadTime;
};

/// The composite of every gear bundle, and the bundle that they all share, downloaded several at a time.
class GearsCompositeBundleState : public CompositeBundleState {
public:
    /// Takes its bundle names from the gear list; the members are added as the manifest is installed.
    GearsCompositeBundleState(const gear::GearManager& gearManager, std::string name, bool included,
                              bool parallelDownload, core::TagLogger logger);

    bool IsGearBundle(std::string_view bundleName) const { return _gearsBundles.contains(bundleName); }

private:
    std::set<std::string, std::less<>> _gearsBundles;
};

/// Each composite of the set replaced by the records of its members, records kept as they are. Throws
/// InvalidCastError for an entry of any other kind.
std::vector<ManifestBundle*> ToBundleCollection(const BundleSet& bundles);

}  // namespace karvex::bundles
